#pragma once

#include "Engine/UI/Graphic.h"

#include <string>
#include <string_view>

namespace engine {

// A text on the canvas. With `richText` the shown text drops the style tags (<b>, <color=...>...);
// with `autoSize` the shown font size is the largest in [fontSizeMin, fontSizeMax] at which a
// deterministic measure (glyph width 0.5 × size, line height 1.2 × size, no wrapping) fits the
// rectangle.
class Text : public Graphic {
public:
    // Stored in data as an int: only append.
    enum class Alignment {
        UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
        MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
        LowerLeft = 6, LowerCenter = 7, LowerRight = 8
    };

    float fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    bool richText = false;
    bool autoSize = false;
    float fontSizeMin = 10;
    float fontSizeMax = 72;

    const std::string& text() const { return text_; }
    // A changed text on an active object is reported as a HUD observation.
    void SetText(std::string text);
    std::string shownText() const;
    float shownFontSize() const;

    static std::string StripRichTextTags(std::string_view text);

    static void Reflect(TypeBuilder<Text>& type);

private:
    std::string text_;
};

}  // namespace engine
