#include "Core/Base/NPC/HungerPoint.h"

#include "Engine/Math/Random.h"

namespace Vorlun::Systems {

// The engine's ranges already cope with authoring slips: a reversed float range draws between its
// ends, and an int range whose top is not above its bottom gives the bottom.
HungerPoint::HungerPoints HungerPoint::GetHungerPoints() const {
    engine::Random& random = engine::GlobalRandom();
    HungerPoints meal;
    meal.hungerPoints = random.Range(hungerPoints.x, hungerPoints.y);
    meal.healthPoints = random.Range(healthRecover.x, healthRecover.y);
    return meal;
}

void HungerPoint::Reflect(engine::TypeBuilder<HungerPoint>& type) {
    type.Field("hungerPoints", &HungerPoint::hungerPoints);
    type.Field("healthRecover", &HungerPoint::healthRecover);
}

}  // namespace Vorlun::Systems
