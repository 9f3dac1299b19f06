/*
 * Holds a JSON document in two forms, a dictionary that callers fill and the text last written or
 * read, and moves that text to and from files, through AES when encryption is on. A write dumps
 * the dictionary, publishes the dump as the current text, encodes it and replaces the file. A read
 * goes the other way and publishes the text only once it has been decrypted and parsed; the
 * dictionary keeps what callers put in it. The async forms do the dump, cipher and parse on a
 * worker, and look at a shared token before they touch the manager's members again.
 */
#include "Core/Base/Managers/Json/JsonManager.h"

#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/Json/SerializationTool.h"

#include "Engine/Storage/Aes.h"
#include "Engine/Storage/AsyncFiles.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"
#include "Engine/Tasks/RunOnWorker.h"

#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace Kestrane::Json {

namespace {

constexpr const char* Tag = "JsonManager";

// A dot anywhere in the name counts as an extension: "slot1" becomes "slot1.json", while "slot.1"
// stays as it is.
std::string WithExtension(std::string name) {
    if (name.find('.') == std::string::npos) name += ".json";
    return name;
}

// The key matters only with encryption on, so a plain store may leave it empty.
bool IsValidKeyFor(bool encrypt, const std::string& key) { return !encrypt || engine::Aes::IsValidKey(key); }

// The bytes that go to the file for a document text.
engine::IoResult<engine::Bytes> Encode(const std::string& text, bool encrypt, const std::string& key,
                                       const std::string& path) {
    // The status is set on failure only; an untouched one counts as success for the callers.
    engine::IoResult<engine::Bytes> out;
    if (!encrypt) {
        out.value.assign(text.begin(), text.end());
        return out;
    }
    engine::Aes::Result sealed = engine::Aes::EncryptText(text, key);
    if (!sealed.Ok()) {
        // Never fall back to plain text: the settings asked for an encrypted file.
        out.status = engine::IoStatus::Failure(engine::IoCode::IoError, path + ": cannot be encrypted: " + sealed.message);
        return out;
    }
    out.value = std::move(sealed.data);
    return out;
}

// Worker side of a write: the document's text and the bytes that go to the file.
struct Encoded {
    // Kept beside the bytes because the manager publishes the text even when the encryption
    // failed.
    std::string text;
    engine::IoResult<engine::Bytes> bytes;
};

// Worker side of a read: the file's bytes as checked document text. A wrong key is caught by the
// padding only most of the time, so the text is parsed as well.
engine::IoResult<std::string> Decode(const engine::Bytes& bytes, bool encrypt, const std::string& key,
                                     const std::string& path) {
    engine::IoResult<std::string> out;
    if (encrypt) {
        engine::Aes::Result opened = engine::Aes::Decrypt(bytes, key);
        if (!opened.Ok()) {
            out.status = engine::IoStatus::Failure(engine::IoCode::IoError,
                                                   path + ": cannot be decrypted: " + opened.message);
            return out;
        }
        out.value = opened.Text();
    } else {
        out.value.assign(bytes.begin(), bytes.end());
        // Some text editors put a UTF-8 byte order mark in front. It is no part of the document,
        // and dropping it here keeps it out of the stored text too.
        if (out.value.starts_with("\xEF\xBB\xBF")) out.value.erase(0, 3);
    }
    // The parse is only a check: the tree is dropped and the caller gets the text, which Json()
    // parses again on demand.
    nlohmann::ordered_json parsed;
    engine::JsonStatus status = engine::Json::Parse(out.value, parsed);
    if (!status) {
        out.status = engine::IoStatus::Failure(engine::IoCode::IoError, path + ": not a JSON document: " + status.message);
        // A failed result carries no half-usable text, for instance the garbage left by a wrong
        // key.
        out.value.clear();
    }
    return out;
}

// Works from the caller's own copy of the path, since the manager's members no longer exist when
// this is needed.
engine::IoStatus Gone(const std::string& path) {
    return engine::IoStatus::Failure(engine::IoCode::IoError, path + ": the store was closed before the file work ended");
}

// Awaits an AsyncFiles call: `start` is handed the completion callback, which AsyncFiles runs on
// the main thread. A task dropped meanwhile is simply not resumed.
template <typename R>
class FileCall {
public:
    using Start = std::function<void(std::function<void(R)>)>;
    // The state is shared between this awaiter and the completion callback, because the callback
    // can come after the awaiter is gone.
    explicit FileCall(Start start) : start_(std::move(start)), state_(std::make_shared<State>()) {}
    // Copies would share one state, and the destruction of one would clear the handle the other is
    // waiting on.
    FileCall(const FileCall&) = delete;
    FileCall& operator=(const FileCall&) = delete;
    // Dropping a suspended task destroys its frame and this local with it. With the handle
    // cleared, a late completion stores its result and resumes nothing, instead of jumping into a
    // freed frame.
    ~FileCall() { state_->awaiting = {}; }

