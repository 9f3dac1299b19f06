#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// A patrol point; at most one zombie holds it at a time.
class Waypoint : public engine::Component {
public:
    bool isOccupied = false;
    engine::Ref<engine::GameObject> occupiedBy;

    static void Reflect(engine::TypeBuilder<Waypoint>& type) {
        type.Field("isOccupied", &Waypoint::isOccupied);
        type.Field("occupiedBy", &Waypoint::occupiedBy);
    }
};

}  // namespace Vorlun::Systems
