/*
 * Scrolls content inside a viewport by turning two normalized positions into the content's
 * anchored offset. Sizes are read from the rectangles at each call, but Place runs only when a
 * position is set, so a later size change does not move the content until the next set.
 */
#include "Engine/UI/ScrollRect.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

float ScrollRect::contentHeight() const {
    const RectTransform* c = content.Get();
    return c ? c->size().y : 0.0f;
}

float ScrollRect::viewportHeight() const {
    const RectTransform* v = View();
    return v ? v->size().y : 0.0f;
}

float ScrollRect::contentWidth() const {
    const RectTransform* c = content.Get();
    return c ? c->size().x : 0.0f;
}

float ScrollRect::viewportWidth() const {
    const RectTransform* v = View();
    return v ? v->size().x : 0.0f;
}

// Content that fits reads as 1 while vertical_ keeps its stored value, which shows again once the
// content outgrows the viewport.
float ScrollRect::verticalNormalizedPosition() const { return contentHeight() > viewportHeight() ? vertical_ : 1.0f; }

float ScrollRect::horizontalNormalizedPosition() const {
    return contentWidth() > viewportWidth() ? horizontal_ : 0.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    // std::clamp would let NaN through to the content's position.
    if (std::isnan(value)) return;
    vertical_ = std::clamp(value, 0.0f, 1.0f);
    Place();
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (std::isnan(value)) return;
    horizontal_ = std::clamp(value, 0.0f, 1.0f);
    Place();
}

void ScrollRect::Place() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float hiddenY = std::max(0.0f, contentHeight() - viewportHeight());
    const float hiddenX = std::max(0.0f, contentWidth() - viewportWidth());
    // Anchored at the top left: scrolling down pushes the content up, scrolling right pushes it left.
    const Vector2 at = c->anchoredPosition();
    // With content 500 high in a viewport of 200, 300 is hidden, so a vertical position of 0.25
    // gives y = 225. An axis that is switched off keeps its current offset.
    c->SetAnchoredPosition({horizontal ? -hiddenX * horizontal_ : at.x, vertical ? hiddenY * (1.0f - vertical_) : at.y});
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content);
    type.Field("viewport", &ScrollRect::viewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
}

}  // namespace engine