    // Nothing has been started at this point, so there is never a result to return without
    // suspending.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        // Stored before the call starts, so the completion finds the handle however early it
        // comes.
        state_->awaiting = awaiting;
        start_([state = state_](R result) {
            state->result.emplace(std::move(result));
            // The handle is taken out first, so it is resumed at most once. The resumed coroutine
            // may run to its end and destroy the awaiter inside this call; the callback's own
            // `state` keeps the shared part alive until it returns.
            if (auto handle = std::exchange(state->awaiting, {})) handle.resume();
        });
    }
    // The callback fills the result before it resumes, so it is set here. It is moved out, so a
    // FileCall is good for one await.
    R await_resume() { return std::move(*state_->result); }

private:
    struct State {
        std::optional<R> result;
        std::coroutine_handle<> awaiting;
    };
    Start start_;
    std::shared_ptr<State> state_;
};

// Everything is taken by value and moved into the closure: the worker reads its own copy while the
// main thread may go on changing the document, the key or the switches.
engine::Task<Encoded> EncodeOnWorker(nlohmann::ordered_json document, bool encrypt, std::string key, std::string path) {
    return engine::RunOnWorker([document = std::move(document), encrypt, key = std::move(key), path = std::move(path)] {
        Encoded out;
        out.text = engine::Json::Dump(document);
        out.bytes = Encode(out.text, encrypt, key, path);
        return out;
    });
}

// The bytes are moved along rather than copied, since they can be as large as MaxDocumentBytes.
engine::Task<engine::IoResult<std::string>> DecodeOnWorker(engine::Bytes data, bool encrypt, std::string key,
                                                          std::string path) {
    return engine::RunOnWorker([data = std::move(data), encrypt, key = std::move(key), path = std::move(path)] {
        return Decode(data, encrypt, key, path);
    });
}

// Only builds the closure; the write begins when the FileCall that holds it is awaited.
FileCall<engine::IoStatus>::Start WriteStart(std::string path, bool createNew, engine::Bytes data) {
    return [path = std::move(path), createNew, data = std::move(data)](std::function<void(engine::IoStatus)> done) {
        if (createNew)
            engine::AsyncFiles::CreateExclusive(path, data, std::move(done));
        else
            engine::AsyncFiles::WriteAtomic(path, data, std::move(done));
    };
}

FileCall<engine::IoResult<engine::Bytes>>::Start ReadStart(std::string path) {
    return [path = std::move(path)](std::function<void(engine::IoResult<engine::Bytes>)> done) {
        // The same size bound as in the synchronous reads.
        engine::AsyncFiles::ReadBytes(path, std::move(done), JsonManager::MaxDocumentBytes);
    };
}

}  // namespace

// Encryption stays off and the key empty, so this form works with plain files. An unknown kind
// leaves the folder empty.
JsonManager::JsonManager(Helpers::SerializationPath kind, bool debug)
    : folderPath(Helpers::SerializationTool::GetSerializationPath(kind).value_or("")), enableDebug(debug) {}

// Same as the form below, with the folder taken from the settings' own kind.
JsonManager::JsonManager(const Helpers::SerializationSettings& settings, bool debug)
    : JsonManager(settings, settings.GetSerializationPath().value_or(""), debug) {}

// The switch and the key are copied, so a later change of the settings asset does not reach this
// manager. File names are appended to the folder directly, so it has to end in "/".
JsonManager::JsonManager(const Helpers::SerializationSettings& settings, std::string folder, bool debug)
    : folderPath(std::move(folder)), enableDebug(debug), enableEncryption(settings.EncryptData),
      cipherKey(settings.EncryptionKey) {
    // Reported at construction but not fatal: the manager is still built, and each encrypted write
    // or read then returns its own failure.
    if (!IsValidKeyFor(enableEncryption, cipherKey))
        engine::LogError(Tag, "the encryption key must be 16, 24 or 32 bytes, found " + std::to_string(cipherKey.size()) +
                                  ": encrypted files can be neither written nor read");
}

