#pragma once

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"

#include <cstdint>

namespace engine {

// What a Move touched; a bit set.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) { return (set & flag) != CollisionFlags::None; }

// The player's upright capsule, moved only by Move (sweep and slide, no gravity of its own) and by
// transform writes, which teleport it. It is a solid collider for everything else: triggers,
// queries through its object's layer and the layer matrix see it. Disabled, it is out of the world.
// The capsule stays upright whatever the object's rotation; it rests `skinWidth` off surfaces.
class CharacterController : public Collider {
public:
    Vector3 center;           // local offset of the capsule's centre
    float radius = 0.5f;      // metres
    float height = 2.0f;      // full height, caps included; never less than the diameter
    float slopeLimit = 45.0f; // degrees: steeper surfaces are walls
    float stepOffset = 0.3f;  // metres: ledges up to this height are stepped onto
    float skinWidth = 0.08f;  // metres kept between the capsule and what it touches
    static constexpr float ContactOffset = Physics::DefaultContactOffset;

    // Sweeps the capsule by `motion` (world metres), sliding along what it hits, then reports each
    // touched collider to the object's IControllerHitListener components. Does nothing while
    // disabled or inactive.
    CollisionFlags Move(Vector3 motion);

    // Below on the last move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last move's actual displacement divided by the frame's delta time.
    Vector3 velocity() const { return velocity_; }

    ColliderKind kind() const override { return ColliderKind::Character; }
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    bool ContainsPoint(Vector3 point) const override;

    // World centre, radius and full height after the object's scale.
    void WorldCapsule(Vector3& worldCenter, float& worldRadius, float& worldHeight) const;

    static void Reflect(TypeBuilder<CharacterController>& type);

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    bool moving_ = false;  // inside Move, hit callbacks included
};

}  // namespace engine
