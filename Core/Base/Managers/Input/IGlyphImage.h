#pragma once

#include <string>

namespace Kestrane::Input {

// What a glyph widget needs of an image: the sprite it shows, by name. The canvas image
// implements it; the device-variant object looks for it on its target object.
class IGlyphImage {
public:
    virtual ~IGlyphImage() = default;
    virtual void SetGlyph(const std::string& sprite) = 0;
    virtual const std::string& Glyph() const = 0;
};

}  // namespace Kestrane::Input
