#include "Engine/Physics/CharacterController.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Geometry.h"
#include "Engine/Physics/IControllerHitListener.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr int MaxSlideIterations = 4;
constexpr int MaxRecoveryIterations = 4;
constexpr float MinimumMove = 1e-5f;
// A contact met on the way down with a normal within this of horizontal is a side.
constexpr float SideBand = 0.05f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Touch {
    Ref<Collider> collider;
    Vector3 point, normal, direction;
    float length = 0;
};

// One attempt at a move from a start centre: up (the rise and the step lift), across with
// slides, then down (the lift and the fall, or a touch of the ground when not rising).
class Sweeper {
public:
    Sweeper(const Collider& self, float radius, float height, float skin, float cosLimit)
        : self_(self), radius_(radius), height_(height), skin_(skin), cosLimit_(cosLimit) {}

    Vector3 center;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Touch> touches;
    bool steepLanding = false;
    bool blocked = false;  // the sideways motion hit something
    float landingY = -std::numeric_limits<float>::infinity();  // the first support found on the way down

    void Run(Vector3 start, Vector3 motion, float lift) {
        center = start;
        Vector3 across{motion.x, 0, motion.z};
        float rise = std::max(motion.y, 0.0f);
        float liftDone = Up(rise, lift);
        Across(across);
        float drop = liftDone + std::max(-motion.y, 0.0f);
        if (drop > 0 || motion.y <= 0) Down(drop);
    }

private:
    struct Contact {
        PhysicsWorld::CapsuleSweepHit hit;
        float travel = 0;  // how far to go along the cast and keep the skin
        float free = 0;    // the room beyond the skin, before clamping to the cast's length
    };

    // Casts a little beyond `length`, so that a surface already inside the skin is seen.
    std::optional<Contact> Cast(Vector3 dir, float length) {
        float reach = length + 4 * skin_ + CharacterController::ContactOffset;
        auto hit = PhysicsWorld::Get().SweepCapsule(self_, radius_, height_, center, center + dir * reach);
        if (!hit) return std::nullopt;
        // Backing off skin / facing along the cast leaves the skin along the normal; a grazing
        // contact is capped so the capsule stops short and slides instead.
        float facing = std::max(-Dot(dir, hit->normal), 0.25f);
        float free = hit->distance - skin_ / facing;
        if (free > length + CharacterController::ContactOffset) return std::nullopt;
        return Contact{*hit, std::clamp(free, 0.0f, length), free};
    }

    // The flag comes from the pass: what stops the rise is above, what the sideways motion meets
    // is a side unless it is ground to walk up, what the way down meets is below.
    void Record(const PhysicsWorld::CapsuleSweepHit& hit, Vector3 dir, float travelled, CollisionFlags f) {
        flags |= f;
        for (const Touch& t : touches)
            if (t.collider.Get() == hit.collider) return;
        touches.push_back({Ref<Collider>(hit.collider), hit.point, hit.normal, dir, travelled});
    }

    bool Walkable(Vector3 n) const { return n.y >= cosLimit_; }

    // Returns how much of the lift was made; the ceiling only counts as touched when it stops
    // the rise the caller asked for.
    float Up(float rise, float lift) {
        float total = rise + lift;
        if (total <= MinimumMove) return 0;
        Vector3 dir = Vector3::Up();
        float moved = total;
        if (auto c = Cast(dir, total)) {
            moved = c->travel;
            if (rise > 0 && c->free < rise + CharacterController::ContactOffset)
                Record(c->hit, dir, moved, CollisionFlags::Above);
        }
        center.y += moved;
        return std::max(0.0f, moved - rise);
    }

    void Across(Vector3 motion) {
        Vector3 first = motion.Normalized();
        Vector3 remaining = motion;
        for (int i = 0; i < MaxSlideIterations; ++i) {
            float length = remaining.Magnitude();
            if (length <= MinimumMove) return;
            Vector3 dir = remaining / length;
            auto c = Cast(dir, length);
            if (!c) {
                center += remaining;
                return;
            }
            const auto& hit = c->hit;
            center += dir * c->travel;
            blocked = true;
            remaining = dir * (length - c->travel);
            // Only a real walkable face is slid up; an edge's rounded contact would lift the
            // capsule over ledges higher than the step offset, and steep faces are walls.
            bool slope = Walkable(hit.normal) && Walkable(hit.surfaceNormal) && Dot(hit.normal, hit.surfaceNormal) > 0.995f;
            Record(hit, dir, c->travel, slope ? CollisionFlags::Below : CollisionFlags::Sides);
            Vector3 n = hit.normal;
            if (!slope) {
                n = Vector3{n.x, 0, n.z};
                if (n.Magnitude() < 0.05f) return;
                n = n.Normalized();
            }
            remaining -= n * Dot(remaining, n);
            // Turning back means a corner: stop rather than jitter in it.
            if (Dot(remaining, first) <= 0) return;
        }
    }

    // Also run with nothing to drop: standing on something within the contact offset touches it.
    void Down(float drop) {
        Vector3 remaining = Vector3::Down() * drop;
        Vector3 dir = Vector3::Down();
        for (int i = 0; i < MaxSlideIterations; ++i) {
            float length = remaining.Magnitude();
            if (i > 0 && length <= MinimumMove) return;
            if (length > MinimumMove) dir = remaining / length;
            auto c = Cast(dir, length);
            if (!c) {
                center += remaining;
                return;
            }
            const auto& hit = c->hit;
            center += dir * c->travel;
            Record(hit, dir, c->travel, hit.normal.y > SideBand ? CollisionFlags::Below : CollisionFlags::Sides);
            bool walkable = Walkable(hit.surfaceNormal);
            if (i == 0) {
                landingY = hit.point.y;
                steepLanding = !walkable;
            }
            // Walkable ground holds the capsule; steeper faces let the fall go on along them.
            if (walkable) return;
            remaining = dir * (length - c->travel);
            remaining -= hit.normal * Dot(remaining, hit.normal);
        }
    }

