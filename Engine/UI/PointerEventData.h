#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector.h"

namespace engine {

class GameObject;

// Stored in data as an int: only append.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// What a UI event handler is told. Valid only during the call; copy what you keep.
struct BaseEventData {
    GameObject* selectedObject = nullptr;
    bool used = false;
    void Use() { used = true; }
};

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

struct PointerEventData : BaseEventData {
    // Stored in data as an int: only append.
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    // -1 is the mouse; touches count from 0.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    GameObject* pointerCurrentRaycast = nullptr;  // topmost hit under the pointer now
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

}  // namespace engine
