#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

class RectTransform;

// A scroll view: a content rectangle moved inside a viewport (the view's own rectangle when none
// is set). The content hangs from the viewport's top left: a vertical position of 1 shows its top,
// 0 its bottom; a horizontal position of 0 shows its left edge. Content that fits the viewport
// cannot scroll: its positions read 1 (vertical) and 0 (horizontal) and writes leave it in place.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;

    float verticalNormalizedPosition() const;
    // Clamped to 0–1; a value that is not a number is ignored.
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    float contentHeight() const;
    float viewportHeight() const;
    float contentWidth() const;
    float viewportWidth() const;

    static void Reflect(TypeBuilder<ScrollRect>& type);

private:
    RectTransform* View() const;
    // Writes the content's offset for the current positions.
    void Place();

    float vertical_ = 1;
    float horizontal_ = 0;
};

}  // namespace engine
