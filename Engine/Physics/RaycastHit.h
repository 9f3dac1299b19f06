#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Whether a query sees trigger colliders. Default includes them.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// A query hit. Pointers are valid for the current frame.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace engine
