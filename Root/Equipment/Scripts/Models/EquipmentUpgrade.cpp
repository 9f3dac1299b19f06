/*
 * Finds an upgrade's value and next purchase by matching Level against each entry's own Level, not
 * its position, so electricity at level 1 is offered the entry numbered 2.
 */
#include "Root/Equipment/Scripts/Models/EquipmentUpgrade.h"

namespace Root::Equipment::Scripts::Models {

float EquipmentUpgrade::CurrentValue() const {
    for (const EquipmentUpgradeLevel& entry : Levels)
        if (entry.Level == Level) return entry.Value;
    return DefaultValue;
}

const EquipmentUpgradeLevel* EquipmentUpgrade::NextLevel() const {
    for (const EquipmentUpgradeLevel& entry : Levels)
        if (entry.Level == Level + 1) return &entry;
    return nullptr;
}

void EquipmentUpgrade::Save() const {
    if (SaveAction) SaveAction();
}

}  // namespace Root::Equipment::Scripts::Models
