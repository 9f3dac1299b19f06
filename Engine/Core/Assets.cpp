/*
 * Turns asset paths into shared objects read from JSON files under one root folder. Load
 * normalises the path into a cache key, returns the cached object if there is one, and otherwise
 * resolves the file, creates the type it names and fills it through ReadFields. A field that
 * refers to another asset comes back into Load through the context's callback, so loads nest, and
 * the loading list tracks those whose fields are being read. The state is shared by the whole
 * process and has no lock.
 */
#include "Engine/Core/Assets.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct AssetState {
    std::filesystem::path root = "Assets";
    // Keyed by normalised path without the root. The cache owns a share of each asset, so an asset
    // lives at least until Clear.
    std::map<std::string, std::shared_ptr<Asset>> loaded;
    std::vector<std::string> loading;  // cycle guard
};

AssetState& State() {
    static AssetState state;
    return state;
}

// Makes different spellings of a path share one cache key: "Data\Items/../Foes" becomes
// "Data/Foes". The work is purely on the text, so the path need not exist.
std::string Normalise(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return std::filesystem::path(p).lexically_normal().generic_string();
}

}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    // Keys do not include the root, so objects from the old root would otherwise answer for the
    // new one.
    Clear();
}

const std::filesystem::path& Assets::Root() { return State().root; }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, std::string_view extension) {
    if (path.empty()) return std::nullopt;
    std::string normal = Normalise(path);
    std::filesystem::path rel(normal);
    // An absolute right-hand side replaces the left one in path joining, which would drop the
    // root.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // After normalising, ".." is left only where a relative path climbs above its start: "a/../b"
    // has become "b" and passes, while "a/../../b" has become "../b" and is refused.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::filesystem::path file = State().root / rel;
    // Appends instead of replacing, so with ".json" the name "items.v2" becomes "items.v2.json"
    // and keeps its ".v2".
    if (!extension.empty() && rel.extension() != extension) file += std::string(extension);
    return file;
}

std::optional<JsonValue> Assets::ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                              std::uint64_t maxBytes) {
    IoResult<std::string> text = Files::ReadText(file, maxBytes);
    if (!text.Ok()) {
        error = text.status.code == IoCode::NotFound ? "cannot open \"" + file.generic_string() + "\""
                                                     : text.status.message;
        return std::nullopt;
    }
    JsonValue doc;
    if (const JsonStatus status = Json::Parse(text.value, doc); !status) {
        error = "\"" + file.generic_string() + "\" is not valid JSON at line " + std::to_string(status.line) +
                ", column " + std::to_string(status.column) + ": " + status.reason;
        return std::nullopt;
    }
    return doc;
}

std::optional<JsonValue> Assets::ReadJson(std::string_view path, std::string& error, std::uint64_t maxBytes) {
    auto file = Resolve(path);
    if (!file) {
        error = "invalid asset path \"" + std::string(path) + "\"";
        return std::nullopt;
    }
    return ReadJsonFile(*file, error, maxBytes);
}

// Null counts as an object without fields and succeeds. A bad field makes the result false but
// does not end the loop, so one pass reports the problems of all fields and still reads the good
// ones.
bool Assets::ReadFields(Asset& asset, const JsonValue& fields, LoadContext& ctx) {
    if (fields.is_null()) return true;
    if (!fields.is_object()) {
        ctx.Error("\"fields\" must be an object");
        return false;
    }
    const TypeInfo* info = TypeRegistry::Get().OfAsset(asset);
    if (!info) {
        ctx.Error("asset type is not registered");
        return false;
    }
    bool ok = true;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        detail::FieldPathScope scope(ctx, it.key());
        const TypeInfo* declaring = nullptr;
        const FieldInfo* f = info->FindField(it.key(), &declaring);
        if (!f || !declaring->castAsset) {
            ctx.Error("unknown field of " + info->name);
            ok = false;
            continue;
        }
        // The reader gets the object cast by the type that declares the field, which need not be
        // the asset's own type.
        if (!f->read(declaring->castAsset(&asset), it.value(), ctx)) ok = false;
    }
    return ok;
}

std::shared_ptr<Asset> Assets::Load(std::string_view path, const TypeInfo* expected, std::string& error) {
    Failure failure = Failure::None;
    return Load(path, expected, error, failure);
}

