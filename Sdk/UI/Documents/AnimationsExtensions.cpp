/*
 * Builds tweens for a document element by giving ElementTweens a start, an end, a duration and,
 * for style values, a setter that receives the current value. The fades capture a resolved colour
 * once and write it back with a new alpha at each step, while resizing writes percent lengths to
 * the chosen sides. Nothing is stored here; the caller gets the tween back.
 */
#include "Sdk/UI/Documents/AnimationsExtensions.h"

#include "Engine/UIDocument/ElementTweens.h"
#include "Engine/UIDocument/VisualElement.h"

namespace Brisel::Sdk {

namespace {
engine::Color WithAlpha(engine::Color c, float alpha) {
    // Replaces the alpha and does not multiply it: a colour with alpha 0.5 and a value of 1
    // becomes fully opaque. `c` is a copy, so the captured base stays unchanged between steps.
    c.a = alpha;
    return c;
}
}  // namespace

std::shared_ptr<engine::FloatTween> AnimationsExtensions::DoTextTransparent(engine::VisualElement& element, float from,
                                                                            float to, float duration) {
    // Read once here, since the steps overwrite this same colour. A text colour set by other code
    // during the tween is lost at the next step. The lambda holds a copy because it runs after
    // this call has returned.
    const engine::Color base = element.resolvedColor();
    return engine::ElementTweens::Style(element, from, to, duration,
                                        [base](engine::VisualElement& e, float v) { e.style().color = WithAlpha(base, v); });
}

std::shared_ptr<engine::FloatTween> AnimationsExtensions::DoImageTintTransparent(engine::VisualElement& element,
                                                                                 float from, float to, float duration) {
    // The tint applies to the background image; the background colour has its own fade and keeps
    // its alpha here.
    const engine::Color base = element.resolvedBackgroundImageTint();
    return engine::ElementTweens::Style(element, from, to, duration, [base](engine::VisualElement& e, float v) {
        e.style().backgroundImageTint = WithAlpha(base, v);
    });
}

std::shared_ptr<engine::FloatTween> AnimationsExtensions::DoBackgroundColorTransparent(engine::VisualElement& element,
                                                                                       float from, float to,
                                                                                       float duration) {
    // Text and image tint keep their alpha, so fading those as well takes the other two tweens.
    const engine::Color base = element.resolvedBackgroundColor();
    return engine::ElementTweens::Style(element, from, to, duration, [base](engine::VisualElement& e, float v) {
        e.style().backgroundColor = WithAlpha(base, v);
    });
}

std::shared_ptr<engine::FloatTween> AnimationsExtensions::DoRotate(engine::VisualElement& element, float fromDeg,
                                                                   float toDeg, float duration) {
    return engine::ElementTweens::Rotation(element, fromDeg, toDeg, duration);
}

std::shared_ptr<engine::FloatTween> AnimationsExtensions::DoScale(engine::VisualElement& element, float from, float to,
                                                                  float duration) {
    return engine::ElementTweens::Scale(element, from, to, duration);
}

std::shared_ptr<engine::FloatTween> AnimationsExtensions::DoResizeInPercent(engine::VisualElement& element, float from,
                                                                            float to, float duration, SideType side) {
    // HeightAndWidth passes both tests, so a value of 50 sets width and height to 50 percent. With
    // a single side the other length is not written and keeps its style.
    return engine::ElementTweens::Style(element, from, to, duration, [side](engine::VisualElement& e, float v) {
        if (side == SideType::Width || side == SideType::HeightAndWidth) e.style().width = engine::Length::Percent(v);
        if (side == SideType::Height || side == SideType::HeightAndWidth) e.style().height = engine::Length::Percent(v);
    });
}

}  // namespace Brisel::Sdk
