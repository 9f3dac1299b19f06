/*
 * Steers agents along paths on the navigation mesh. An agent simulates its own mesh position and
 * polygon apart from its transform, and the two are reconciled at set points: placement and sync
 * read the transform, and a move writes it back. Setting a destination stores a list of corners,
 * which the per-frame tick then walks with an accelerating and braking speed. Polygon references
 * hold only for one mesh generation, so placement has to come before the polygon is used. A
 * polygon of 0 means off the mesh and stops both searching and ticking.
 */
#include "Engine/Navigation/NavMeshAgent.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Every agent alive, in creation order: the order they move in.
std::vector<NavMeshAgent*>& Live() {
    // Built on first use, so it exists before the first agent registers, whatever the order of
    // static initialisation.
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

// Drops the height so that slopes affect neither the steering direction nor the facing.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Below this the agent counts as arrived (metres beyond the stopping distance).
constexpr float ArriveSlack = 1e-3f;
}  // namespace

NavMeshAgent::NavMeshAgent() { Live().push_back(this); }

NavMeshAgent::~NavMeshAgent() {
    auto& v = Live();
    // The erase keeps the others in creation order, which is their update order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Const because plain getters call it, hence the mutable fields. The placed flag is set even when
// no polygon is near, so an off-mesh agent does not repeat the lookup on each query.
void NavMeshAgent::EnsurePlaced() const {
    if (placed_ && placedGeneration_ == NavMesh::generation()) return;
    placed_ = true;
    placedGeneration_ = NavMesh::generation();
    written_ = transform().position();
    Vector3 p = written_ - Offset();
    Vector3 q;
    uint32_t ref = 0;
    if (NavMesh::Nearest(p, NavMesh::AgentExtents(), q, ref)) {
        position_ = q;
        poly_ = ref;
    } else {
        position_ = p;
        poly_ = 0;
    }
}

void NavMeshAgent::SyncFromTransform() {
    if (!updatePosition) return;
    Vector3 now = transform().position();
    // A squared distance: shifts up to 0.0001 units count as the agent's own write and are
    // ignored.
    if ((now - written_).SqrMagnitude() <= 1e-8f) return;
    written_ = now;
    Vector3 q;
    uint32_t ref = 0;
    if (NavMesh::Nearest(now - Offset(), NavMesh::AgentExtents(), q, ref)) {
        position_ = q;
        poly_ = ref;
        // The old corners start somewhere else now.
        if (hasPath_) {
            NavMeshPath p;
            if (Search(destination_, p)) {
                path_ = p;
                // Corner 0 is where the path starts, so steering begins at corner 1 unless there
                // is only one.
                corner_ = path_.corners.size() > 1 ? 1 : 0;
            }
        }
    } else {
        position_ = now - Offset();
        poly_ = 0;
    }
}

bool NavMeshAgent::Search(Vector3 target, NavMeshPath& path) {
    const uint64_t gen = NavMesh::generation();
    // The comparison is exact, so any movement or new mesh forces a fresh search. Failures are
    // remembered too, so asking again for an unreachable point from a standstill costs nothing
    // more.
    if (last_.valid && last_.generation == gen && ExactlyEqual(last_.from, position_) && ExactlyEqual(last_.to, target)) {
        path = last_.path;
        return last_.ok;
    }
    bool ok = poly_ != 0 && NavMesh::CalculatePath(position_, target, path);
    if (!ok) path.ClearCorners();
    last_ = {true, gen, position_, target, ok, path};
    return ok;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    EnsurePlaced();
    SyncFromTransform();
    if (poly_ == 0) return false;
    // A failed search clears the path it was given, so a local one protects the current path. The
    // current speed is kept, so a moving agent can be redirected without restarting from rest.
    NavMeshPath p;
    if (!Search(target, p)) return false;
    path_ = std::move(p);
    destination_ = target;
    hasPath_ = true;
    corner_ = path_.corners.size() > 1 ? 1 : 0;
    return true;
}

Vector3 NavMeshAgent::destination() const {
    EnsurePlaced();
    return hasPath_ ? destination_ : position_ + Offset();
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    EnsurePlaced();
    SyncFromTransform();
    if (poly_ == 0) {
        path.ClearCorners();
        return false;
    }
    return Search(target, path);
}

bool NavMeshAgent::hasPath() const { return hasPath_; }
NavMeshPathStatus NavMeshAgent::pathStatus() const { return hasPath_ ? path_.status : NavMeshPathStatus::PathInvalid; }
const NavMeshPath& NavMeshAgent::path() const { return path_; }

// Measured from the simulated position to the last corner. With the agent at (0,0,0) heading for
// (3,0,0) and then (3,0,4), the result is 3 + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || path_.corners.empty()) return 0;
    EnsurePlaced();
    size_t i = std::min(corner_, path_.corners.size() - 1);
    float d = Distance(position_, path_.corners[i]);
    for (; i + 1 < path_.corners.size(); ++i) d += Distance(path_.corners[i], path_.corners[i + 1]);
    return d;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    path_.ClearCorners();
    corner_ = 0;
    velocity_ = Vector3();
    desiredVelocity_ = Vector3();
    currentSpeed_ = 0;
}

Vector3 NavMeshAgent::velocity() const { return velocity_; }
Vector3 NavMeshAgent::desiredVelocity() const { return desiredVelocity_; }

Vector3 NavMeshAgent::steeringTarget() const {
    EnsurePlaced();
    if (!hasPath_ || path_.corners.empty()) return position_ + Offset();
    return path_.corners[std::min(corner_, path_.corners.size() - 1)];
}

