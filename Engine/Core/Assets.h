#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Data assets and resources by path. A path has no extension and is relative to the assets root;
// it is normalised and may not leave the root. One object per path, shared read-only.
class Assets {
public:
    // Whole-file read bounds: far above any file of its kind, far below what would exhaust memory
    // (a parsed document costs several times its text).
    static constexpr std::uint64_t MaxAssetBytes = 4ull * 1024 * 1024;   // typed assets, templates, lists
    static constexpr std::uint64_t MaxSceneBytes = 16ull * 1024 * 1024;  // scene files

    // Why a load gave none. Only a broken file is worth an error line: a missing resource or one of
    // another type is an ordinary answer of Load<T> and LoadAll<T>.
    enum class Failure { None, Missing, OtherType, Broken };

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file behind an asset path, or none when the path is empty, absolute or escapes the root.
    static std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension = ".json");

    // Loads (once) a typed asset file {"type": "...", "fields": {...}}. None when the resource is
    // missing, broken or of another type; the reason goes to `error`.
    static std::shared_ptr<Asset> Load(std::string_view path, const TypeInfo* expected, std::string& error);
    static std::shared_ptr<Asset> Load(std::string_view path, const TypeInfo* expected, std::string& error,
                                       Failure& failure);
    // Logs the error of a broken file; a missing one or one of another type is none, silently.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        Failure failure = Failure::None;
        auto asset = Load(path, TypeRegistry::Get().Of<T>(), error, failure);
        if (failure == Failure::Broken) LogError("Assets", error);
        return std::dynamic_pointer_cast<T>(asset);
    }
    // Every asset of a type directly in a folder, in file-name order.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& path : ListFolder(folder))
            if (auto a = Load<T>(path)) out.push_back(a);
        return out;
    }
    template <typename T>
    static std::vector<std::shared_ptr<T>> Loaded() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : LoadedAssets())
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        return out;
    }
    static std::vector<std::shared_ptr<Asset>> LoadedAssets();
    // Asset paths (without extension) of the JSON files directly in a folder, sorted.
    static std::vector<std::string> ListFolder(std::string_view folder);

    // Reads a JSON document from an asset path. Errors name the file and, for parse errors, the place
    // and the reason; a file over `maxBytes` is not read.
    static std::optional<JsonValue> ReadJson(std::string_view path, std::string& error,
                                             std::uint64_t maxBytes = MaxAssetBytes);
    static std::optional<JsonValue> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                                 std::uint64_t maxBytes = MaxAssetBytes);
    // Reads the fields of an asset from a JSON object; errors name the file and field (below the
    // field being read, when ctx names one: inline assets).
    static bool ReadFields(Asset& asset, const JsonValue& fields, LoadContext& ctx);

    // Drops every loaded asset (test host).
    static void Clear();
};

}  // namespace engine
