/*
 * Builds and keeps the three upgrades with their prices and values, and raises their levels. All
 * access goes through Table(), which fills the table on first use, so even subscribing to the
 * update event reads the stored levels. The references handed out point into that table; UpLevel
 * changes an entry in place, saves it through its SaveAction and then tells the subscribers.
 */
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Root::Equipment::Scripts {

namespace {

using Models::EquipmentUpgrade;
using Models::EquipmentUpgradeLevel;

struct EquipmentTable {
    bool built = false;
    EquipmentUpgrade flashlight;
    EquipmentUpgrade zeus;
    EquipmentUpgrade electricity;
    engine::Event<> updateEvent;
};

EquipmentUpgrade MakeUpgrade(const char* id, const char* key, int defaultLevel,
                             std::vector<EquipmentUpgradeLevel> levels) {
    EquipmentUpgrade upgrade;
    upgrade.Id = id;
    upgrade.Levels = std::move(levels);
    // Levels only rise from the default, so a stored level outside that span is a damaged store; left
    // as it is, no entry would match and the equipment would be worth 0 with nothing left to buy.
    const int stored = Brisel::Sdk::ProgressManager::GetInt(key, defaultLevel);
    // Taking the last entry as the upper bound relies on the list being in level order.
    const int lastLevel = upgrade.Levels.empty() ? defaultLevel : upgrade.Levels.back().Level;
    // For zeus a stored 7 becomes 3 and a stored -1 becomes 0. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires. The corrected level is not
    // written back here.
    upgrade.Level = std::clamp(stored, defaultLevel, std::max(defaultLevel, lastLevel));
    if (upgrade.Level != stored)
        engine::LogError("EquipmentManager", "stored level " + std::to_string(stored) + " under \"" + key +
                                                 "\" is outside " + std::to_string(defaultLevel) + "-" +
                                                 std::to_string(lastLevel) + "; level " +
                                                 std::to_string(upgrade.Level) + " is used.");
    return upgrade;
}

EquipmentTable& Table() {
    EquipmentTable& table = engine::ResettableState<EquipmentTable>();
    if (table.built) return table;
    table.built = true;
    // Entries read {Cost, Value, Level}: the flashlight's first level costs 10 and gives 15.
    // Electricity defaults to level 1, so its entry of cost 0 is held from the beginning and its
    // first purchase is level 2 for 50.
    table.flashlight = MakeUpgrade("flashlight", "x_flashlight_level", 0, {{10, 15, 1}, {30, 30, 2}, {60, 50, 3}});
    table.zeus = MakeUpgrade("zeus", "x_zeus_level", 0, {{15, 25, 1}, {30, 40, 2}, {60, 50, 3}});
    table.electricity =
        MakeUpgrade("electricity", "x_electricity_level", 1, {{0, 100, 1}, {50, 150, 2}, {100, 200, 3}});
    // The save actions read the table's own entries, never a copy.
    table.flashlight.SaveAction = [] {
        Brisel::Sdk::ProgressManager::SetInt("x_flashlight_level", Table().flashlight.Level);
    };
    table.zeus.SaveAction = [] { Brisel::Sdk::ProgressManager::SetInt("x_zeus_level", Table().zeus.Level); };
    table.electricity.SaveAction = [] {
        Brisel::Sdk::ProgressManager::SetInt("x_electricity_level", Table().electricity.Level);
    };
    return table;
}

}  // namespace

EquipmentUpgrade& EquipmentManager::Flashlight() { return Table().flashlight; }
EquipmentUpgrade& EquipmentManager::Zeus() { return Table().zeus; }
EquipmentUpgrade& EquipmentManager::Electricity() { return Table().electricity; }
void EquipmentManager::SetFlashlight(EquipmentUpgrade upgrade) { Table().flashlight = std::move(upgrade); }
void EquipmentManager::SetZeus(EquipmentUpgrade upgrade) { Table().zeus = std::move(upgrade); }
void EquipmentManager::SetElectricity(EquipmentUpgrade upgrade) { Table().electricity = std::move(upgrade); }
engine::Event<>& EquipmentManager::EquipmentUpdateEvent() { return Table().updateEvent; }

void EquipmentManager::UpLevel(EquipmentUpgrade& upgrade) {
    if (!upgrade.NextLevel()) return;
    // Sent before the increase, so the event carries the level being left: 1 for a step from 1 to
    // 2.
    Brisel::Sdk::MetricsManager::AddEvent("EquipmentUpgrade", upgrade.Id, std::to_string(upgrade.Level));
    upgrade.Level += 1;
    // Subscribers come last because they may read the new value at once, as
    // ElectricityController::OnUpgrade does with CurrentValue(). Payment is left to the caller.
    upgrade.Save();
    EquipmentUpdateEvent().Invoke();
}

}  // namespace Root::Equipment::Scripts
