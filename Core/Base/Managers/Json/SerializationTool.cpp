/*
 * Maps each kind of data folder to a path under the game's data folder or under a product folder
 * in the user's documents.
 */
#include "Core/Base/Managers/Json/SerializationTool.h"

#include "Engine/Storage/Paths.h"

namespace Kestrane::Helpers {

std::optional<std::string> SerializationTool::GetSerializationPath(SerializationPath path) {
    const auto documentsGame = [] { return engine::Paths::DocumentsFolder() + "/" + engine::Paths::ProductName() + "/"; };
    switch (path) {
        case SerializationPath::GamePath: return engine::Paths::DataFolder() + "/";
        case SerializationPath::GameDataPath: return engine::Paths::DataFolder() + "/Data/";
        case SerializationPath::GameSavesPath: return engine::Paths::DataFolder() + "/Data/SavedGame/";
        case SerializationPath::DocumentsGamePath: return documentsGame();
        case SerializationPath::DocumentsDataPath: return documentsGame() + "Data/";
        case SerializationPath::DocumentsSavesPath: return documentsGame() + "Data/SavedGame/";
    }
    // Reached when a number stored in data matches no enumerator, such as 6; callers choose
    // between a fallback and a failure.
    return std::nullopt;
}

}  // namespace Kestrane::Helpers
