#pragma once

#include "Root/Equipment/Scripts/Models/EquipmentUpgrade.h"

#include "Engine/Core/Event.h"

namespace Root::Equipment::Scripts {

// The process-wide table of the three upgrades; levels are read from the progress store when the
// table is first used.
class EquipmentManager {
public:
    static Models::EquipmentUpgrade& Flashlight();
    static Models::EquipmentUpgrade& Zeus();
    static Models::EquipmentUpgrade& Electricity();
    // Replace an entry in place, so rows that hold it see the new one.
    static void SetFlashlight(Models::EquipmentUpgrade upgrade);
    static void SetZeus(Models::EquipmentUpgrade upgrade);
    static void SetElectricity(Models::EquipmentUpgrade upgrade);

    // Raised after every level-up, once the new level is stored.
    static engine::Event<>& EquipmentUpdateEvent();

    // One level up; nothing at the last level.
    static void UpLevel(Models::EquipmentUpgrade& upgrade);
};

}  // namespace Root::Equipment::Scripts
