/*
 * Turns stored strings into the text a player sees and queues lines set by code for reporting.
 * SetText puts a text on one shared waiting list; ReportShownLines later takes the whole list,
 * drops dying texts, keeps hidden ones for another try and passes the rest to Observe. Tag
 * stripping feeds both the reported line and the auto-size measure, so both work on the shown
 * characters.
 */
#include "Engine/UI/Text.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {
constexpr float GlyphWidthPerSize = 0.5f;
constexpr float LineHeightPerSize = 1.2f;

// Texts set by code whose line waits for them to be visible; handles, since a text may die first.
std::vector<Ref<Text>>& WaitingLines() {
    static std::vector<Ref<Text>> list;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterResetHook([] { list.clear(); });
    }
    return list;
}

// A child of an object destroyed this frame is marked only at the end of the frame.
bool Doomed(const GameObject& object) {
    // Starts at the object itself and climbs to the root, so one pending ancestor at any depth is
    // enough.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->IsPendingDestroy()) return true;
    return false;
}

bool IsStyleTag(std::string_view name) {
    static constexpr std::array<std::string_view, 16> Names = {
        "b", "i", "u", "s", "color", "size", "alpha", "mark", "sup", "sub", "font", "align", "cspace", "voffset", "material", "style"};
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}
}  // namespace

void Text::SetText(std::string text) {
    text_ = std::move(text);
    // One entry per text, however often it is set: the entry reads the text at report time, so the
    // last set wins.
    if (lineWaiting_) return;
    lineWaiting_ = true;
    WaitingLines().emplace_back(this);
}

void Text::OnDisable() {
    // Forgets that the line was on screen, so the same text set again after a hide is news.
    shownSinceReport_ = false;
    Graphic::OnDisable();
}

void Text::ReportShownLines() {
    std::vector<Ref<Text>>& waiting = WaitingLines();
    if (waiting.empty()) return;
    // Taken out first: a listener may set texts, which then wait for the next frame.
    std::vector<Ref<Text>> batch;
    batch.swap(waiting);
    std::vector<Ref<Text>> hidden;
    for (const Ref<Text>& ref : batch) {
        Text* t = ref.Get();
        if (!t) continue;
        if (t->IsPendingDestroy() || Doomed(t->gameObject())) {
            t->lineWaiting_ = false;
            continue;
        }
        // A hidden text keeps lineWaiting_ set because its handle goes back on the list; a SetText
        // meanwhile adds no second entry.
        if (!t->gameObject().activeInHierarchy() || !t->enabled()) {
            hidden.push_back(ref);
            continue;
        }
        // Cleared before Observe, so a listener that sets this same text queues it anew.
        t->lineWaiting_ = false;
        std::string shown = t->shownText();
        // Only what the frame ends with counts; the line on screen since the last report is no news.
        if (t->shownSinceReport_ && shown == t->reported_) continue;
        t->reported_ = shown;
        // An empty line reports nothing but ends the run: "A", then "", then "A" in successive
        // frames reports "A" twice.
        t->shownSinceReport_ = !shown.empty();
        if (!shown.empty()) Observe(t->observeAs, t->gameObject().name() + ": " + shown);
    }
    // Older waiting texts go ahead of those that listeners queued during the loop.
    waiting.insert(waiting.begin(), hidden.begin(), hidden.end());
}

// Known tags vanish and everything else is copied: "<color=red>Hi</color> <3" gives "Hi <3", since
// the last '<' has no '>' after it.
std::string Text::StripRichTextTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view inner = text.substr(i + 1, close - i - 1);
                if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
                std::string_view name = inner.substr(0, inner.find_first_of("= "));
                if (IsStyleTag(name)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copies just the '<' of an unknown tag, so scanning resumes right behind it: "<<b>" gives
        // "<".
        out += text[i++];
    }
    return out;
}

std::string Text::shownText() const { return richText ? StripRichTextTags(text_) : text_; }

// Takes the smaller of the width and height limits, rounded down. "Hello\nHi" in 100 × 30 has 5
// glyphs and 2 lines: 100 / 2.5 = 40 and 30 / 2.4 = 12.5, so 12.
float Text::shownFontSize() const {
    if (!autoSize) return fontSize;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return fontSizeMax;
    std::string shown = shownText();
    size_t lines = 1, longest = 0, current = 0;
    for (char c : shown) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    Vector2 size = rt->size();
    float best = fontSizeMax;
    // Without glyphs there is no width limit, and the guard avoids a division by zero.
    if (longest > 0) best = std::min(best, size.x / (GlyphWidthPerSize * static_cast<float>(longest)));
    best = std::min(best, size.y / (LineHeightPerSize * static_cast<float>(lines)));
    best = std::floor(best);
    // The minimum is applied last, so it wins even where the text then overflows the rectangle.
    return std::max(fontSizeMin, best);
}

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Base<Graphic>();
    // Bound to the member itself, not to SetText, so text filled in from data does not join the
    // waiting list.
    type.Field("text", &Text::text_);
    type.Field("fontSize", &Text::fontSize).Range(1, 1000);
    type.Field("alignment", &Text::alignment);
    type.Field("richText", &Text::richText);
    type.Field("autoSize", &Text::autoSize);
    type.Field("fontSizeMin", &Text::fontSizeMin).Range(1, 1000);
    type.Field("fontSizeMax", &Text::fontSizeMax).Range(1, 1000);
    type.Field("observeAs", &Text::observeAs);
}

}  // namespace engine
