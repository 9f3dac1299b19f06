// The zombie's senses, path queries and the choice of patrol points and food spots.
#include "Core/Base/NPC/ZombieBehaviourAI.h"

#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"

#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

// Placeholder bodies: the senses land with their owner.
float ZombieBehaviourAI::DistanceOf(engine::Vector3 target) const {
    return engine::Distance(transform().position(), target);
}
bool ZombieBehaviourAI::SeesObject(float, engine::Vector3) const { return false; }
bool ZombieBehaviourAI::IsObjectInSights(float, engine::Vector3) const { return false; }
bool ZombieBehaviourAI::GetSightsResult(engine::Vector3, engine::Vector3) { return false; }
std::vector<engine::Collider*> ZombieBehaviourAI::ThreatsInRadius(float) const { return {}; }
engine::GameObject* ZombieBehaviourAI::GetClosestVisibleThreat(const std::vector<engine::Collider*>&) { return nullptr; }
bool ZombieBehaviourAI::SearchForThreat() { return false; }
bool ZombieBehaviourAI::PathCompleted() const { return true; }
void ZombieBehaviourAI::RotateTowards(engine::Vector3) {}
bool ZombieBehaviourAI::IsPathPossible(engine::Vector3) { return true; }
float ZombieBehaviourAI::CalculatePathLength(engine::Vector3 targetPosition) { return DistanceOf(targetPosition); }
void ZombieBehaviourAI::SetAgentDestination(std::optional<engine::Vector3>, float, bool, bool) {}
WaypointGroup* ZombieBehaviourAI::FindClosestWaypoints() const { return nullptr; }
HungerPoint* ZombieBehaviourAI::FindClosestHungerPoint() { return nullptr; }
std::optional<engine::Vector3> ZombieBehaviourAI::NextWaypoint() { return std::nullopt; }
void ZombieBehaviourAI::ReleaseWaypoint() {}

}  // namespace Vorlun::Systems
