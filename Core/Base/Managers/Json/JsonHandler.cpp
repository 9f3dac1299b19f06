/*
 * Puts a scene component in front of a JsonManager, which holds the document and does the reading
 * and writing. OnCreate builds the manager and has to run first; until then calls give false, an
 * empty string, none or a failed status. Saving and loading come in a blocking and an awaitable
 * form, both of which log failures here and also return them to the caller.
 */
#include "Core/Base/Managers/Json/JsonHandler.h"

#include "Core/Base/Managers/Json/SerializationTool.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"

namespace Kestrane::Json {

namespace {
constexpr const char* Tag = "JsonHandler";
}

void JsonHandler::OnCreate() {
    // The manager has to exist before the subscription below, which goes through it.
    manager_ = std::make_unique<JsonManager>(FilePath, debugMode);
    manager_->OnJsonChanged.Subscribe(*this, [this] {
        // A text that is not JSON was already logged by the parse; listeners only hear documents.
        if (auto document = manager_->Json()) OnJsonStringChanged.Invoke(*document);
    });
}

// Plain concatenation with no separator added, so folderPath has to bring its own trailing one:
// "Data/" and "a.json" give "Data/a.json". Without a manager only the bare file name is left.
std::string JsonHandler::FilePathOf() const { return (manager_ ? manager_->folderPath : std::string()) + JsonFilename; }

// The manager test comes first because FilePathOf would otherwise yield a bare file name, and the
// check would look in the working directory.
bool JsonHandler::FileExist() const { return manager_ && engine::Files::FileExists(FilePathOf()); }

bool JsonHandler::DeleteFile() {
    // Keeps a bare relative file name from being deleted before the folder is known.
    if (!manager_) return false;
    engine::IoStatus deleted = engine::Files::Delete(FilePathOf());
    if (!deleted.Ok()) engine::LogError(Tag, deleted.message);
    return deleted.Ok();
}

std::string JsonHandler::GetCurrentPath() const { return manager_ ? manager_->GetCurrentPath() : std::string(); }

void JsonHandler::ClearArray() {
    if (manager_) manager_->ClearArray();
}

bool JsonHandler::Add(const std::string& parent, nlohmann::ordered_json values) {
    // The short-circuit means values is moved from only when there is a manager to take it.
    return manager_ && manager_->Add(parent, std::move(values));
}

std::string JsonHandler::JsonOut() const { return manager_ ? manager_->JsonOut() : std::string(); }

std::string JsonHandler::SerializedJsonOut() const { return manager_ ? manager_->SerializedJsonOut() : std::string(); }

std::optional<std::string> JsonHandler::JStringAt(std::string_view path) const {
    return manager_ ? manager_->JStringAt(path) : std::nullopt;
}

std::optional<nlohmann::ordered_json> JsonHandler::Json() const { return manager_ ? manager_->Json() : std::nullopt; }

std::optional<nlohmann::ordered_json> JsonHandler::Json(std::string_view text) { return JsonManager::Json(text); }

bool JsonHandler::HasKey(const std::string& key) const { return manager_ && manager_->HasKey(key); }

void JsonHandler::ShowSaveIcon() {
    // The icon is optional: with the spinner off, or no game manager on the same game object,
    // saving goes on without it.
    if (!enableSaveSpinner) return;
    if (auto* gameManager = gameObject().GetComponent<Vorlun::Systems::Vorlun_GameManager>()) gameManager->ShowSaveIcon();
}

bool JsonHandler::SerializeJsonData(bool isHidden) {
    if (!manager_) return false;
    ShowSaveIcon();
    engine::IoStatus status = manager_->SerializeJsonData(JsonFilename, isHidden);
    if (!status.Ok()) engine::LogError(Tag, status.message);
    return status.Ok();
}

engine::Task<engine::IoStatus> JsonHandler::SerializeJsonDataAsync(bool isHidden) {
    // The coroutine ends here with a failed status, so an awaiting caller gets an ordinary result
    // to check and the null manager is never used.
    if (!manager_) co_return engine::IoStatus::Failure(engine::IoCode::IoError, JsonFilename + ": the handler is not created");
    ShowSaveIcon();
    // Unlike the blocking save, which hands over the file name alone, this one passes folder and
    // name together. When no folder can be resolved, the empty fallback leaves just the file name.
    const std::string folder = Helpers::SerializationTool::GetSerializationPath(FilePath).value_or("");
    // Named, not a temporary of the co_await expression (see JsonManager).
    engine::Task<engine::IoStatus> writing = manager_->SerializeJsonDataAsync(folder + JsonFilename, isHidden);
    engine::IoStatus status = co_await writing;
    if (!status.Ok()) engine::LogError(Tag, status.message);
    co_return status;
}

bool JsonHandler::DeserializeData() {
    if (!manager_) return false;
    engine::IoStatus status = manager_->DeserializeData(JsonFilename);
    // The missing file's line is the manager's own.
    if (!status.Ok() && status.code != engine::IoCode::NotFound) engine::LogError(Tag, status.message);
    // A missing file still returns false, even though no line is logged for it here.
    return status.Ok();
}

engine::Task<engine::IoStatus> JsonHandler::DeserializeDataAsync() {
    if (!manager_) co_return engine::IoStatus::Failure(engine::IoCode::IoError, JsonFilename + ": the handler is not created");
    engine::Task<engine::IoStatus> reading = manager_->DeserializeDataAsync(JsonFilename);
    engine::IoStatus status = co_await reading;
    // Same rule as the blocking load: NotFound is not logged a second time, but the caller still
    // receives it in the status.
    if (!status.Ok() && status.code != engine::IoCode::NotFound) engine::LogError(Tag, status.message);
    co_return status;
}

// The strings are the names these members are registered under, separate from the C++ identifiers.
// Of saving and loading, only the blocking forms are listed.
void JsonHandler::Reflect(engine::TypeBuilder<JsonHandler>& type) {
    type.Field("JsonFilename", &JsonHandler::JsonFilename);
    type.Field("FilePath", &JsonHandler::FilePath);
    type.Field("debugMode", &JsonHandler::debugMode);
    type.Field("enableSaveSpinner", &JsonHandler::enableSaveSpinner);
    type.Method("ClearArray", &JsonHandler::ClearArray);
    type.Method("SerializeJsonData", &JsonHandler::SerializeJsonData);
    type.Method("DeserializeData", &JsonHandler::DeserializeData);
    type.Method("DeleteFile", &JsonHandler::DeleteFile);
}

}  // namespace Kestrane::Json
