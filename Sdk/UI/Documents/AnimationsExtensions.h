#pragma once

#include "Sdk/UI/Documents/SideType.h"

#include "Engine/Tween/ValueTween.h"

#include <memory>

namespace engine {
class VisualElement;
}

namespace Brisel::Sdk {

// Tweens of a document element's look, each from a start to an end value over seconds, under the
// tweening library's defaults; the caller may still set easing, delays or completion. Each tween
// ends silently with the element's tree.
class AnimationsExtensions {
public:
    // The alpha of the text colour, the background image's tint or the background colour; the other
    // channels are those resolved when the tween is made.
    static std::shared_ptr<engine::FloatTween> DoTextTransparent(engine::VisualElement& element, float from, float to,
                                                                 float duration);
    static std::shared_ptr<engine::FloatTween> DoImageTintTransparent(engine::VisualElement& element, float from,
                                                                      float to, float duration);
    static std::shared_ptr<engine::FloatTween> DoBackgroundColorTransparent(engine::VisualElement& element, float from,
                                                                            float to, float duration);
    // Degrees.
    static std::shared_ptr<engine::FloatTween> DoRotate(engine::VisualElement& element, float fromDeg, float toDeg,
                                                        float duration);
    // The same value in x and y.
    static std::shared_ptr<engine::FloatTween> DoScale(engine::VisualElement& element, float from, float to,
                                                       float duration);
    // Percent of the parent; for both sides, width first.
    static std::shared_ptr<engine::FloatTween> DoResizeInPercent(engine::VisualElement& element, float from, float to,
                                                                 float duration, SideType side);
};

}  // namespace Brisel::Sdk
