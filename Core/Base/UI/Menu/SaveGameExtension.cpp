/*
 * Finds the save files in the SavedGame folder and turns each usable one into a SavedData row,
 * sorted by the text of its time. The RetrieveSavedGames without arguments settles the folder and
 * the reader, then hands both to the overload that lists, reads and parses. Listing and parsing
 * run on a worker, and files are handled one after another. A file that fails is logged and left
 * out, so it does not hide the rest. SetSaveReader swaps the reader through one shared slot, which
 * Reset empties.
 */
#include "Core/Base/UI/Menu/SaveGameExtension.h"

#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"
#include "Engine/Tasks/RunOnWorker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace Vorlun::Systems {

namespace {

constexpr const char* Tag = "SaveGameExtension";

// A function-local static is built on first use, so a reader can be set even during static
// initialisation. An empty slot means the store's own reader.
SaveGameExtension::SaveReader& Override() {
    static SaveGameExtension::SaveReader reader;
    return reader;
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// await, after the caller's own strings may have gone.
engine::Task<engine::IoResult<std::string>> StoreRead(std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings,
                                                      std::string folder, std::string file) {
    Kestrane::Json::JsonManager store(*settings, folder, false);
    engine::IoResult<std::string> result;
    engine::Task<engine::IoStatus> read = store.DeserializeDataAsync(folder, file);
    result.status = co_await read;
    if (result.Ok()) result.value = store.jsonString;
    co_return result;
}

// A key that is missing or not a string gives an empty text, so such a save is still listed, with
// a blank field.
std::string TextOf(const nlohmann::ordered_json& document, const char* key) {
    auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string> SaveGameExtension::SaveFolder() {
    std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings = Kestrane::Helpers::SerializationHelper::Settings();
    if (!settings) return std::nullopt;
    std::optional<std::string> folder = settings->GetSerializationPath();
    if (!folder) return std::nullopt;
    std::string path = *folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "SavedGame/";
}

engine::Task<std::vector<SavedData>> SaveGameExtension::RetrieveSavedGames() {
    std::optional<std::string> folder = SaveFolder();
    if (!folder) co_return std::vector<SavedData>{};
    // A copy, so that SetSaveReader or Reset during the awaits does not affect a listing already
    // under way.
    SaveReader reader = Override();
    if (!reader) {
        std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings =
            Kestrane::Helpers::SerializationHelper::Settings();
        reader = [settings](std::string f, std::string file) { return StoreRead(settings, std::move(f), std::move(file)); };
    }
    engine::Task<std::vector<SavedData>> listing = RetrieveSavedGames(*folder, std::move(reader));
    co_return co_await listing;
}

engine::Task<std::vector<SavedData>> SaveGameExtension::RetrieveSavedGames(std::string folder, SaveReader reader) {
    std::vector<SavedData> saves;
    // Tasks and their work are named before each await: temporaries inside an awaited expression
    // are not destroyed reliably by the compiler in use.
    auto listWork = [folder] { return engine::Files::List(folder, "*.sav"); };
    auto listTask = engine::RunOnWorker(std::move(listWork));
    auto listing = co_await listTask;
    if (!listing.Ok()) {
        // A missing folder is normal before the first save and gives an empty list without an
        // error.
        if (listing.status.code != engine::IoCode::NotFound) engine::LogError(Tag, listing.status.message);
        co_return saves;
    }
    for (const std::string& path : listing.value) {
        const std::string name = std::filesystem::path(path).filename().string();
        engine::Task<engine::IoResult<std::string>> readTask = reader(folder, name);
        engine::IoResult<std::string> read = co_await readTask;
        if (!read.Ok()) {
            engine::LogError(Tag, "The save file \"" + name + "\" could not be read and is not listed: " +
                                      read.status.message);
            continue;
        }
        auto parseWork = [text = std::move(read.value)]() -> std::optional<nlohmann::ordered_json> {
            // With exceptions turned off, a syntax error comes back as a discarded value instead
            // of a throw. Valid JSON that is not an object, such as an array, is refused too,
            // because the fields are looked up by key.
            auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
            return parsed;
        };
        auto parseTask = engine::RunOnWorker(std::move(parseWork));
        std::optional<nlohmann::ordered_json> document = co_await parseTask;
        if (!document) {
            engine::LogError(Tag, "The save file \"" + name + "\" is not a save document and is not listed.");
            continue;
        }
        saves.push_back({name, TextOf(*document, "levelName"), TextOf(*document, "scene"), TextOf(*document, "dateTime")});
    }
    // Times are compared as text, which matches their real order only for forms like "2024-05-01
    // 08:30". Saves with a blank time come first, and equal ones keep the order of the listing.
    std::stable_sort(saves.begin(), saves.end(),
                     [](const SavedData& a, const SavedData& b) { return a.SaveTime < b.SaveTime; });
    co_return saves;
}

void SaveGameExtension::SetSaveReader(SaveReader reader) { Override() = std::move(reader); }

void SaveGameExtension::Reset() { Override() = {}; }

}  // namespace Vorlun::Systems
