/*
 * Turns a use of the terminal into an open store window: UseObject looks up the window, reports
 * the opening to the metrics and to the tutorial, then shows it. A terminal with no window
 * assigned only logs an error.
 */
#include "Root/Equipment/Scripts/EquipmentComputerController.h"

#include "Root/Equipment/Scripts/EquipmentUIController.h"
#include "Root/Train/Scripts/TrainManager.h"

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

namespace Root::Equipment::Scripts {

void EquipmentComputerController::UseObject() {
    EquipmentUIController* window = equipmentUIController.Get();
    // Without a window nothing opens, so neither the opening nor the tutorial's store step is
    // reported.
    if (!window) {
        engine::LogError("EquipmentComputerController",
                         "\"" + gameObject().Path() + "\" has no equipmentUIController; the store does not open.");
        return;
    }
    Brisel::Sdk::MetricsManager::AddEvent("OpenEquipmentComputer");
    Train::Scripts::TrainManager::OnStoreOpen();
    window->Show();
}

void EquipmentComputerController::Reflect(engine::TypeBuilder<EquipmentComputerController>& type) {
    type.Field("equipmentUIController", &EquipmentComputerController::equipmentUIController);
    // The interaction's message reaches UseObject by this string, so it has to match the name the
    // sender uses.
    type.Method("UseObject", &EquipmentComputerController::UseObject);
}

}  // namespace Root::Equipment::Scripts
