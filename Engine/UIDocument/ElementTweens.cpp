/*
 * Builds float tweens that write one style value of a document element at each step. Style makes
 * the tween and ties it to the element through a weak reference. The other methods call it with a
 * lambda that stores the value in a single style field, so the lifetime handling stays in one
 * place.
 */
#include "Engine/UIDocument/ElementTweens.h"

#include "Engine/Tween/Tweens.h"
#include "Engine/UIDocument/VisualElement.h"

namespace engine {

std::shared_ptr<FloatTween> ElementTweens::Style(VisualElement& element, float from, float to, float duration,
                                                 std::function<void(VisualElement&, float)> apply) {
    // The element must already be held by a shared_ptr: otherwise this reference is empty, the
    // lock below fails and apply is never called.
    std::weak_ptr<VisualElement> weak = element.weak_from_this();
    auto t = Tweens::To(from, to, duration, [weak, apply = std::move(apply)](float v) {
        if (auto e = weak.lock()) apply(*e, v);
    });
    t->SetLink(weak);
    return t;
}

std::shared_ptr<FloatTween> ElementTweens::Opacity(VisualElement& element, float from, float to, float duration) {
    return Style(element, from, to, duration, [](VisualElement& e, float v) { e.style().opacity = v; });
}

std::shared_ptr<FloatTween> ElementTweens::Scale(VisualElement& element, float from, float to, float duration) {
    return Style(element, from, to, duration, [](VisualElement& e, float v) { e.style().scale = {v, v}; });
}

std::shared_ptr<FloatTween> ElementTweens::Rotation(VisualElement& element, float fromDegrees, float toDegrees,
                                                    float duration) {
    return Style(element, fromDegrees, toDegrees, duration, [](VisualElement& e, float v) { e.style().rotation = v; });
}

}  // namespace engine
