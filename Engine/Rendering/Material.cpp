/*
 * Stores shader values by name in one map per kind, plus a set of enabled keywords. OnLoaded
 * copies the authored entry lists into these containers, and the setters and getters then work on
 * the containers alone, so the lists do not follow later changes. Getters return a fallback for a
 * name that is not set and do not add it.
 */
#include "Engine/Rendering/Material.h"

#include "Engine/Core/Log.h"

namespace engine {

namespace {
template <typename Map, typename V>
void Put(Map& map, std::string_view name, V value) {
    // Looks up by view and builds a key string only for a new name, so overwriting needs no
    // temporary string.
    if (auto it = map.find(name); it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}
}  // namespace

// Copies the current values but not the entry lists, which start from their defaults in the copy.
// Textures are shared pointers, so both materials refer to the same texture objects, while later
// changes to colours or numbers stay separate. A source named "Rock" gives "Rock (Instance)". A
// value member added to the class must be listed here too, or copies lose it.
Material::Material(const Material& other)
    : Asset(other),
      shaderName(other.shaderName),
      name_(other.name() + " (Instance)"),
      colors_(other.colors_),
      floats_(other.floats_),
      ints_(other.ints_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      keywords_(other.keywords_) {}

std::shared_ptr<Material> Material::Create(std::string name, std::string shader) {
    auto m = std::make_shared<Material>();
    m->name_ = std::move(name);
    m->shaderName = std::move(shader);
    return m;
}

void Material::OnLoaded() {
    // The maps are not cleared first: values already set under other names stay, and of two
    // entries with one name the later wins.
    for (const auto& e : colorEntries) Put(colors_, e.name, e.value);
    for (const auto& e : floatEntries) Put(floats_, e.name, e.value);
    for (const auto& e : intEntries) Put(ints_, e.name, e.value);
    for (const auto& e : vectorEntries) Put(vectors_, e.name, e.value);
    for (const auto& e : textureEntries) Put(textures_, e.name, TextureSlot{e.texture, e.offset, e.scale});
    for (const auto& k : keywordEntries) keywords_.insert(k);
}

bool Material::HasProperty(std::string_view name) const {
    // Keywords do not count, but a texture slot created only by an offset or scale does, even with
    // no texture in it.
    return colors_.contains(name) || floats_.contains(name) || ints_.contains(name) || vectors_.contains(name) ||
           textures_.contains(name);
}

void Material::SetColor(std::string_view name, Color value) { Put(colors_, name, value); }
Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetFloat(std::string_view name, float value) { Put(floats_, name, value); }
float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    // A missing name and a stored 0 look alike here. HasProperty searches every kind, so it can be
    // true for a name that only has a colour.
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetInt(std::string_view name, int value) { Put(ints_, name, value); }
int Material::GetInt(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Material::SetVector(std::string_view name, Vector4 value) { Put(vectors_, name, value); }
Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4::Zero() : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Only the texture changes, so an offset and scale set earlier survive; Put would replace the
    // whole slot.
    if (auto it = textures_.find(name); it != textures_.end()) {
        it->second.texture = std::move(texture);
    } else {
        textures_.emplace(std::string(name), TextureSlot{std::move(texture), {}, Vector2::One()});
    }
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        it->second.offset = offset;
    } else {
        // The slot is made without a texture so that the offset can come first; GetTexture returns
        // null until SetTexture fills it.
        textures_.emplace(std::string(name), TextureSlot{nullptr, offset, Vector2::One()});
    }
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2::Zero() : it->second.offset;
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        it->second.scale = scale;
    } else {
        textures_.emplace(std::string(name), TextureSlot{nullptr, {}, scale});
    }
}
Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    // The same scale that a new slot gets from SetTexture or SetTextureOffset.
    return it == textures_.end() ? Vector2::One() : it->second.scale;
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
void Material::DisableKeyword(std::string_view keyword) {
    // An unknown keyword is ignored, and erasing by iterator avoids building a string for the
    // lookup.
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

}  // namespace engine
