/*
 * Keeps the inventory's name in hand in step with the dragging of this prop. OnDrag sets the name
 * and OnRelease clears it, with _inHands making a repeated event do nothing. While a socket moves
 * the prop in, installingInto_ points back at that socket, so OnDestroy can still have the
 * installation recorded.
 */
#include "Root/Scrap/Scripts/EngineController.h"

#include "Root/Scrap/Scripts/EngineSlotController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/GameObject.h"

namespace Root::Scrap::Scripts {

void EngineController::OnStart() {
    if (InventoryManager::HasEngine(engineName)) gameObject().SetActive(false);
}

void EngineController::OnDestroy() {
    // Only a prop that is itself in hand clears the name, so destroying another engine leaves the
    // dragged one's name alone.
    if (_inHands) InventoryManager::SetEngineInHandsName(std::nullopt);
    if (EngineSlotController* socket = installingInto_.Get()) socket->EngineGone(*this);
    installingInto_.Reset();
}

void EngineController::OnDrag() {
    if (_inHands) return;
    InventoryManager::SetEngineInHandsName(engineName);
    _inHands = true;
    Brisel::Sdk::MetricsManager::AddEvent("PickupEngine", engineName);
}

void EngineController::OnRelease() {
    if (!_inHands) return;
    InventoryManager::SetEngineInHandsName(std::nullopt);
    _inHands = false;
    Brisel::Sdk::MetricsManager::AddEvent("DropEngine", engineName);
}

void EngineController::BeginInstall(EngineSlotController& socket) { installingInto_ = engine::Ref<EngineSlotController>(&socket); }

void EngineController::Reflect(engine::TypeBuilder<EngineController>& type) {
    type.Field("engineName", &EngineController::engineName);
    type.Field("_inHands", &EngineController::_inHands);
    type.Method("OnDrag", &EngineController::OnDrag);
    type.Method("OnRelease", &EngineController::OnRelease);
}

}  // namespace Root::Scrap::Scripts
