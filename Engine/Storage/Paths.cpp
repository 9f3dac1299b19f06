/*
 * Holds the data, documents and temporary folders and the product name in one process-wide state.
 * The public getters and setters hand Read or Write a pointer to the field they want, and those
 * two take the mutex for that single access. UseRoot goes through three setters, so its three
 * folder changes are not one atomic step.
 */
#include "Engine/Storage/Paths.h"

#include "Engine/Core/Log.h"

#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct PathState {
    std::mutex mutex;
    std::string data;
    std::string documents;
    std::string temporary;
    std::string product;
};

// Without configuration everything lands in the system temporary folder rather than in the
// file-system root, which a bare "" + "/Data/" would name.
std::string DefaultTemporary() {
    // The error_code overload reports failure instead of throwing, which lets the fallback apply.
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return tmp.generic_string();
}

// Works on the text alone and resolves no symbolic links: "/a/b/../c/" becomes "/a/c". The size
// test keeps the root "/" from becoming empty.
std::string Normalise(const std::filesystem::path& folder) {
    std::string text = folder.lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Built on first use. The defaults are filled in before any caller gets the reference, so they
// cannot overwrite a configured folder.
PathState& State() {
    static PathState state;
    static std::once_flag defaults;
    std::call_once(defaults, [] {
        // Set first, because the other two defaults are built from it.
        state.temporary = Normalise(DefaultTemporary());
        state.data = state.temporary + "/engine-data";
        state.documents = state.temporary + "/engine-documents";
    });
    return state;
}

// Returns a copy made under the lock, so a later Write cannot change what the caller holds.
std::string Read(std::string PathState::*field) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    return s.*field;
}

void Write(std::string PathState::*field, std::string value) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.*field = std::move(value);
}

}  // namespace

std::string Paths::DataFolder() { return Read(&PathState::data); }
std::string Paths::DocumentsFolder() { return Read(&PathState::documents); }
std::string Paths::TemporaryFolder() { return Read(&PathState::temporary); }
std::string Paths::ProductName() { return Read(&PathState::product); }

void Paths::SetDataFolder(const std::filesystem::path& folder) { Write(&PathState::data, Normalise(folder)); }
void Paths::SetDocumentsFolder(const std::filesystem::path& folder) { Write(&PathState::documents, Normalise(folder)); }
void Paths::SetTemporaryFolder(const std::filesystem::path& folder) { Write(&PathState::temporary, Normalise(folder)); }
void Paths::SetProductName(std::string name) { Write(&PathState::product, std::move(name)); }

// A failed folder does not stop the loop, and the three paths are set even when the result is
// false. A folder that already exists is not an error.
bool Paths::UseRoot(const std::filesystem::path& root) {
    bool ok = true;
    for (const char* sub : {"Data", "Documents", "Temp"}) {
        std::error_code ec;
        std::filesystem::create_directories(root / sub, ec);
        if (ec) {
            LogError("Paths", "cannot create " + (root / sub).generic_string() + ": " + ec.message());
            ok = false;
        }
    }
    SetDataFolder(root / "Data");
    SetDocumentsFolder(root / "Documents");
    SetTemporaryFolder(root / "Temp");
    return ok;
}

}  // namespace engine
