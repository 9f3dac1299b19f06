#pragma once

#include "Engine/Math/Vector.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider toward the receiver
    float separation = 0;
};

// One side's view of a contact pair. Pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    bool otherIsTrigger = false;
    // The receiver's velocity minus the other's, as they met (before the step resolved the contact).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
