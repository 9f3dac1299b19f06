#pragma once

#include "Engine/Core/Observations.h"
#include "Engine/UI/Graphic.h"

#include <string>
#include <string_view>

namespace engine {

// A text on the canvas. With `richText` the shown text drops the style tags (<b>, <color=...>...);
// with `autoSize` the shown font size is the largest in [fontSizeMin, fontSizeMax] at which a
// deterministic measure (glyph width 0.5 × size, line height 1.2 × size, no wrapping) fits the
// rectangle.
//
// A text the game sets is a line a player reads: it is reported once ("object name: text", as
// `observeAs`) at the end of the first frame in which it is visible, so a text set while its panel
// is hidden is reported when the panel shows, and one set and hidden in the same frame never is.
// Setting the same text again reports it again only if it was hidden since. Authored texts that
// code never sets (titles, captions) report nothing.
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
    // The kind of line the text reports as (stored as an int in data).
    ObservationKind observeAs = ObservationKind::Hud;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    std::string shownText() const;
    float shownFontSize() const;

    static std::string StripRichTextTags(std::string_view text);
    // Reports the set texts that are visible now (the UI's after-frame hook).
    static void ReportShownLines();

    void OnDisable() override;

    static void Reflect(TypeBuilder<Text>& type);

private:
    std::string text_;
    bool lineWaiting_ = false;       // set by code since the last report
    std::string reported_;           // the shown text last reported
    bool shownSinceReport_ = false;  // ... and it has stayed on screen since
};

}  // namespace engine
