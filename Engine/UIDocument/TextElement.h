#pragma once

#include "Engine/UIDocument/VisualElement.h"

#include <string>
#include <string_view>

namespace engine {

// A document element that shows a text: labels and buttons. Its natural size comes from a
// deterministic measure, so shrink-to-fit and relative font sizes work headless.
class TextElement : public VisualElement {
public:
    // Headless glyph metrics, as a fraction of the font size.
    static constexpr float GlyphWidthFactor = 0.5f;
    static constexpr float LineHeightFactor = 1.2f;

    TextElement() : VisualElement("TextElement") {}
    explicit TextElement(std::string kind) : VisualElement(std::move(kind)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The text's size at its resolved font size, without width or height limits.
    Vector2 MeasureText() const;
    // Width: code points of the longest line × size × GlyphWidthFactor; height: lines × size ×
    // LineHeightFactor (an empty text is one line).
    static Vector2 MeasureText(std::string_view text, float fontSize);

private:
    std::string text_;
};

}  // namespace engine
