#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector.h"

#include <string>

namespace engine {

// A picture cut from a texture: metadata only, loaded from data ("Glyphs/Keyboard/Space") so game
// code can name glyphs and icons. Compared by identity like every asset.
class Sprite : public Asset {
public:
    std::string texture;
    // x, y, width, height in texture pixels.
    Vector4 textureRect;
    Vector2 pivot{0.5f, 0.5f};

    Rect rect() const { return {textureRect.x, textureRect.y, textureRect.z, textureRect.w}; }
    const std::string& name() const { return assetName(); }

    static void Reflect(TypeBuilder<Sprite>& type);
};

}  // namespace engine
