#include "Core/Base/NPC/WaypointGroup.h"

#include "Core/Base/NPC/Waypoint.h"

#include "Engine/Core/GameObject.h"

namespace Vorlun::Systems {

// Zombies choose their group when they start, before any frame: the list must already be there.
void WaypointGroup::OnCreate() { SyncWithChildren(); }

void WaypointGroup::OnFrame() { SyncWithChildren(); }

// Rebuilt from the children whenever their count differs, so a group with children never lists
// none of them, or one of them twice, for a frame.
void WaypointGroup::SyncWithChildren() {
    if (static_cast<std::size_t>(gameObject().childCount()) == Waypoints.size()) return;
    Waypoints.clear();
    for (engine::GameObject* child : gameObject().children()) {
        Waypoint* point = child->GetComponent<Waypoint>();
        if (!point) point = child->AddComponent<Waypoint>();
        Waypoints.emplace_back(point);
    }
}

void WaypointGroup::Reflect(engine::TypeBuilder<WaypointGroup>& type) {
    type.Field("WaypointsColor", &WaypointGroup::WaypointsColor);
}

}  // namespace Vorlun::Systems
