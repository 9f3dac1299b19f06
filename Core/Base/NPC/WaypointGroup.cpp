#include "Core/Base/NPC/WaypointGroup.h"

#include "Core/Base/NPC/Waypoint.h"

namespace Vorlun::Systems {

// Placeholder body: the group's list lands with its owner.
void WaypointGroup::OnFrame() {}

void WaypointGroup::Reflect(engine::TypeBuilder<WaypointGroup>& type) {
    type.Field("WaypointsColor", &WaypointGroup::WaypointsColor);
}

}  // namespace Vorlun::Systems
