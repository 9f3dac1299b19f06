/*
 * Estimates a text's size from its line and code point counts instead of real glyph shapes.
 */
#include "Engine/UIDocument/TextElement.h"

#include <algorithm>

namespace engine {

Vector2 TextElement::MeasureText() const { return MeasureText(text_, resolvedFontSize()); }

Vector2 TextElement::MeasureText(std::string_view text, float fontSize) {
    std::size_t longest = 0, current = 0, lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes are part of the glyph before
            ++current;
        }
    }
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * fontSize * GlyphWidthFactor,
            static_cast<float>(lines) * fontSize * LineHeightFactor};
}

}  // namespace engine
