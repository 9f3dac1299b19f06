// The zombie's senses, path queries and the choice of patrol points and food spots.
#include "Core/Base/NPC/ZombieBehaviourAI.h"

#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Random.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshPath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"

#include <algorithm>
#include <cstdint>

namespace Vorlun::Systems {

namespace {

// Along the path's corners, from `from` to `target`; the straight line when there are none.
float PathLength(engine::Vector3 from, const engine::NavMeshPath& path, engine::Vector3 target) {
    // The leg from the last corner to the target is added at the end, so a path that stops short
    // still counts the gap. From (0, 0, 0) over a corner at (3, 0, 0) to (3, 0, 4) gives 3 + 4 =
    // 7, where the straight line would be 5.
    float length = 0;
    engine::Vector3 previous = from;
    for (const engine::Vector3& corner : path.corners) {
        length += engine::Distance(previous, corner);
        previous = corner;
    }
    return length + engine::Distance(previous, target);
}

constexpr auto WithTriggers = engine::QueryTriggerInteraction::Collide;

}  // namespace

float ZombieBehaviourAI::DistanceOf(engine::Vector3 target) const {
    return engine::Distance(transform().position(), target);
}

bool ZombieBehaviourAI::SeesObject(float distance, engine::Vector3 position) const {
    if (DistanceOf(position) > distance) return false;
    return !engine::Physics::Linecast(npcHead, position, sightMask, WithTriggers).has_value();
}

// Measured about the up axis: the player's root is its capsule's centre, a metre above a zombie's
// feet, so a cone measured in 3D would refuse every strike from the zombie's stopping distance.
bool ZombieBehaviourAI::IsObjectInSights(float FOV, engine::Vector3 position) const {
    // FOV is the full width of the cone, half of it on each side of forward: with 120, a target 60
    // degrees off still counts and one at 61 does not.
    engine::Vector3 direction = position - transform().position();
    engine::Vector3 forward = transform().forward();
    direction.y = 0;
    forward.y = 0;
    return engine::Angle(forward, direction) <= FOV / 2;
}

// More than a query: a threat that is very near and unobstructed but outside the cone makes the
// zombie react through SoundReaction, while the result stays false. headPos serves the range and
// the line of sight, threatPos the angle and the reaction.
bool ZombieBehaviourAI::GetSightsResult(engine::Vector3 threatPos, engine::Vector3 headPos) {
    const bool sees = SeesObject(sensorSettings.sightsDistance, headPos);
    // Without the field of view (a chasing zombie) it sees in every direction.
    if (!enableNPCSights) return sees;
    if (sees && IsObjectInSights(sensorSettings.sightsFOV, threatPos)) return true;
    // veryCloseAttract is set along with the reaction, so while it stays set further calls don't
    // repeat it. A zombie in agony or eating isn't disturbed this way.
    if (SeesObject(sensorSettings.veryCloseRange, headPos) && !veryCloseAttract && !isAgonyOrEating) {
        SoundReaction(threatPos, true);
        veryCloseAttract = true;
    }
    return false;
}

std::vector<engine::Collider*> ZombieBehaviourAI::ThreatsInRadius(float radius) const {
    return engine::Physics::OverlapSphere(transform().position(), radius, threatMask, WithTriggers);
}

engine::GameObject* ZombieBehaviourAI::GetClosestVisibleThreat(const std::vector<engine::Collider*>& colliders) {
    std::vector<engine::GameObject*> visible;
    for (engine::Collider* collider : colliders) {
        if (!collider) continue;
        const engine::Vector3 position = collider->transform().position();
        if (GetSightsResult(position, position)) visible.push_back(&collider->gameObject());
    }
    engine::GameObject* closest = nullptr;
    float closestDistance = 0;  // 0 reads as unset, so the next candidate replaces it
    for (engine::GameObject* candidate : visible) {
        auto* damage = candidate->GetComponent<DamageBehaviour>();
        if (damage && !damage->IsAlive()) continue;
        const float distance = DistanceOf(candidate->transform().position());
        if (closestDistance == 0 || distance < closestDistance) {
            closest = candidate;
            closestDistance = distance;
        }
    }
    return closest;
}

// Three steps in order: reasons to ignore everything, then keeping the present threat, then
// looking for a new one. A threat is thus not swapped for a nearer one until it has been dropped
// or is gone. The result tells whether priorityThreat is set.
bool ZombieBehaviourAI::SearchForThreat() {
    const Player::HealthManager* playerHealthManager = playerHealth.Get();
    if ((playerHealthManager && playerHealthManager->isDead) || behaviourSettings.playerInvisible || ignorePlayer) {
        priorityThreat = nullptr;
        return false;
    }
    engine::GameObject* player = playerObject.Get();

    if (engine::GameObject* threat = priorityThreat.Get()) {
        const engine::Vector3 threatPoint = threat->transform().position();
        const engine::Vector3 headPoint = threat == player ? playerHead : threatPoint;
        // A sighting restarts the count, and unseen time adds up in seconds. With chaseTimeHide at
        // 5, a threat behind a wall is still chased for about five seconds before it is dropped.
        if (GetSightsResult(threatPoint, headPoint)) {
            chaseTime = 0;
        } else if (chaseTime < sensorSettings.chaseTimeHide) {
            chaseTime += engine::Time::deltaTime();
        } else {
            priorityThreat = nullptr;
            return false;
        }
        // The chase memory follows where the threat really is, seen or not.
        lastThreatPosition = threat->transform().position();
        return true;
    }

    if (!behaviourSettings.attackOthers) {
        if (player && GetSightsResult(player->transform().position(), playerHead)) {
            priorityThreat = player;
            return true;
        }
        return false;
    }

    const std::vector<engine::Collider*> threats = ThreatsInRadius(sensorSettings.threatRadius);
    if (threats.empty()) return false;
    // The player comes before nearer targets, provided one of its colliders is in the radius. One
    // sight test settles it, hence the break after its first collider.
    if (player) {
        for (engine::Collider* collider : threats) {
            if (!collider || &collider->gameObject() != player) continue;
            if (GetSightsResult(player->transform().position(), playerHead)) priorityThreat = player;
            break;
        }
    }
    if (!priorityThreat.IsValid()) priorityThreat = GetClosestVisibleThreat(threats);
    return priorityThreat.IsValid();
}

bool ZombieBehaviourAI::PathCompleted() const {
    const engine::NavMeshAgent* navAgent = agent.Get();
    if (!navAgent) return true;
    // Being near is not enough: the agent must also have slowed down and have no path still being
    // worked out. The speed limit applies to the square, so 0.1 admits about 0.32 units per
    // second.
    return navAgent->remainingDistance() <= navAgent->stoppingDistance &&
           navAgent->velocity().SqrMagnitude() <= 0.1f && !navAgent->pathPending();
}

// Takes the turning away from the agent, which would otherwise rotate the zombie at the same time.
// Nothing in this method gives it back.
void ZombieBehaviourAI::RotateTowards(engine::Vector3 target) {
    if (engine::NavMeshAgent* navAgent = agent.Get()) navAgent->updateRotation = false;
    engine::Vector3 direction = (target - transform().position()).Normalized();
    direction.y = 0;
    // Straight above, below or at the zombie there is no heading: keep the current one rather
    // than swinging round to the world's forward.
    if (direction.SqrMagnitude() == 0) return;
    // Each call covers a share of the angle still left, so the turn slows as it nears the target:
    // 0.02 seconds at a rotation speed of 5 is a tenth, or 9 degrees out of 90.
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    transform().SetRotation(engine::Quaternion::SlerpUnclamped(
        transform().rotation(), look, engine::Time::deltaTime() * aiSettings.agentRotationSpeed));
}

bool ZombieBehaviourAI::IsPathPossible(engine::Vector3 destination) {
    engine::NavMeshAgent* navAgent = agent.Get();
    if (!navAgent) return false;
    engine::NavMeshPath path;
    navAgent->CalculatePath(destination, path);
    // A partial path, which ends short of the destination, is refused. NextWaypoint relies on this
    // to leave out points the zombie can't walk right up to.
    return path.status == engine::NavMeshPathStatus::PathComplete;
}

float ZombieBehaviourAI::CalculatePathLength(engine::Vector3 targetPosition) {
    engine::NavMeshPath path;
    if (engine::NavMeshAgent* navAgent = agent.Get()) navAgent->CalculatePath(targetPosition, path);
    return PathLength(transform().position(), path, targetPosition);
}

void ZombieBehaviourAI::SetAgentDestination(std::optional<engine::Vector3> destination, float speed, bool stopAgent,
                                            bool lerpSpeed) {
    engine::NavMeshAgent* navAgent = agent.Get();
    if (navAgent) navAgent->isStopped = stopAgent;
    if (lerpSpeed) {
        targetAgentSpeed = speed;
        isLerpSpeed = true;
    } else {
        if (navAgent) navAgent->speed = speed;
        isLerpSpeed = false;
    }
    if (!navAgent) return;

    // Only a destination the agent accepted is remembered. An empty one, such as NextWaypoint's
    // answer for a group that is too small, or a refused one sends the agent to the last that
    // worked.
    if (destination && navAgent->SetDestination(*destination)) {
        lastCorrectDestination = *destination;
        hasCorrectDestination = true;
    } else if (hasCorrectDestination) {
        // Until some destination has worked there is nothing to fall back to: the agent stays put.
        navAgent->SetDestination(lastCorrectDestination);
    }
}

WaypointGroup* ZombieBehaviourAI::FindClosestWaypoints() const {
    const engine::Scene* scene = gameObject().scene();
    if (!scene) return nullptr;
    std::vector<WaypointsData> groups;
    for (WaypointGroup* group : scene->FindObjectsOfType<WaypointGroup>()) {
        // A group is as near as its nearest live point, measured in a straight line. Points at 12
        // and 5 give 5, which beats a group whose only point is at 8.
        WaypointsData data;
        data.waypointGroup = group;
        for (const engine::Ref<Waypoint>& point : group->Waypoints) {
            const Waypoint* waypoint = point.Get();
            if (!waypoint) continue;
            const float distance = DistanceOf(waypoint->transform().position());
            if (data.closestDistance == 0 || distance < data.closestDistance) data.closestDistance = distance;
        }
        groups.push_back(data);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const WaypointsData& a, const WaypointsData& b) {
        return a.closestDistance < b.closestDistance;
    });
    return groups.empty() ? nullptr : groups.front().waypointGroup.Get();
}

