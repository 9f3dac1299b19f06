#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"

#include <vector>

namespace Vorlun::Systems {

class Waypoint;

// The parent of a set of patrol points; keeps its list in step with its children.
class WaypointGroup : public engine::Component {
public:
    std::vector<engine::Ref<Waypoint>> Waypoints;  // never saved
    engine::Color WaypointsColor = engine::Color(1, 0.922f, 0.016f, 1);

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<WaypointGroup>& type);

private:
    void SyncWithChildren();
};

}  // namespace Vorlun::Systems
