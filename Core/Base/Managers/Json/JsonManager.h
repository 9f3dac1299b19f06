#pragma once

#include "Core/Base/Managers/Json/SerializationPath.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/IoStatus.h"
#include "Engine/Tasks/Task.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrane::Helpers {
class SerializationSettings;
}

namespace Kestrane::Json {

// A JSON document store: a top-level dictionary written as indented JSON, optionally wrapped in
// AES-CBC with the IV in front. Async forms work on a worker and resume on the main thread; a task
// that outlives its manager ends with a failure and touches nothing. Failures come back as a status naming the file and are left
// to the caller to log, except the missing file's line, which the store logs itself.
class JsonManager {
public:
    // Bound of a whole-file read: a save document is a few hundred kilobytes at most, so
    // anything far beyond is not one of ours and is refused rather than loaded into memory.
    static constexpr std::uint64_t MaxDocumentBytes = 16ull * 1024 * 1024;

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
    ~JsonManager();
    // Its tasks hold a token of this manager, so it is neither copied nor moved.
    JsonManager(const JsonManager&) = delete;
    JsonManager& operator=(const JsonManager&) = delete;

    void ClearArray();
    // Adds one top-level member; false (logged) when the key is taken.
    bool Add(const std::string& parent, nlohmann::ordered_json values);
    std::string SerializedJsonOut() const;
    static std::string JString(const nlohmann::ordered_json& value);
    // The member of `jsonString` at a dotted path ("a.b.2"): a text member as its text, any other
    // as indented JSON; none when `jsonString` is not JSON or the path names nothing.
    std::optional<std::string> JStringAt(std::string_view path) const;
    nlohmann::ordered_json JsonFromDict() const;
    const std::string& JsonOut() const { return jsonString; }
    // `jsonString` parsed; none (logged) when it is not JSON.
    std::optional<nlohmann::ordered_json> Json() const;
    static std::optional<nlohmann::ordered_json> Json(std::string_view text);
    // The text converted to a T by its from_json mapping; none (logged) when it is not JSON or
    // does not have T's shape.
    template <typename T>
    std::optional<T> Json() const {
        return Json<T>(jsonString);
    }
    template <typename T>
    static std::optional<T> Json(std::string_view text) {
        auto parsed = Json(text);
        if (!parsed) return std::nullopt;
        try {
            return parsed->template get<T>();
        } catch (const nlohmann::ordered_json::exception& e) {
            engine::LogError("JsonManager", std::string("document does not have the expected shape: ") + e.what());
            return std::nullopt;
        }
    }
    bool HasKey(const std::string& key) const;
    bool IsDeserialized() const { return !jsonString.empty(); }
    const std::string& GetCurrentPath() const { return folderPath; }

    // Synchronous forms, for small files. Writing by name: the folder is created, a name without
    // a dot gets ".json", and the file is replaced atomically.
    engine::IoStatus SerializeJsonData(const std::string& filename, bool isHidden);
    // Sets `folderPath` to the folder of `kind` first.
    engine::IoStatus SerializeJsonData(Helpers::SerializationPath kind, const std::string& filename, bool isHidden);
    engine::IoStatus DeserializeData(const std::string& filename);
    // Reads from the folder of `kind`; `folderPath` is left as it is.
    engine::IoStatus DeserializeData(Helpers::SerializationPath kind, const std::string& filename);
    // The text of the file at `fullPath`, decrypted when encryption is on; NotFound when missing.
    // `jsonString` is left alone.
    engine::IoResult<std::string> DeserializeJsonData() const;

    // Writes the document to a full path. The document's text is taken at the call. With
    // `createNew` the file is created only when the name is free, and appears whole or not at all.
    engine::Task<engine::IoStatus> SerializeJsonDataAsync(std::string path, bool isHidden, bool createNew = false);
    // Reads folder + filename (".json" added when the name has no dot), decrypting when enabled;
    // on success `jsonString` holds the text.
    engine::Task<engine::IoStatus> DeserializeDataAsync(std::string folder, std::string filename);
    engine::Task<engine::IoStatus> DeserializeDataAsync(std::string filename);
    engine::Task<engine::IoResult<std::string>> DeserializeJsonDataAsync() const;

    // The encrypted layout of a text, and back; none (logged) on a bad key or damaged bytes.
    std::optional<engine::Bytes> EncryptData(std::string_view raw) const;
    std::optional<std::string> DecryptData(const engine::Bytes& bytes) const;

private:
    void ReplaceText(std::string text);
    engine::IoStatus WriteByName(const std::string& filename, bool isHidden, std::string_view successLine);
    engine::IoStatus ReadDocument(const std::string& path);

    // False once the manager is gone: a task resuming after that touches nothing of it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Kestrane::Json
