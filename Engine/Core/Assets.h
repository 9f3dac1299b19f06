#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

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
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file behind an asset path, or none when the path is empty, absolute or escapes the root.
    static std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension = ".json");

    // Loads (once) a typed asset file {"type": "...", "fields": {...}}. None when the resource is
    // missing, broken or of another type; the reason goes to `error`.
    static std::shared_ptr<Asset> Load(std::string_view path, const TypeInfo* expected, std::string& error);
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        auto asset = Load(path, TypeRegistry::Get().Of<T>(), error);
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

    // Reads a JSON document from an asset path. Errors name the file and, for parse errors, the place.
    static std::optional<JsonValue> ReadJson(std::string_view path, std::string& error);
    static std::optional<JsonValue> ReadJsonFile(const std::filesystem::path& file, std::string& error);
    // Reads the fields of an asset from a JSON object; errors name the file and field.
    static bool ReadFields(Asset& asset, const JsonValue& fields, LoadContext& ctx);

    // Drops every loaded asset (test host).
    static void Clear();
};

}  // namespace engine
