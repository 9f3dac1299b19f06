/*
 * Registers the item database's fields with the engine's type builder, pairing a name with a
 * member pointer for each. The registration is nested: the database lists its records, a record
 * lists its own fields and its shared sub-records, and each sub-record type describes itself in
 * its own Reflect. A field added to one of these types is unknown to the builder until it gets a
 * line here.
 */
#include "Core/Base/UI/Inventory/InventoryScriptable.h"

namespace Vorlun::Systems {

using Mapper = InventoryScriptable::ItemMapper;

// The registered name is a separate string, so renaming a member in C++ doesn't change the name
// the builder sees. Keep the string when only the C++ side changes.
void Mapper::Toggles::Reflect(engine::TypeBuilder<Toggles>& type) {
    type.Field("isStackable", &Toggles::isStackable);
    type.Field("isUsable", &Toggles::isUsable);
    type.Field("isCombinable", &Toggles::isCombinable);
    type.Field("isDroppable", &Toggles::isDroppable);
    type.Field("isRemovable", &Toggles::isRemovable);
    type.Field("restoreStamina", &Toggles::restoreStamina);
    type.Field("canExamine", &Toggles::canExamine);
    type.Field("canBindShortcut", &Toggles::canBindShortcut);
    type.Field("combineAddItem", &Toggles::combineAddItem);
    type.Field("combineKeepItem", &Toggles::combineKeepItem);
    type.Field("combineShowItem", &Toggles::combineShowItem);
    type.Field("showItemOnUse", &Toggles::showItemOnUse);
    type.Field("bagDescription", &Toggles::bagDescription);
    type.Field("doActionUse", &Toggles::doActionUse);
    type.Field("doActionCombine", &Toggles::doActionCombine);
}

void Mapper::Sounds::Reflect(engine::TypeBuilder<Sounds>& type) {
    type.Field("useSound", &Sounds::useSound);
    // The volumes are registered with a range from 0 to 1, and both default to 1, the upper end.
    // The clips carry no such limit.
    type.Field("useVolume", &Sounds::useVolume).Range(0, 1);
    type.Field("combineSound", &Sounds::combineSound);
    type.Field("combineVolume", &Sounds::combineVolume).Range(0, 1);
}

// No ranges are registered here, so nothing in this list limits the numbers, not even to positive
// values.
void Mapper::Settings::Reflect(engine::TypeBuilder<Settings>& type) {
    type.Field("maxStackAmount", &Settings::maxStackAmount);
    type.Field("useSwitcherID", &Settings::useSwitcherID);
    type.Field("healAmount", &Settings::healAmount);
    type.Field("staminaAmount", &Settings::staminaAmount);
    type.Field("examineRotation", &Settings::examineRotation);
}

void Mapper::CustomActionSettings::Reflect(engine::TypeBuilder<CustomActionSettings>& type) {
    type.Field("triggerValue", &CustomActionSettings::triggerValue);
    type.Field("triggerItemID", &CustomActionSettings::triggerItemID);
    type.Field("triggerCustomValue", &CustomActionSettings::triggerCustomValue);
    type.Field("actionRemove", &CustomActionSettings::actionRemove);
    type.Field("actionAddItem", &CustomActionSettings::actionAddItem);
    type.Field("actionRestrictUse", &CustomActionSettings::actionRestrictUse);
    type.Field("actionRestrictCombine", &CustomActionSettings::actionRestrictCombine);
}

// Describes one entry of a record's combine list. The list itself is registered by the record, so
// an item can have several entries or none.
void Mapper::CombineSettings::Reflect(engine::TypeBuilder<CombineSettings>& type) {
    type.Field("combineWithID", &CombineSettings::combineWithID);
    type.Field("resultCombineID", &CombineSettings::resultCombineID);
    type.Field("combineSwitcherID", &CombineSettings::combineSwitcherID);
}

void Mapper::LocalizationSettings::Reflect(engine::TypeBuilder<LocalizationSettings>& type) {
    type.Field("titleKey", &LocalizationSettings::titleKey);
    type.Field("descriptionKey", &LocalizationSettings::descriptionKey);
}

// The six entries from itemToggles on are shared pointers, not plain values: the builder is given
// the pointer members, and the types behind them have their own Reflect functions above.
void Mapper::Reflect(engine::TypeBuilder<ItemMapper>& type) {
    type.Field("Title", &ItemMapper::Title);
    // Registered like the other fields, although run-time code identifies an item by its position
    // in ItemDatabase and not by this number.
    type.Field("ID", &ItemMapper::ID);
    type.Field("Description", &ItemMapper::Description);
    type.Field("itemType", &ItemMapper::itemType);
    type.Field("useActionType", &ItemMapper::useActionType);
    type.Field("itemSprite", &ItemMapper::itemSprite);
    type.Field("DropObject", &ItemMapper::DropObject);
    type.Field("PackDropObject", &ItemMapper::PackDropObject);
    type.Field("itemToggles", &ItemMapper::itemToggles);
    type.Field("itemSounds", &ItemMapper::itemSounds);
    type.Field("itemSettings", &ItemMapper::itemSettings);
    type.Field("useActionSettings", &ItemMapper::useActionSettings);
    type.Field("combineSettings", &ItemMapper::combineSettings);
    type.Field("localizationSettings", &ItemMapper::localizationSettings);
}

// The root of the registration: the records are reached through ItemDatabase, and their order
// there matters because it gives the item IDs.
void InventoryScriptable::Reflect(engine::TypeBuilder<InventoryScriptable>& type) {
    type.Field("ItemDatabase", &InventoryScriptable::ItemDatabase);
    type.Field("enableLocalization", &InventoryScriptable::enableLocalization);
}

}  // namespace Vorlun::Systems
