#pragma once

#include "Core/Base/Managers/Json/SerializationPath.h"

#include "Engine/Core/Event.h"
#include "Engine/Storage/IoStatus.h"
#include "Engine/Tasks/Task.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Kestrane::Helpers {
class SerializationSettings;
}

namespace Kestrane::Json {

// A JSON document store: a top-level dictionary written as indented JSON, optionally wrapped in
// AES-CBC with the IV in front. Async forms work on a worker and resume on the main thread.
class JsonManager {
public:
    nlohmann::ordered_json JObjectArray = nlohmann::ordered_json::object();
    std::string folderPath;
    std::string fullPath;
    bool enableDebug = false;
    bool enableEncryption = false;
    std::string cipherKey;
    std::string jsonString;
    // Raised on the main thread each time `jsonString` was replaced by a write or a read.
    engine::Event<> OnJsonChanged;

    JsonManager(Helpers::SerializationPath kind, bool debug);
    JsonManager(const Helpers::SerializationSettings& settings, bool debug);
    JsonManager(const Helpers::SerializationSettings& settings, std::string folder, bool debug);

    void ClearArray();
    // Adds one top-level member; false (logged) when the key is taken.
    bool Add(const std::string& parent, nlohmann::ordered_json values);
    std::string SerializedJsonOut() const;
    static std::string JString(const nlohmann::ordered_json& value);
    nlohmann::ordered_json JsonFromDict() const;
    const std::string& JsonOut() const { return jsonString; }
    // `jsonString` parsed; none (logged) when it is not JSON.
    std::optional<nlohmann::ordered_json> Json() const;
    static std::optional<nlohmann::ordered_json> Json(std::string_view text);
    bool HasKey(const std::string& key) const;
    bool IsDeserialized() const { return !jsonString.empty(); }
    const std::string& GetCurrentPath() const { return folderPath; }

    // Synchronous forms, for small files.
    engine::IoStatus SerializeJsonData(const std::string& filename, bool isHidden);
    engine::IoStatus DeserializeData(const std::string& filename);

    // Writes the document to a full path. The document's text is taken at the call. With
    // `createNew` the file is created only when the name is free, and appears whole or not at all.
    engine::Task<engine::IoStatus> SerializeJsonDataAsync(std::string path, bool isHidden, bool createNew = false);
    // Reads folder + filename (".json" added when the name has no dot), decrypting when enabled;
    // on success `jsonString` holds the text.
    engine::Task<engine::IoStatus> DeserializeDataAsync(std::string folder, std::string filename);
    engine::Task<engine::IoStatus> DeserializeDataAsync(std::string filename);

    // The encrypted layout of a text, and back; none (logged) on a bad key or damaged bytes.
    std::optional<engine::Bytes> EncryptData(std::string_view raw) const;
    std::optional<std::string> DecryptData(const engine::Bytes& bytes) const;
};

}  // namespace Kestrane::Json
