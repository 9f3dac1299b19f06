/*
 * Adds the four held-light components to the engine's one shared type registry, pairing each class
 * with a text name that is spelled like the class, so the two must be kept in step.
 */
#include "Core/Base/ArmsItems/Item/LightItemTypes.h"

#include "Core/Base/ArmsItems/Item/CandleItem.h"
#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"
#include "Core/Base/ArmsItems/Item/LanternItem.h"
#include "Core/Base/ArmsItems/Item/LanternItemNew.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterLightItemTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Player::FlashlightItem_Old>("FlashlightItem_Old");
    registry.Add<Vorlun::Player::LanternItem>("LanternItem");
    registry.Add<Vorlun::Player::LanternItemNew>("LanternItemNew");
    registry.Add<Vorlun::Player::CandleItem>("CandleItem");
}
