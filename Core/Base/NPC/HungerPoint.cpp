#include "Core/Base/NPC/HungerPoint.h"

namespace Vorlun::Systems {

// Placeholder body: the meal lands with its owner.
HungerPoint::HungerPoints HungerPoint::GetHungerPoints() const {
    return {hungerPoints.x, healthRecover.x};
}

void HungerPoint::Reflect(engine::TypeBuilder<HungerPoint>& type) {
    type.Field("hungerPoints", &HungerPoint::hungerPoints);
    type.Field("healthRecover", &HungerPoint::healthRecover);
}

}  // namespace Vorlun::Systems
