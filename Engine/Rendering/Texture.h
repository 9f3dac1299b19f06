#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

// An image as far as a headless build needs it: size and kind. Nothing is decoded.
class Texture : public Asset {
public:
    // Stored in data as an int: only append.
    enum class Kind { Texture2D = 0, RenderTexture = 1, Other = 2 };

    int width = 0;
    int height = 0;
    Kind kind = Kind::Texture2D;

    static std::shared_ptr<Texture> Create(std::string name, int width, int height, Kind kind = Kind::Texture2D);
    // The asset's name, or the one given at creation.
    const std::string& name() const { return name_.empty() ? assetName() : name_; }
    bool Is2D() const { return kind == Kind::Texture2D; }
    void SetName(std::string name) { name_ = std::move(name); }

    static void Reflect(TypeBuilder<Texture>& type) {
        type.Field("width", &Texture::width);
        type.Field("height", &Texture::height);
        type.Field("kind", &Texture::kind);
    }

private:
    std::string name_;
};

}  // namespace engine