    const Collider& self_;
    float radius_, height_, skin_, cosLimit_;
};

}  // namespace

void CharacterController::WorldCapsule(Vector3& worldCenter, float& worldRadius, float& worldHeight) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    worldRadius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    worldHeight = std::max(std::fabs(height) * std::fabs(s.y), 2 * worldRadius);
    worldCenter = t.TransformPoint(center);
}

namespace {
// The upright capsule's core segment in world space.
CapsuleShape SegmentOf(const CharacterController& c) {
    CapsuleShape capsule;
    Vector3 center;
    float h;
    c.WorldCapsule(center, capsule.radius, h);
    const Vector3 half{0, h * 0.5f - capsule.radius, 0};
    capsule.a = center - half;
    capsule.b = center + half;
    return capsule;
}
}  // namespace

Bounds CharacterController::bounds() const { return CapsuleBounds(SegmentOf(*this)); }

Vector3 CharacterController::ClosestPoint(Vector3 point) const { return CapsuleClosestPoint(SegmentOf(*this), point); }

bool CharacterController::ContainsPoint(Vector3 point) const { return CapsuleContainsPoint(SegmentOf(*this), point); }

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled() || IsPendingDestroy()) return CollisionFlags::None;
    if (moving_) {
        LogError("CharacterController", "Move on \"" + gameObject().Path() +
                                            "\" called from its own hit report; ignored");
        return CollisionFlags::None;
    }
    if (!Finite(motion)) {
        LogError("CharacterController", "Move on \"" + gameObject().Path() + "\" with a motion that is not finite; not moved");
        motion = Vector3::Zero();
    }
    Vector3 start;
    float r, h;
    WorldCapsule(start, r, h);
    // The skin must leave the capsule a core to sweep.
    float skin = std::clamp(skinWidth, 0.0f, r * 0.5f);
    float limit = std::clamp(slopeLimit, 0.0f, 90.0f);
    float cosLimit = std::cos(limit * std::numbers::pi_v<float> / 180.0f);

    PhysicsWorld& world = PhysicsWorld::Get();
    // Out of whatever overlaps it first: a body moved into it, a teleport or a grown capsule.
    Vector3 from = start;
    for (int i = 0; i < MaxRecoveryIterations; ++i) {
        auto overlap = world.DeepestCapsuleOverlap(*this, r, h, from);
        if (!overlap || overlap->depth < 1e-4f) break;
        from += overlap->normal * (overlap->depth + 1e-3f);
    }

    // Resting `skin` above the ground, a lift of stepOffset − skin clears ledges up to stepOffset.
    Vector3 across{motion.x, 0, motion.z};
    float lift = std::max(std::max(stepOffset, 0.0f) - skin, 0.0f);
    bool stepping = isGrounded() && lift > 0 && across.Magnitude() > MinimumMove;
    Sweeper stepped(*this, r, h, skin, cosLimit);
    stepped.Run(from, motion, stepping ? lift : 0);
    Sweeper flat(*this, r, h, skin, cosLimit);
    const Sweeper* result = &stepped;
    if (stepping) {
        // A step that lands on a face too steep to stand on was a slope, not a step, and one
        // that rests on an edge higher than the offset above the ground was too high.
        float ground = from.y - h * 0.5f - skin;
        bool refused = stepped.steepLanding || stepped.landingY > ground + stepOffset + 1e-3f;
        if (refused || stepped.blocked) {
            flat.Run(from, motion, 0);
            // Under a low ceiling the lifted capsule is stopped where the flat one walks on.
            auto progress = [&](const Sweeper& s) { return Vector3{s.center.x - from.x, 0, s.center.z - from.z}.Magnitude(); };
            if (refused || progress(flat) > progress(stepped) + 1e-4f) result = &flat;
        }
    }
    const Sweeper& sweep = *result;

    Vector3 moved = sweep.center - start;
    transform().SetPosition(transform().position() + moved);
    flags_ = sweep.flags;
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? moved / dt : Vector3::Zero();

    // Reports go out after the state is set, so a listener reads this move's flags.
    moving_ = true;
    std::vector<Ref<Component>> listeners;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<IControllerHitListener*>(c.get())) listeners.emplace_back(c.get());
    for (const Touch& t : sweep.touches) {
        Collider* other = t.collider.Get();
        if (!other) continue;
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = other;
        hit.rigidbody = other->attachedRigidbody();
        hit.gameObject = &other->gameObject();
        hit.point = t.point;
        hit.normal = t.normal;
        hit.moveDirection = t.direction;
        hit.moveLength = t.length;
        for (const auto& l : listeners) {
            Component* c = l.Get();
            if (!c || c->IsPendingDestroy() || !t.collider.Get()) continue;
            auto* listener = dynamic_cast<IControllerHitListener*>(c);
            Runtime::Get().SafeCall(*c, "OnControllerColliderHit", [&] { listener->OnControllerColliderHit(hit); });
        }
    }
    moving_ = false;
    return flags_;
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
    type.Base<Collider>();
    type.Field("center", &CharacterController::center);
    type.Field("radius", &CharacterController::radius);
    type.Field("height", &CharacterController::height);
    type.Field("slopeLimit", &CharacterController::slopeLimit).Range(0.0f, 90.0f);
    type.Field("stepOffset", &CharacterController::stepOffset);
    type.Field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace engine
