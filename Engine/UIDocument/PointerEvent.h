#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

class VisualElement;

// A pointer press or release on a document element, bubbling from the target to the root.
struct PointerEvent {
    enum class Type { Down, Up };
    Type type = Type::Down;
    Vector2 position;  // panel coordinates, y down
    VisualElement* target = nullptr;         // the element under the pointer
    VisualElement* currentTarget = nullptr;  // the element whose handlers run now

    // The handlers of the current element still run; its ancestors get nothing.
    void StopPropagation() { propagationStopped = true; }
    bool propagationStopped = false;
};

}  // namespace engine