Vector3 NavMeshAgent::nextPosition() const {
    EnsurePlaced();
    return position_ + Offset();
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    EnsurePlaced();
    Vector3 target = position - Offset();
    Vector3 q;
    uint32_t ref = 0;
    // On the mesh the agent slides from its current polygon and may end short of the target; off
    // the mesh it snaps to the nearest point. If neither works, nothing changes.
    if (poly_ != 0 && NavMesh::MoveAlong(poly_, position_, target, q, ref)) {
        position_ = q;
        poly_ = ref;
    } else if (poly_ == 0 && NavMesh::Nearest(target, NavMesh::AgentExtents(), q, ref)) {
        position_ = q;
        poly_ = ref;
    } else {
        return;
    }
    if (updatePosition) WriteTransform();
}

bool NavMeshAgent::Warp(Vector3 position) {
    EnsurePlaced();
    Vector3 q;
    uint32_t ref = 0;
    if (!NavMesh::Nearest(position - Offset(), NavMesh::AgentExtents(), q, ref)) return false;
    position_ = q;
    poly_ = ref;
    ResetPath();
    // Written even when updatePosition is off.
    WriteTransform();
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    EnsurePlaced();
    return poly_ != 0 && NavMesh::HasMesh();
}

void NavMeshAgent::WriteTransform() {
    transform().SetPosition(position_ + Offset());
    // Read back rather than copied, so rounding in the transform is not mistaken for a move by
    // someone else.
    written_ = transform().position();
}

// The transform may have moved while disabled, so the next use places the agent afresh.
void NavMeshAgent::OnEnable() { placed_ = false; }

void NavMeshAgent::OnDisable() { ResetPath(); }

void NavMeshAgent::Tick(float delta) {
    EnsurePlaced();
    SyncFromTransform();
    velocity_ = Vector3();
    desiredVelocity_ = Vector3();
    // The velocity below divides by delta, so a zero step must leave here.
    if (poly_ == 0 || !NavMesh::HasMesh() || delta <= 0) return;

    if (hasPath_ && !isStopped && !path_.corners.empty()) {
        // Negative inside the stopping distance. With acceleration 8, braking caps the speed at 4
        // with 1 unit left and at 2 with 0.25 left.
        const float toStop = remainingDistance() - stoppingDistance;
        float wanted = std::max(0.0f, speed);
        if (toStop <= ArriveSlack) {
            wanted = 0;
        } else if (autoBraking && acceleration > 0) {
            // The speed from which braking at `acceleration` stops at the stopping distance.
            wanted = std::min(wanted, std::sqrt(2.0f * acceleration * toStop));
        }
        if (acceleration > 0) {
            // At acceleration 8 and a 0.02 s step the speed changes by at most 0.16, and it never
            // passes the wanted value.
            float change = acceleration * delta;
            currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + change) : std::max(wanted, currentSpeed_ - change);
        } else {
            currentSpeed_ = wanted;
        }
        Vector3 steer = Flat(steeringTarget() - position_);
        if (steer.SqrMagnitude() > 1e-12f) desiredVelocity_ = steer.Normalized() * wanted;

        // Walk the corners with this frame's step, never beyond the stopping point.
        float budget = std::min(currentSpeed_ * delta, std::max(0.0f, toStop));
        Vector3 p = position_;
        // Leftover distance carries past a corner: with a budget of 0.5 and a corner 0.2 away, 0.3
        // goes toward the next. The index stops at the last corner, so it stays valid.
        while (budget > 0 && corner_ < path_.corners.size()) {
            Vector3 c = path_.corners[corner_];
            float d = Distance(p, c);
            if (d <= budget) {
                p = c;
                budget -= d;
                if (corner_ + 1 >= path_.corners.size()) break;
                ++corner_;
            } else {
                p = p + (c - p) / d * budget;
                budget = 0;
            }
        }
        Vector3 q;
        uint32_t ref = 0;
        if (NavMesh::MoveAlong(poly_, position_, p, q, ref)) {
            // Taken from the distance really covered, so an agent held back by the mesh edge
            // reports its true speed.
            velocity_ = (q - position_) / delta;
            position_ = q;
            poly_ = ref;
        }
    } else {
        // Stopping is immediate, and the next start accelerates from rest.
        currentSpeed_ = 0;
    }

    // Also runs when standing still, which carries a position snapped by placement or sync to the
    // transform.
    if (updatePosition) WriteTransform();
    Vector3 flat = Flat(velocity_);
    if (updateRotation && flat.SqrMagnitude() > 1e-6f) {
        Quaternion look = Quaternion::LookRotation(flat.Normalized());
        // The turn is limited per step: 120 degrees per second over 0.02 s gives 2.4 degrees.
        transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), look, angularSpeed * delta));
    }
}

void NavMeshAgent::UpdateAll(float delta) {
    // Iterates over a copy because callbacks may create or destroy agents; new ones first move in
    // the next call.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(Live())) {
        // An agent destroyed by an earlier one's callbacks has left the live list.
        if (std::find(Live().begin(), Live().end(), a) == Live().end()) continue;
        if (!a->isActiveAndEnabled() || a->IsPendingDestroy()) continue;
        a->Tick(delta);
    }
}

// Registers the tunable settings only; path, polygon and current speed are runtime state and stay
// out.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed);
    type.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    type.Field("acceleration", &NavMeshAgent::acceleration);
    type.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    type.Field("autoBraking", &NavMeshAgent::autoBraking);
    type.Field("radius", &NavMeshAgent::radius);
    type.Field("height", &NavMeshAgent::height);
    type.Field("baseOffset", &NavMeshAgent::baseOffset);
    type.Field("updatePosition", &NavMeshAgent::updatePosition);
    type.Field("updateRotation", &NavMeshAgent::updateRotation);
    type.Field("isStopped", &NavMeshAgent::isStopped);
}

}  // namespace engine
