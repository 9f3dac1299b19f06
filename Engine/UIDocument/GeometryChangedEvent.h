#pragma once

#include "Engine/Math/Rect.h"

namespace engine {

class VisualElement;

// After a layout: the element's laid-out rectangle changed, or its parent's size did.
struct GeometryChangedEvent {
    VisualElement* target = nullptr;
    Rect oldRect;  // NaN before the first layout
    Rect newRect;
};

}  // namespace engine