// Running tasks hold the token too, so the flag outlives the manager and reads false when they
// resume. It is a plain bool and the tasks resume on the main thread, so the manager has to be
// destroyed there as well.
JsonManager::~JsonManager() { *alive_ = false; }

// Empties both forms directly instead of through ReplaceText, so OnJsonChanged is not raised.
void JsonManager::ClearArray() {
    JObjectArray = nlohmann::ordered_json::object();
    jsonString.clear();
}

// The key is taken literally: "a.b" makes one member of that name, not a nested one. A taken key
// leaves the old value in place.
bool JsonManager::Add(const std::string& parent, nlohmann::ordered_json values) {
    if (JObjectArray.contains(parent)) {
        engine::LogError(Tag, "the document already has a member \"" + parent + "\"");
        return false;
    }
    // An ordered_json keeps insertion order, so the file lists the members in the order they were
    // added.
    JObjectArray[parent] = std::move(values);
    return true;
}

// Shows the dictionary as it is now, which may be ahead of `jsonString` until the next write.
std::string JsonManager::SerializedJsonOut() const { return engine::Json::Dump(JObjectArray); }

std::string JsonManager::JString(const nlohmann::ordered_json& value) { return engine::Json::Dump(value); }

// Parses the whole text on each call; for many lookups, call Json() once and search the result.
std::optional<std::string> JsonManager::JStringAt(std::string_view path) const {
    auto parsed = Json();
    if (!parsed) return std::nullopt;
    // Points into `parsed`, so whatever is returned below has to be a copy.
    const nlohmann::ordered_json* member = engine::Json::Find(*parsed, path);
    if (!member) return std::nullopt;
    // The bare value without JSON quotes or escapes: a member "Ann" comes back as three
    // characters, not five.
    if (member->is_string()) return member->get<std::string>();
    return engine::Json::Dump(*member);
}

nlohmann::ordered_json JsonManager::JsonFromDict() const { return JObjectArray; }

std::optional<nlohmann::ordered_json> JsonManager::Json() const { return Json(jsonString); }

std::optional<nlohmann::ordered_json> JsonManager::Json(std::string_view text) {
    nlohmann::ordered_json parsed;
    engine::JsonStatus status = engine::Json::Parse(text, parsed);
    if (!status) {
        engine::LogError(Tag, "the text is not a JSON document: " + status.message);
        return std::nullopt;
    }
    return parsed;
}

bool JsonManager::HasKey(const std::string& key) const {
    // A store that has not read or written yet simply has no keys; without this test the parse
    // would log an error.
    if (jsonString.empty()) return false;
    auto parsed = Json();
    // Looks at the top level of the text, so a member just passed to Add is not found before the
    // next write.
    return parsed && parsed->is_object() && parsed->contains(key);
}

void JsonManager::ReplaceText(std::string text) {
    // Set before the event, so listeners already see the new text.
    jsonString = std::move(text);
    OnJsonChanged.Invoke();
}

engine::IoStatus JsonManager::WriteByName(const std::string& filename, bool isHidden, std::string_view successLine) {
    // Published before any disk work: `jsonString` changes and listeners run even when a later
    // step fails.
    ReplaceText(SerializedJsonOut());
    // A local copy, so that the fallback below does not change `folderPath`.
    std::string folder = folderPath;
    if (folder.empty())
        folder = Helpers::SerializationTool::GetSerializationPath(Helpers::SerializationPath::GameDataPath).value_or("");
    if (engine::IoStatus made = engine::Files::CreateDirectories(folder); !made.Ok()) return made;
    // With a folder ending in "/Data/" and the name "slot1" this gives "/Data/slot1.json" at the
    // end.
    fullPath = folder + WithExtension(filename);
    // Encoded in full before the file is touched, so a failed encryption leaves an earlier save as
    // it was.
    engine::IoResult<engine::Bytes> bytes = Encode(jsonString, enableEncryption, cipherKey, fullPath);
    if (!bytes.Ok()) return bytes.status;
    if (engine::IoStatus written = engine::Files::WriteAtomic(fullPath, bytes.value); !written.Ok()) return written;
    if (isHidden && engine::Files::FileExists(fullPath)) engine::Files::SetHidden(fullPath, true);
    if (enableDebug) engine::Log(Tag, std::string(successLine) + fullPath);
    return engine::IoStatus::Success();
}

