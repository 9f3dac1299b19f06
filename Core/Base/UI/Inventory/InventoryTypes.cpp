/*
 * Makes the inventory's types known to the engine by name: one function hands each class, as a
 * template argument, to the shared type registry together with a string name. The calls run from
 * plain records to the types built on them, so an item's toggles, sounds and settings come before
 * the item mapper, and the mapper before the item database. Nothing is returned or kept here; the
 * registry holds the result, and the string is the name a type is known by there.
 */
#include "Core/Base/UI/Inventory/InventoryTypes.h"

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryContainer.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryDeselect.h"
#include "Core/Base/UI/Inventory/InventoryFixedContainer.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Inventory/ItemDataPair.h"
#include "Core/Base/UI/Inventory/TriggerInventory.h"

#include "Engine/Core/TypeRegistry.h"

// The function takes no arguments and works on the single registry that Get() returns, so it has
// to run before code that looks one of these types up by name.
void RegisterInventoryTypes() {
    using Vorlun::Systems::InventoryScriptable;
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Systems::ObjectReference>("ObjectReference");
    registry.Add<Vorlun::Systems::ItemDataPair>("ItemDataPair");
    // Nested records carry a dotted name because the bare one would be ambiguous: StartingItem
    // exists in both Inventory and InventoryContainer. The mapper's own records start at
    // ItemMapper and leave out the enclosing InventoryScriptable.
    registry.Add<InventoryScriptable::ItemMapper::Toggles>("ItemMapper.Toggles");
    registry.Add<InventoryScriptable::ItemMapper::Sounds>("ItemMapper.Sounds");
    registry.Add<InventoryScriptable::ItemMapper::Settings>("ItemMapper.Settings");
    registry.Add<InventoryScriptable::ItemMapper::CustomActionSettings>("ItemMapper.CustomActionSettings");
    registry.Add<InventoryScriptable::ItemMapper::CombineSettings>("ItemMapper.CombineSettings");
    registry.Add<InventoryScriptable::ItemMapper::LocalizationSettings>("ItemMapper.LocalizationSettings");
    registry.Add<InventoryScriptable::ItemMapper>("ItemMapper");
    registry.Add<InventoryScriptable>("InventoryScriptable");
    using Vorlun::Systems::Inventory;
    registry.Add<Inventory::InventorySettings>("Inventory.InventorySettings");
    registry.Add<Inventory::StartingItem>("Inventory.StartingItem");
    registry.Add<Inventory::StartingItems>("Inventory.StartingItems");
    registry.Add<Inventory::ControlsSettings>("Inventory.ControlsSettings");
    registry.Add<Inventory::InventoryPanels>("Inventory.InventoryPanels");
    registry.Add<Inventory::InventoryPrefabs>("Inventory.InventoryPrefabs");
    registry.Add<Inventory::ContentObjects>("Inventory.ContentObjects");
    registry.Add<Inventory::ContextButtons>("Inventory.ContextButtons");
    registry.Add<Inventory::InventoryColoring>("Inventory.InventoryColoring");
    registry.Add<Inventory::SlotSprites>("Inventory.SlotSprites");
    // Widget classes are registered without their namespace, so a class of the same name in
    // another namespace would need a different string.
    registry.Add<Vorlun::UI::InventorySlot>("InventorySlot");
    registry.Add<Vorlun::UI::InventoryItemData>("InventoryItemData");
    registry.Add<Vorlun::UI::InventoryContex>("InventoryContex");
    registry.Add<Vorlun::UI::InventoryDeselect>("InventoryDeselect");
    registry.Add<Vorlun::UI::ContainerItem>("ContainerItem");
    using Vorlun::Systems::InventoryContainer;
    registry.Add<InventoryContainer::StartingItem>("InventoryContainer.StartingItem");
    registry.Add<InventoryContainer>("InventoryContainer");
    registry.Add<Vorlun::Systems::InventoryFixedContainer>("InventoryFixedContainer");
    using Vorlun::Systems::TriggerInventory;
    registry.Add<TriggerInventory::InventoryEvent::ItemSettings>("TriggerInventory.InventoryEvent.ItemSettings");
    registry.Add<TriggerInventory::InventoryEvent>("TriggerInventory.InventoryEvent");
    registry.Add<TriggerInventory>("TriggerInventory");
}