std::shared_ptr<Asset> Assets::Load(std::string_view path, const TypeInfo* expected, std::string& error,
                                    Failure& failure) {
    AssetState& state = State();
    // Preset for the returns below that set nothing else: a cycle, an invalid path, unreadable
    // JSON, and an absent or unknown type.
    failure = Failure::Broken;
    std::string key = Normalise(path);
    if (auto it = state.loaded.find(key); it != state.loaded.end()) {
        // A hit is checked as well, since an earlier caller may have loaded the path as another
        // type.
        if (expected && !TypeRegistry::Get().OfAsset(*it->second)->IsA(expected->cppType)) {
            error = "asset \"" + key + "\" is a " + TypeRegistry::Get().OfAsset(*it->second)->name + ", not a " +
                    expected->name;
            failure = Failure::OtherType;
            return nullptr;
        }
        failure = Failure::None;
        return it->second;
    }
    // An asset enters the cache only once finished, so a cycle would recurse without end. If A
    // refers to B and B to A, the list holds A and B when A is asked for again, and that inner
    // load fails.
    if (std::find(state.loading.begin(), state.loading.end(), key) != state.loading.end()) {
        error = "asset \"" + key + "\" refers to itself";
        return nullptr;
    }
    auto file = Resolve(key);
    if (!file) {
        error = "invalid asset path \"" + std::string(path) + "\"";
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) {
        error = "asset \"" + key + "\" not found";
        failure = Failure::Missing;
        return nullptr;
    }
    auto doc = ReadJsonFile(*file, error);
    if (!doc) return nullptr;
    auto type = doc->is_object() ? doc->find("type") : doc->end();
    if (!doc->is_object() || type == doc->end() || !type->is_string()) {
        error = "\"" + file->generic_string() + "\" has no \"type\"";
        return nullptr;
    }
    std::string typeName = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(typeName);
    if (!info || !info->createAsset) {
        error = "\"" + file->generic_string() + "\" names an unknown asset type \"" + typeName + "\"";
        return nullptr;
    }
    // Checked before the object is created, so a mismatch reads no fields and caches nothing.
    if (expected && !info->IsA(expected->cppType)) {
        error = "asset \"" + key + "\" is a " + typeName + ", not a " + expected->name;
        failure = Failure::OtherType;
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->createAsset();
    // Set before the fields are read, so OnLoaded can already use the path and name.
    asset->assetPath_ = key;
    asset->assetName_ = std::filesystem::path(key).filename().string();
    LoadContext ctx;
    ctx.file = file->generic_string();
    ctx.loadAsset = [](const std::string& p, const TypeInfo* t, std::string& err) { return Assets::Load(p, t, err); };
    // No return lies between this and the pop, which keeps the list in step with the nesting.
    state.loading.push_back(key);
    // A bad field keeps its default and is reported; the asset itself still loads.
    auto fields = doc->find("fields");
    ReadFields(*asset, fields == doc->end() ? JsonValue() : *fields, ctx);
    state.loading.pop_back();
    ctx.errors.Log(LogLevel::Error, "Assets");
    ctx.warnings.Log(LogLevel::Warning, "Assets");
    asset->OnLoaded();
    // Stored after OnLoaded, so a cache hit hands out an object whose names and derived data are
    // already set up.
    state.loaded[key] = asset;
    failure = Failure::None;
    return asset;
}

// Lists one level only, as paths without the extension: "Items/sword.json" gives "Items/sword". An
// invalid or unreadable folder gives an empty list, not an error.
std::vector<std::string> Assets::ListFolder(std::string_view folder) {
    std::vector<std::string> out;
    // The empty extension keeps Resolve from adding one to the folder's name.
    auto dir = Resolve(folder, "");
    if (!dir) return out;
    // The error_code forms throughout: the range-for form of the iterator throws on a failed step.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so an entry whose type can't be read is skipped; sharing ec would end
        // the whole loop.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->path().extension() != ".json") continue;
        out.push_back(Normalise(std::string(folder) + "/" + it->path().stem().string()));
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::shared_ptr<Asset>> Assets::LoadedAssets() {
    std::vector<std::shared_ptr<Asset>> out;
    for (const auto& [path, asset] : State().loaded) out.push_back(asset);
    return out;
}

// Assets held elsewhere stay alive, but the next Load of their path makes a new object, so
// pointers from before and after do not compare equal.
void Assets::Clear() { State().loaded.clear(); }

}  // namespace engine
