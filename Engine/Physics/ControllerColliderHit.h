#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

// One collider touched by a CharacterController::Move. Pointers are valid during the callback only.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the touched collider's body, if any
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;         // out of the touched surface, toward the capsule
    Vector3 moveDirection;  // unit direction of the sweep that touched it (down for the ground)
    float moveLength = 0;   // how far that sweep went before the touch
};

}  // namespace engine
