#include "Engine/Core/Assets.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct AssetState {
    std::filesystem::path root = "Assets";
    std::map<std::string, std::shared_ptr<Asset>> loaded;
    std::vector<std::string> loading;  // cycle guard
};

AssetState& State() {
    static AssetState state;
    return state;
}

std::string Normalise(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return std::filesystem::path(p).lexically_normal().generic_string();
}

}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    Clear();
}

const std::filesystem::path& Assets::Root() { return State().root; }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, std::string_view extension) {
    if (path.empty()) return std::nullopt;
    std::string normal = Normalise(path);
    std::filesystem::path rel(normal);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::filesystem::path file = State().root / rel;
    if (!extension.empty() && rel.extension() != extension) file += std::string(extension);
    return file;
}

std::optional<JsonValue> Assets::ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open \"" + file.generic_string() + "\"";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    try {
        return JsonValue::parse(text);
    } catch (const JsonValue::parse_error& e) {
        // e.byte is the offset of the fault: turn it into a line and column for the author.
        size_t offset = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
        size_t lastBreak = text.rfind('\n', offset == 0 ? 0 : offset - 1);
        size_t column = lastBreak == std::string::npos ? offset + 1 : offset - lastBreak;
        error = "\"" + file.generic_string() + "\" is not valid JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column);
        return std::nullopt;
    }
}

std::optional<JsonValue> Assets::ReadJson(std::string_view path, std::string& error) {
    auto file = Resolve(path);
    if (!file) {
        error = "invalid asset path \"" + std::string(path) + "\"";
        return std::nullopt;
    }
    return ReadJsonFile(*file, error);
}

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
        const TypeInfo* declaring = nullptr;
        const FieldInfo* f = info->FindField(it.key(), &declaring);
        ctx.field = it.key();
        if (!f || !declaring->castAsset) {
            ctx.Error("unknown field of " + info->name);
            ok = false;
            continue;
        }
        if (!f->read(declaring->castAsset(&asset), it.value(), ctx)) ok = false;
    }
    ctx.field.clear();
    return ok;
}

std::shared_ptr<Asset> Assets::Load(std::string_view path, const TypeInfo* expected, std::string& error) {
    AssetState& state = State();
    std::string key = Normalise(path);
    if (auto it = state.loaded.find(key); it != state.loaded.end()) {
        if (expected && !TypeRegistry::Get().OfAsset(*it->second)->IsA(expected->cppType)) {
            error = "asset \"" + key + "\" is a " + TypeRegistry::Get().OfAsset(*it->second)->name + ", not a " +
                    expected->name;
            return nullptr;
        }
        return it->second;
    }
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
        return nullptr;
    }
    auto doc = ReadJsonFile(*file, error);
    if (!doc) return nullptr;
    if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
        error = "\"" + file->generic_string() + "\" has no \"type\"";
        return nullptr;
    }
    std::string typeName = (*doc)["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(typeName);
    if (!info || !info->createAsset) {
        error = "\"" + file->generic_string() + "\" names an unknown asset type \"" + typeName + "\"";
        return nullptr;
    }
    if (expected && !info->IsA(expected->cppType)) {
        error = "asset \"" + key + "\" is a " + typeName + ", not a " + expected->name;
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->createAsset();
    asset->assetPath_ = key;
    asset->assetName_ = std::filesystem::path(key).filename().string();
    LoadContext ctx;
    ctx.file = file->generic_string();
    ctx.loadAsset = [](const std::string& p, const TypeInfo* t, std::string& err) { return Assets::Load(p, t, err); };
    state.loading.push_back(key);
    ReadFields(*asset, doc->value("fields", JsonValue::object()), ctx);
    state.loading.pop_back();
    for (const auto& e : ctx.errors) LogError("Assets", e);
    for (const auto& w : ctx.warnings) LogWarning("Assets", w);
    asset->OnLoaded();
    state.loaded[key] = asset;
    return asset;
}

std::vector<std::string> Assets::ListFolder(std::string_view folder) {
    std::vector<std::string> out;
    auto dir = Resolve(folder, "");
    if (!dir) return out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        out.push_back(Normalise(std::string(folder) + "/" + entry.path().stem().string()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::shared_ptr<Asset>> Assets::LoadedAssets() {
    std::vector<std::shared_ptr<Asset>> out;
    for (const auto& [path, asset] : State().loaded) out.push_back(asset);
    return out;
}

void Assets::Clear() { State().loaded.clear(); }

}  // namespace engine
