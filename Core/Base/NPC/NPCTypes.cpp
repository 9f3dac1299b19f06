/*
 * Enters the creature components and their nested settings types in the type registry under fixed
 * names. It is one flat list run by a single call, with each nested type entered ahead of the
 * component that owns it.
 */
#include "Core/Base/NPC/NPCTypes.h"

#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/NPCBodyPart.h"
#include "Core/Base/NPC/NPCEntity.h"
#include "Core/Base/NPC/NPCFootsteps.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterNPCTypes() {
    using namespace Vorlun::Systems;
    // The registry is one shared object, so these entries are visible to any code that asks for
    // it.
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<NPCEntity>("NPCEntity");
    registry.Add<NPCHealth>("NPCHealth");
    registry.Add<NPCBodyPart>("NPCBodyPart");
    // A dotted name marks a struct nested in a component. The string is written apart from the C++
    // name, so renaming the struct does not change its registered name.
    registry.Add<NPCFootsteps::Footstep>("NPCFootsteps.Footstep");
    registry.Add<NPCFootsteps>("NPCFootsteps");
    registry.Add<Waypoint>("Waypoint");
    registry.Add<WaypointGroup>("WaypointGroup");
    registry.Add<HungerPoint::IntRange>("HungerPoint.IntRange");
    registry.Add<HungerPoint>("HungerPoint");
    registry.Add<ZombieBehaviourAI::BehaviourSettings>("ZombieBehaviourAI.BehaviourSettings");
    registry.Add<ZombieBehaviourAI::AISettings>("ZombieBehaviourAI.AISettings");
    registry.Add<ZombieBehaviourAI::DamageSettings>("ZombieBehaviourAI.DamageSettings");
    registry.Add<ZombieBehaviourAI::SensorSettings>("ZombieBehaviourAI.SensorSettings");
    registry.Add<ZombieBehaviourAI::GizmosSettings>("ZombieBehaviourAI.GizmosSettings");
    registry.Add<ZombieBehaviourAI::ZombieEvents>("ZombieBehaviourAI.ZombieEvents");
    registry.Add<ZombieBehaviourAI::NPCSounds>("ZombieBehaviourAI.NPCSounds");
    registry.Add<ZombieBehaviourAI::NPCSoundsVolume>("ZombieBehaviourAI.NPCSoundsVolume");
    registry.Add<ZombieBehaviourAI>("ZombieBehaviourAI");
}