engine::IoStatus JsonManager::SerializeJsonData(const std::string& filename, bool isHidden) {
    return WriteByName(filename, isHidden, "<color=green>Json Serialized:</color> ");
}

engine::IoStatus JsonManager::SerializeJsonData(Helpers::SerializationPath kind, const std::string& filename,
                                                bool isHidden) {
    // An unknown kind leaves the folder empty, so the write falls back to the game's data folder.
    folderPath = Helpers::SerializationTool::GetSerializationPath(kind).value_or("");
    // `folderPath` keeps the new folder afterwards, so later calls by name alone use it too.
    return WriteByName(filename, isHidden, "<color=green>Game Saved: </color> ");
}

engine::IoStatus JsonManager::ReadDocument(const std::string& path) {
    // Set before the read, so the path is remembered for DeserializeJsonData even when this read
    // fails.
    fullPath = path;
    engine::IoResult<engine::Bytes> bytes = engine::Files::ReadBytes(path, MaxDocumentBytes);
    if (bytes.status.code == engine::IoCode::NotFound) {
        engine::LogError(Tag, "File (" + path + ") does not exist!");
        return bytes.status;
    }
    if (!bytes.Ok()) return bytes.status;
    engine::IoResult<std::string> text = Decode(bytes.value, enableEncryption, cipherKey, path);
    if (!text.Ok()) return text.status;
    // Reached only with text that parsed; a failed read leaves the old text in place and listeners
    // undisturbed.
    ReplaceText(std::move(text.value));
    if (enableDebug) engine::Log(Tag, "<color=green>Json Deserialized:</color> " + path);
    return engine::IoStatus::Success();
}

engine::IoStatus JsonManager::DeserializeData(const std::string& filename) {
    return ReadDocument(folderPath + WithExtension(filename));
}

engine::IoStatus JsonManager::DeserializeData(Helpers::SerializationPath kind, const std::string& filename) {
    auto folder = Helpers::SerializationTool::GetSerializationPath(kind);
    // A read of an unknown kind is refused before any file is opened, where a write would use the
    // game's data folder.
    if (!folder)
        return engine::IoStatus::Failure(engine::IoCode::InvalidName,
                                         "no data folder of kind " + std::to_string(static_cast<int>(kind)) + " for " +
                                             filename);
    return ReadDocument(*folder + WithExtension(filename));
}

engine::IoResult<std::string> JsonManager::DeserializeJsonData() const {
    // Relies on `fullPath` from an earlier write by name or read; the async write takes its path
    // as an argument and does not set it.
    engine::IoResult<engine::Bytes> bytes = engine::Files::ReadBytes(fullPath, MaxDocumentBytes);
    if (bytes.status.code == engine::IoCode::NotFound) {
        if (enableDebug) engine::LogError(Tag, "<color=red>File does not exist: </color> " + fullPath);
        return {bytes.status, {}};
    }
    if (!bytes.Ok()) return {bytes.status, {}};
    return Decode(bytes.value, enableEncryption, cipherKey, fullPath);
}

// Every awaited task and awaiter below is a named local: temporaries inside a co_await expression
// are destroyed twice by the compiler we build with.

engine::Task<engine::IoStatus> JsonManager::SerializeJsonDataAsync(std::string path, bool isHidden, bool createNew) {
    // A copy in the coroutine's own frame: `alive_` itself could not be read once the manager is
    // destroyed.
    const std::shared_ptr<bool> alive = alive_;
    // The text is taken now: later changes to the document belong to the next write.
    engine::Task<Encoded> encoding = EncodeOnWorker(JObjectArray, enableEncryption, cipherKey, path);
    Encoded encoded = co_await encoding;
    // The manager may have gone while the worker ran, and the next line writes to its members.
    if (!*alive) co_return Gone(path);
    ReplaceText(std::move(encoded.text));
    if (!encoded.bytes.Ok()) co_return encoded.bytes.status;

    FileCall<engine::IoStatus> writing(WriteStart(path, createNew, std::move(encoded.bytes.value)));
    engine::IoStatus written = co_await writing;
    // The write's own status is passed on. Beyond this line `enableDebug` is read, so the manager
    // must still exist.
    if (!written.Ok() || !*alive) co_return written;
    if (isHidden) engine::Files::SetHidden(path, true);
    if (enableDebug)
        engine::Log(Tag, "<color=green>Json Serialized:</color> " + std::filesystem::path(path).filename().string());
    co_return engine::IoStatus::Success();
}

