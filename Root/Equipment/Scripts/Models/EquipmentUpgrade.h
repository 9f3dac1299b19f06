#pragma once

#include "Root/Equipment/Scripts/Models/EquipmentUpgradeLevel.h"

#include <functional>
#include <string>
#include <vector>

namespace Root::Equipment::Scripts::Models {

// One upgradable piece of equipment and its current level (0 = not bought).
class EquipmentUpgrade {
public:
    std::string Id;
    int Level = 0;
    float DefaultValue = 0.0f;
    std::vector<EquipmentUpgradeLevel> Levels;  // in level order
    std::function<void()> SaveAction;           // stores Level under the upgrade's key

    // The value of the entry of the current level; DefaultValue when none matches.
    float CurrentValue() const;
    // The entry of the next level; none at the last level.
    const EquipmentUpgradeLevel* NextLevel() const;
    void Save() const;
};

}  // namespace Root::Equipment::Scripts::Models
