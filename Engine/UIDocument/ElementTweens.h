#pragma once

#include "Engine/Tween/ValueTween.h"

#include <functional>
#include <memory>

namespace engine {

class VisualElement;

// Tweens of document element styles. Each is linked to the element: once its tree is dropped (the
// document destroyed, the element removed and released) the tween ends without callbacks.
class ElementTweens {
public:
    // Any style value: `apply` gets the element and the value each step.
    static std::shared_ptr<FloatTween> Style(VisualElement& element, float from, float to, float duration,
                                             std::function<void(VisualElement&, float)> apply);
    static std::shared_ptr<FloatTween> Opacity(VisualElement& element, float from, float to, float duration);
    // The same value in x and y.
    static std::shared_ptr<FloatTween> Scale(VisualElement& element, float from, float to, float duration);
    static std::shared_ptr<FloatTween> Rotation(VisualElement& element, float fromDegrees, float toDegrees, float duration);
};

}  // namespace engine