engine::Task<engine::IoStatus> JsonManager::DeserializeDataAsync(std::string folder, std::string filename) {
    // The strings are parameters by value for the same reason as this token: the coroutine
    // outlives the call that started it.
    const std::shared_ptr<bool> alive = alive_;
    std::string path = folder + WithExtension(std::move(filename));
    fullPath = path;
    FileCall<engine::IoResult<engine::Bytes>> reading(ReadStart(path));
    engine::IoResult<engine::Bytes> bytes = co_await reading;
    if (!*alive) co_return Gone(path);
    if (bytes.status.code == engine::IoCode::NotFound) {
        engine::LogError(Tag, "File (" + path + ") does not exist!");
        co_return bytes.status;
    }
    if (!bytes.Ok()) co_return bytes.status;

    // The switch and the key are read now, after the file arrived, so a change made during the
    // read applies to this decoding.
    engine::Task<engine::IoResult<std::string>> decoding =
        DecodeOnWorker(std::move(bytes.value), enableEncryption, cipherKey, path);
    engine::IoResult<std::string> text = co_await decoding;
    // A second wait needs a second check, since the manager can also go while the worker decodes.
    if (!*alive) co_return Gone(path);
    if (!text.Ok()) co_return text.status;
    ReplaceText(std::move(text.value));
    if (enableDebug) engine::Log(Tag, "<color=green>Json Deserialized:</color> " + path);
    co_return engine::IoStatus::Success();
}

// The folder is copied into the task here, so a later change of `folderPath` does not redirect
// this read.
engine::Task<engine::IoStatus> JsonManager::DeserializeDataAsync(std::string filename) {
    return DeserializeDataAsync(folderPath, std::move(filename));
}

engine::Task<engine::IoResult<std::string>> JsonManager::DeserializeJsonDataAsync() const {
    const std::shared_ptr<bool> alive = alive_;
    // A local copy, since another read may change `fullPath` during the waits below.
    std::string path = fullPath;
    FileCall<engine::IoResult<engine::Bytes>> reading(ReadStart(path));
    engine::IoResult<engine::Bytes> bytes = co_await reading;
    if (!*alive) co_return engine::IoResult<std::string>{Gone(path), {}};
    if (bytes.status.code == engine::IoCode::NotFound) {
        if (enableDebug) engine::LogError(Tag, "<color=red>File does not exist: </color> " + path);
        co_return engine::IoResult<std::string>{bytes.status, {}};
    }
    if (!bytes.Ok()) co_return engine::IoResult<std::string>{bytes.status, {}};
    engine::Task<engine::IoResult<std::string>> decoding =
        DecodeOnWorker(std::move(bytes.value), enableEncryption, cipherKey, path);
    // Only locals are used from here on, so the token need not be looked at again.
    engine::IoResult<std::string> text = co_await decoding;
    co_return text;
}

// Uses the key whether or not `enableEncryption` is set.
std::optional<engine::Bytes> JsonManager::EncryptData(std::string_view raw) const {
    engine::Aes::Result sealed = engine::Aes::EncryptText(raw, cipherKey);
    if (!sealed.Ok()) {
        engine::LogError(Tag, "cannot encrypt: " + sealed.message);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, so without std::move the bytes would be copied.
    return std::move(sealed.data);
}

// Unlike Decode it does not parse the result, so the text need not be JSON.
std::optional<std::string> JsonManager::DecryptData(const engine::Bytes& bytes) const {
    engine::Aes::Result opened = engine::Aes::Decrypt(bytes, cipherKey);
    if (!opened.Ok()) {
        engine::LogError(Tag, "cannot decrypt: " + opened.message);
        return std::nullopt;
    }
    return opened.Text();
}

}  // namespace Kestrane::Json
