#include "Root/Electricity/Scripts/ElectricityController.h"

#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Core/Time.h"

namespace Root::Electricity::Scripts {

using Brisel::Sdk::ProgressManager;
using Root::Equipment::Scripts::EquipmentManager;

void ElectricityController::OnCreate() {
    upgradeToken_ = EquipmentManager::EquipmentUpdateEvent().Subscribe(*this, [this] { OnUpgrade(); });
    subscribed_ = true;
}

void ElectricityController::OnStart() {
    // The stored level is taken as it is, even above the maximum.
    ElectricityCurrentLevel = ProgressManager::GetFloat(LevelKey, 100.0f);
    ElectricityMaxLevel = EquipmentManager::Electricity().CurrentValue();
    storedLevel_ = ElectricityCurrentLevel;
    started_ = true;
}

void ElectricityController::OnFrame() {
    // Stored while it changes, not only at the end of the scene: a killed process keeps the level
    // of the store's last periodic save. Throttled, as the flashlight changes it every frame.
    sinceStore_ += engine::Time::unscaledDeltaTime();
    if (sinceStore_ < StoreInterval) return;
    if (StoreLevel()) sinceStore_ = 0.0f;
}

void ElectricityController::OnPause(bool paused) {
    if (!paused) return;
    // The store's own save on pause may have run before this one; save again so the background
    // never holds an older level than the field.
    if (StoreLevel()) (void)ProgressManager::Save();
}

void ElectricityController::OnDestroy() {
    if (started_) ProgressManager::SetFloat(LevelKey, ElectricityCurrentLevel);
    if (subscribed_) EquipmentManager::EquipmentUpdateEvent().Unsubscribe(upgradeToken_);
    subscribed_ = false;
}

void ElectricityController::OnUpgrade() { ElectricityMaxLevel = EquipmentManager::Electricity().CurrentValue(); }

bool ElectricityController::StoreLevel() {
    // Before start the field holds the initial value, not the player's level.
    if (!started_ || ElectricityCurrentLevel == storedLevel_) return false;
    ProgressManager::SetFloat(LevelKey, ElectricityCurrentLevel);
    storedLevel_ = ElectricityCurrentLevel;
    return true;
}

void ElectricityController::Reflect(engine::TypeBuilder<ElectricityController>& type) {
    type.Field("ElectricityCurrentLevel", &ElectricityController::ElectricityCurrentLevel);
    type.Field("ElectricityMaxLevel", &ElectricityController::ElectricityMaxLevel);
    type.Method("OnUpgrade", &ElectricityController::OnUpgrade);
}

}  // namespace Root::Electricity::Scripts
