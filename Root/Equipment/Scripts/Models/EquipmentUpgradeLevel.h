#pragma once

namespace Root::Equipment::Scripts::Models {

// One purchasable level of an upgrade.
struct EquipmentUpgradeLevel {
    int Cost = 0;       // silver
    float Value = 0.0f; // the equipment value at this level
    int Level = 0;      // 1 to 3
};

}  // namespace Root::Equipment::Scripts::Models
