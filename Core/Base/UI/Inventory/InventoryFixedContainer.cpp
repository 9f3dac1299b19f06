/*
 * Answers the UseObject interaction by playing an optional sound at the object's position and
 * asking the scene's inventory to show its fixed storage under this object's name. The object
 * holds no items, so several such objects open the same contents.
 */
#include "Core/Base/UI/Inventory/InventoryFixedContainer.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"

namespace Vorlun::Systems {

void InventoryFixedContainer::UseObject() {
    if (OpenSound) engine::AudioSource::PlayClipAtPoint(OpenSound, transform().position(), Volume);
    if (Inventory::HasReference()) Inventory::Instance()->ShowFixedInventoryContainer(ContainerName);
}

void InventoryFixedContainer::Reflect(engine::TypeBuilder<InventoryFixedContainer>& type) {
    type.Field("ContainerName", &InventoryFixedContainer::ContainerName);
    type.Field("OpenSound", &InventoryFixedContainer::OpenSound);
    type.Field("Volume", &InventoryFixedContainer::Volume).Range(0, 1);
    type.Method("UseObject", &InventoryFixedContainer::UseObject);
}

}  // namespace Vorlun::Systems
