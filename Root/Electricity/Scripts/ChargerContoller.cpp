#include "Root/Electricity/Scripts/ChargerContoller.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

namespace Root::Electricity::Scripts {

namespace {
constexpr const char* Tag = "ChargerContoller";
}

void ChargerContoller::OnStart() {
    _dynamicObject = gameObject().GetComponent<Vorlun::Systems::DynamicObject>();
    if (!_dynamicObject.Get())
        engine::LogError(Tag, "no DynamicObject on " + gameObject().Path() + "; the charger cannot be used.");
}

void ChargerContoller::Reload() {
    // Both are checked before anything is queued: a refill that could never reset its fixture or
    // reach a pool would report a use that did not happen.
    if (!_dynamicObject.Get()) {
        engine::LogError(Tag, "no DynamicObject on " + gameObject().Path() + "; nothing is refilled.");
        return;
    }
    if (!ElectricityController::HasReference()) {
        engine::LogError(Tag, "no ElectricityController in the scene; " + gameObject().Path() + " refills nothing.");
        return;
    }
    StartRoutine(ReloadAnimation());
}

engine::Routine ChargerContoller::ReloadAnimation() {
    Brisel::Sdk::MetricsManager::AddEvent("UseCharger");
    // The pool is read afresh at every step, so an upgrade during the refill raises its goal.
    for (;;) {
        ElectricityController* pool = ElectricityController::Instance();
        if (!pool) co_return;
        if (pool->ElectricityCurrentLevel >= pool->ElectricityMaxLevel) break;
        co_await engine::WaitForSeconds(StepWaitSeconds);
        pool = ElectricityController::Instance();
        if (!pool) co_return;
        pool->ElectricityCurrentLevel += Step;
    }
    if (Vorlun::Systems::Vorlun_GameManager* manager = Vorlun::Systems::Vorlun_GameManager::Instance())
        manager->ShowQuickMessage("Flashlight and bullets has been restored", "Pickup", false);
    if (Vorlun::Systems::DynamicObject* fixture = _dynamicObject.Get()) {
        fixture->currentTime = 0.0f;
    } else {
        engine::LogError(Tag, "the DynamicObject of " + gameObject().Path() + " is gone; it stays completed.");
    }
}

void ChargerContoller::Reflect(engine::TypeBuilder<ChargerContoller>& type) {
    type.Method("Reload", &ChargerContoller::Reload);
}

}  // namespace Root::Electricity::Scripts
