/*
 * Shows a translated phrase in the language's font and adapts the font size when the geometry
 * changes. The text is resolved at construction and again once a layout's attributes are read,
 * since these may change the phrase or the default. On a geometry change the size relative to the
 * parent is applied first; fitting to the own width follows just for unwrapped text without a
 * relative axis.
 */
#include "Sdk/UI/Documents/AutoTranslateLabel.h"

#include "Sdk/Language/LanguageManager.h"

#include "Engine/UIDocument/ElementFactory.h"

#include <algorithm>
#include <cmath>

namespace Brisel::Sdk {

namespace {
// Rejects NaN, infinities, zero and negatives, so the divisions and font sizes below never work
// with them.
bool Positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

AutoTranslateLabel::AutoTranslateLabel() : engine::TextElement(TypeName) {
    // The handler belongs to the element itself, so it never outlives it.
    RegisterGeometryChanged([this](const engine::GeometryChangedEvent&) { OnGeometryChanged(); });
    UpdateLabel();
}

std::shared_ptr<AutoTranslateLabel> AutoTranslateLabel::CreateForLayout() {
    auto label = std::make_shared<AutoTranslateLabel>();
    label->defaultValue = LayoutDefaultValue;
    // The constructor resolved the text before the default was set, so it has to be done again.
    label->UpdateLabel();
    return label;
}

void AutoTranslateLabel::UpdateLabel() {
    const std::string fallback = defaultValue ? *defaultValue : std::string(NoText);
    // Without a phrase the font is left alone too.
    if (phraseCode.empty()) {
        SetText(fallback);
        return;
    }
    std::optional<std::string> phrase = LanguageManager::GetTranslate(phraseCode);
    SetText(phrase && !phrase->empty() ? *phrase : fallback);
    // No custom font means the present one stays.
    if (auto font = LanguageManager::GetCustomFont()) style().font = font;
}

void AutoTranslateLabel::UpdateTextSize() {
    if (textSizePercent == 0 || !parent()) return;
    const engine::Rect parentRect = parent()->layout();
    const float current = resolvedFontSize();
    switch (textSizeRelativeAxis) {
        // A parent 400 wide at 5 percent gives a font size of 20.
        case RelativeAxisWithNone::Width:
            // A parent without width would make the text vanish: keep the size until it has one.
            if (Positive(parentRect.width)) style().fontSize = parentRect.width / 100.0f * textSizePercent;
            break;
        case RelativeAxisWithNone::Height: {
            const float h = MeasureText().y;
            if (!Positive(parentRect.height) || !Positive(h)) break;
            // Takes text height as proportional to font size. A parent 200 high at 10 percent
            // wants 20; text measuring 24 at size 18 gives 20 / 24 * 18 = 15.
            const float size = parentRect.height * textSizePercent / 100.0f / h * current;
            // The tolerance ends the cycle of new size, new geometry, new size.
            if (std::fabs(size - current) >= 1.0f) style().fontSize = size;
            break;
        }
        case RelativeAxisWithNone::None: break;
    }
}

void AutoTranslateLabel::OnGeometryChanged() {
    const float width = layout().width;
    if (!Positive(width)) return;
    UpdateTextSize();
    if (style().whiteSpace != engine::Style::WhiteSpace::NoWrap || textSizeRelativeAxis != RelativeAxisWithNone::None)
        return;
    const float natural = MeasureText().x;
    if (!Positive(natural)) return;  // no text to fit
    const float current = resolvedFontSize();
    // A width of 150 for text 200 wide at size 20 gives 15. Text that already fits gives the
    // current size or more and is left alone, so a label widened later does not grow back.
    const float fitted = width / natural * current;
    if (fitted < current) style().fontSize = fitted;  // shrinks only
}

void AutoTranslateLabel::OnAttributesRead() { UpdateLabel(); }

void AutoTranslateLabel::Register() {
    // The axis handler casts its number straight to RelativeAxisWithNone, so the order of the
    // names must match the enum's values.
    engine::ElementFactory::Register<AutoTranslateLabel>(TypeName, [] { return CreateForLayout(); })
        .Text("phrase-code", [](AutoTranslateLabel& e, const std::string& v) { e.phraseCode = v; })
        .Text("default-value", [](AutoTranslateLabel& e, const std::string& v) { e.defaultValue = v; })
        .Float("text-size-percent", [](AutoTranslateLabel& e, float v) { e.textSizePercent = v; })
        .Enum("text-size-relative-axis", {"None", "Width", "Height"},
              [](AutoTranslateLabel& e, int v) { e.textSizeRelativeAxis = static_cast<RelativeAxisWithNone>(v); });
}

}  // namespace Brisel::Sdk
