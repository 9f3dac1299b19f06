#include "Core/Base/UI/Inventory/InventoryFixedContainer.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Audio/AudioClip.h"

namespace Vorlun::Systems {

void InventoryFixedContainer::UseObject() {}

void InventoryFixedContainer::Reflect(engine::TypeBuilder<InventoryFixedContainer>& type) {
    type.Field("ContainerName", &InventoryFixedContainer::ContainerName);
    type.Field("OpenSound", &InventoryFixedContainer::OpenSound);
    type.Field("Volume", &InventoryFixedContainer::Volume).Range(0, 1);
    type.Method("UseObject", &InventoryFixedContainer::UseObject);
}

}  // namespace Vorlun::Systems
