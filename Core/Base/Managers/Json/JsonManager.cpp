#include "Core/Base/Managers/Json/JsonManager.h"

#include "Core/Base/Managers/Json/SerializationSettings.h"

namespace Kestrane::Json {

// Placeholder bodies until the store lands: an in-memory document, no files.
JsonManager::JsonManager(Helpers::SerializationPath /*kind*/, bool debug) : enableDebug(debug) {}

JsonManager::JsonManager(const Helpers::SerializationSettings& settings, bool debug)
    : enableDebug(debug), enableEncryption(settings.EncryptData), cipherKey(settings.EncryptionKey) {}

JsonManager::JsonManager(const Helpers::SerializationSettings& settings, std::string folder, bool debug)
    : folderPath(std::move(folder)), enableDebug(debug), enableEncryption(settings.EncryptData),
      cipherKey(settings.EncryptionKey) {}

void JsonManager::ClearArray() {
    JObjectArray = nlohmann::ordered_json::object();
    jsonString.clear();
}

bool JsonManager::Add(const std::string& parent, nlohmann::ordered_json values) {
    if (JObjectArray.contains(parent)) return false;
    JObjectArray[parent] = std::move(values);
    return true;
}

std::string JsonManager::SerializedJsonOut() const { return JObjectArray.dump(2); }

std::string JsonManager::JString(const nlohmann::ordered_json& value) { return value.dump(2); }

nlohmann::ordered_json JsonManager::JsonFromDict() const { return JObjectArray; }

std::optional<nlohmann::ordered_json> JsonManager::Json() const { return Json(jsonString); }

std::optional<nlohmann::ordered_json> JsonManager::Json(std::string_view text) {
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

bool JsonManager::HasKey(const std::string& key) const {
    auto parsed = Json();
    return parsed && parsed->is_object() && parsed->contains(key);
}

engine::IoStatus JsonManager::SerializeJsonData(const std::string& /*filename*/, bool /*isHidden*/) {
    jsonString = SerializedJsonOut();
    OnJsonChanged.Invoke();
    return engine::IoStatus::Success();
}

engine::IoStatus JsonManager::DeserializeData(const std::string& filename) {
    return engine::IoStatus::Failure(engine::IoCode::NotFound, "File (" + filename + ") does not exist!");
}

engine::Task<engine::IoStatus> JsonManager::SerializeJsonDataAsync(std::string /*path*/, bool /*isHidden*/,
                                                                  bool /*createNew*/) {
    jsonString = SerializedJsonOut();
    OnJsonChanged.Invoke();
    co_return engine::IoStatus::Success();
}

engine::Task<engine::IoStatus> JsonManager::DeserializeDataAsync(std::string folder, std::string filename) {
    co_return engine::IoStatus::Failure(engine::IoCode::NotFound, "File (" + folder + filename + ") does not exist!");
}

engine::Task<engine::IoStatus> JsonManager::DeserializeDataAsync(std::string filename) {
    return DeserializeDataAsync(folderPath, std::move(filename));
}

std::optional<engine::Bytes> JsonManager::EncryptData(std::string_view /*raw*/) const { return std::nullopt; }

std::optional<std::string> JsonManager::DecryptData(const engine::Bytes& /*bytes*/) const { return std::nullopt; }

}  // namespace Kestrane::Json