// Compares walking lengths, not straight distances: a spot 4 away behind a wall with a path of 15
// loses to one with 9 of open floor. A partial path is accepted here, and PathLength adds the gap
// that remains.
HungerPoint* ZombieBehaviourAI::FindClosestHungerPoint() {
    engine::NavMeshAgent* navAgent = agent.Get();
    if (!navAgent) return nullptr;
    HungerPoint* closest = nullptr;
    float closestLength = 0;
    for (const engine::Ref<HungerPoint>& spot : hungerPositions) {
        HungerPoint* hungerPoint = spot.Get();
        if (!hungerPoint) continue;
        const engine::Vector3 position = hungerPoint->transform().position();
        engine::NavMeshPath path;
        // A spot no path leads to is out of reach, however close it looks.
        if (!navAgent->CalculatePath(position, path) || path.status == engine::NavMeshPathStatus::PathInvalid)
            continue;
        const float length = PathLength(transform().position(), path, position);
        if (!closest || length < closestLength) {
            closest = hungerPoint;
            closestLength = length;
        }
    }
    return closest;
}

// Three outcomes: nothing when the group has fewer than two live points, the zombie's own position
// when no point can be had just now, which keeps it in place, or the position of a point it has
// claimed.
std::optional<engine::Vector3> ZombieBehaviourAI::NextWaypoint() {
    WaypointGroup* group = waypoints.Get();
    std::size_t listed = 0;
    if (group)
        listed = static_cast<std::size_t>(std::count_if(group->Waypoints.begin(), group->Waypoints.end(),
                                                        [](const engine::Ref<Waypoint>& p) { return p.IsValid(); }));
    if (listed < 2) {
        // The secondary update asks again on every frame the zombie stands: one line is enough.
        if (!waypointErrorLogged) engine::LogError("AI Waypoint", "Could not set next waypoint!");
        waypointErrorLogged = true;
        return std::nullopt;
    }
    waypointErrorLogged = false;

    engine::GameObject* self = &gameObject();
    std::vector<Waypoint*> candidates;
    for (const engine::Ref<Waypoint>& point : group->Waypoints) {
        Waypoint* waypoint = point.Get();
        if (!waypoint) continue;
        if (waypoint->isOccupied && waypoint->occupiedBy.Get() != self) continue;
        if (!IsPathPossible(waypoint->transform().position())) continue;
        candidates.push_back(waypoint);
    }

    Waypoint* current = nextWaypoint.Get();
    Waypoint* picked = nullptr;
    if (behaviourSettings.randomWaypoint) {
        // The present point is taken out so that a random pick moves the zombie on. With nothing
        // left, the return comes before the release and the zombie keeps its claim.
        std::erase(candidates, current);
        if (candidates.empty()) return transform().position();
        ReleaseWaypoint();
        picked = candidates[static_cast<std::size_t>(engine::GlobalRandom().Range(0, static_cast<int>(candidates.size())))];
    } else {
        ReleaseWaypoint();
        if (candidates.empty()) return transform().position();
        // From B in A, B, C the next is C, and from C it wraps to A. When current isn't among the
        // candidates the round starts at the front; when it is the only one, it is picked again.
        auto at = std::find(candidates.begin(), candidates.end(), current);
        picked = (at != candidates.end() && at + 1 != candidates.end()) ? *(at + 1) : candidates.front();
    }

    // Flag and owner are set together, as the filter above reads both and ReleaseWaypoint frees a
    // point only when the owner matches.
    picked->isOccupied = true;
    picked->occupiedBy = self;
    nextWaypoint = picked;
    lastWaypointPos = picked->transform().position();
    return lastWaypointPos;
}

// Only a point this zombie still holds: one it let go may have been taken by another since.
void ZombieBehaviourAI::ReleaseWaypoint() {
    Waypoint* waypoint = nextWaypoint.Get();
    if (!waypoint || waypoint->occupiedBy.Get() != &gameObject()) return;
    waypoint->isOccupied = false;
    waypoint->occupiedBy = nullptr;
}

}  // namespace Vorlun::Systems
