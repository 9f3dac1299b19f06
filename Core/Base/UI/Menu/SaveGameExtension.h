#pragma once

#include "Core/Base/UI/Menu/SavedData.h"

#include "Engine/Storage/IoStatus.h"
#include "Engine/Tasks/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// Lists the save files of the save folder for the menus.
class SaveGameExtension {
public:
    // Reads one save file's text (decrypted) on a worker; the JSON store's read unless replaced.
    using SaveReader = std::function<engine::Task<engine::IoResult<std::string>>(std::string folder, std::string file)>;

    // The "*.sav" files of the save folder, oldest first by their save time (equal times keep
    // the listing's order). A file that cannot be read or parsed is left out with one error
    // naming it; no folder lists nothing.
    static engine::Task<std::vector<SavedData>> RetrieveSavedGames();
    static engine::Task<std::vector<SavedData>> RetrieveSavedGames(std::string folder, SaveReader reader);

    // The settings' data folder joined with "SavedGame", ending in "/"; none without settings.
    static std::optional<std::string> SaveFolder();

    // Replaces the JSON store's read (a test reads plain files); empty restores it.
    static void SetSaveReader(SaveReader reader);
    static void Reset();
};

}  // namespace Vorlun::Systems
