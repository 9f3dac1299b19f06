/*
 * Holds a material's values by name in two forms. The public entry lists are plain vectors that
 * Reflect registers under fixed field names, so authored data can fill them. The private maps and
 * set are keyed by name and hold at most one value per name within a kind. The calls for the main
 * colour and main texture have no storage of their own: they pass a fixed property name to the
 * general accessors.
 */
#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named shader properties and keywords. Property names are data; a renderer's own copy is made
// with the copy constructor, so writes to it never reach the shared asset.
class Material : public Asset {
public:
    // The keys behind color() and mainTexture(); a value stored under either name through the
    // general setters is the one those shortcuts read.
    static constexpr const char* MainTexture = "_MainTex";
    static constexpr const char* MainColor = "_Color";

    // Keeps a texture and its placement under one key, so a single lookup finds all three. Scale
    // starts at one, which leaves texture coordinates unscaled until a scale is given.
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset;
        Vector2 scale = Vector2::One();
    };

    // Authored forms, one list per property kind.
    struct ColorEntry {
        std::string name;
        Color value = Color::White();
        static void Reflect(TypeBuilder<ColorEntry>& type) {
            // The string is the registered field name and is independent of the C++ member name;
            // changing it changes which authored field is matched.
            type.Field("name", &ColorEntry::name);
            type.Field("value", &ColorEntry::value);
        }
    };
    struct FloatEntry {
        std::string name;
        float value = 0;
        static void Reflect(TypeBuilder<FloatEntry>& type) {
            type.Field("name", &FloatEntry::name);
            type.Field("value", &FloatEntry::value);
        }
    };
    struct IntEntry {
        std::string name;
        int value = 0;
        static void Reflect(TypeBuilder<IntEntry>& type) {
            type.Field("name", &IntEntry::name);
            type.Field("value", &IntEntry::value);
        }
    };
    struct VectorEntry {
        std::string name;
        Vector4 value;
        static void Reflect(TypeBuilder<VectorEntry>& type) {
            type.Field("name", &VectorEntry::name);
            type.Field("value", &VectorEntry::value);
        }
    };
    struct TextureEntry {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vector2 offset;
        Vector2 scale = Vector2::One();
        static void Reflect(TypeBuilder<TextureEntry>& type) {
            type.Field("name", &TextureEntry::name);
            type.Field("texture", &TextureEntry::texture);
            type.Field("offset", &TextureEntry::offset);
            type.Field("scale", &TextureEntry::scale);
        }
    };

    Material() = default;
    // A copy with every property and keyword, named "<name> (Instance)".
    Material(const Material& other);
    // With assignment deleted, a material that others hold through a shared pointer can't be
    // overwritten whole; a copy is always a new object.
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(std::string name, std::string shader = {});

    // An empty name_ means no name was given, so SetName with an empty string brings the asset
    // name back. The result is a reference: copy it if it must outlast a later SetName.
    const std::string& name() const { return name_.empty() ? assetName() : name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shaderName; }

    // Properties. Reads of an absent property give the kind's default (white, 0, none).
    bool HasProperty(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureScale(std::string_view name) const;

    // The main texture and colour.
    Color color() const { return GetColor(MainColor); }
    void SetColor(Color value) { SetColor(MainColor, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(MainTexture, std::move(texture)); }

    // Keywords
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Builds a new vector from the set, so the keywords come out sorted and without duplicates,
    // and editing the result leaves the material as it was.
    std::vector<std::string> keywords() const { return {keywords_.begin(), keywords_.end()}; }

    void OnLoaded() override;

    // Registers the entry lists only. The lookup tables and name_ are not fields, so a value held
    // only there is not visible through the registered type.
    static void Reflect(TypeBuilder<Material>& type) {
        type.Field("shader", &Material::shaderName);
        type.Field("colors", &Material::colorEntries);
        type.Field("floats", &Material::floatEntries);
        type.Field("ints", &Material::intEntries);
        type.Field("vectors", &Material::vectorEntries);
        type.Field("textures", &Material::textureEntries);
        type.Field("keywords", &Material::keywordEntries);
    }

    // Authored data; read once into the property tables when the asset loads.
    std::string shaderName;
    // A list can name the same property twice, while the table for its kind has room for one value
    // per name.
    std::vector<ColorEntry> colorEntries;
    std::vector<FloatEntry> floatEntries;
    std::vector<IntEntry> intEntries;
    std::vector<VectorEntry> vectorEntries;
    std::vector<TextureEntry> textureEntries;
    std::vector<std::string> keywordEntries;

private:
    std::string name_;
    // The std::less<> comparator lets find take a std::string_view without building a std::string.
    // Each kind has its own map, so one name can exist as a colour and as a float at once.
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
