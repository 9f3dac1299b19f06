/*
 * Decides which tasks are current and passes them to two consumers. OnFrame waits for the
 * inventory, counts time and calls Recalculate, which gathers tasks from one source in order of
 * priority, sends every marker target to HintsManagerController and only the first task's text to
 * the panel. Both consumers are optional: without one, the other still works and the gap is logged
 * once.
 */
#include "Root/Hints/Scripts/TasksManagerController.h"

#include "Core/Base/UI/Inventory/Inventory.h"
#include "Root/Hints/Scripts/HintsManagerController.h"
#include "Root/Hints/Scripts/TaskDescriptionUIController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Train/Scripts/TrainManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

#include <algorithm>
#include <vector>

namespace Root::Hints::Scripts {

namespace {

using Models::HintTarget;
using Models::TaskDetails;
using Scrap::Scripts::InventoryManager;

constexpr const char* Tag = "TasksManagerController";

}  // namespace

void TasksManagerController::OnFrame() {
    if (!Vorlun::Systems::Inventory::IsInitialized()) return;
    // Scaled time: the list stands still while the game is paused.
    _timeLeft += engine::Time::deltaTime();
    // _timeLeft counts up, not down. At an interval of 1, a sum of 1.02 triggers a pass and
    // restarts from 0, so the extra 0.02 is dropped.
    if (_timeLeft < recalculateInterval) return;
    _timeLeft = 0;
    Recalculate();
}

void TasksManagerController::Recalculate() {
    std::vector<TaskDetails> tasks;
    if (std::optional<TaskDetails> engineTask = GetEngineTask()) {
        // While an engine is carried the tutorial waits: it is not even asked.
        tasks.push_back(std::move(*engineTask));
    } else {
        tasks = Train::Scripts::TrainManager::GetCurrentTasks();
        if (tasks.empty())
            if (std::optional<TaskDetails> other = GetOtherTask()) tasks.push_back(std::move(*other));
    }

    std::vector<HintTarget> targets;
    for (const TaskDetails& task : tasks)
        if (task.HintTarget) targets.push_back(*task.HintTarget);
    if (HintsManagerController* hints = hintsManagerController.Get()) {
        // An empty list is passed on too, because that is what removes the markers of a finished
        // task.
        hints->SetCurrentTargets(std::move(targets));
    } else if (!hintsMissingLogged_) {
        hintsMissingLogged_ = true;
        engine::LogError(Tag, "no hintsManagerController on " + gameObject().Path() + "; tasks get no markers.");
    }

    if (TaskDescriptionUIController* panel = taskDescriptionUIController.Get()) {
        panel->Show(tasks.empty() ? std::string() : tasks.front().Description);
    } else if (!panelMissingLogged_) {
        panelMissingLogged_ = true;
        engine::LogError(Tag, "no taskDescriptionUIController on " + gameObject().Path() + "; tasks are not shown.");
    }
}

std::optional<TaskDetails> TasksManagerController::GetEngineTask() const {
    const std::optional<std::string>& engineName = InventoryManager::EngineInHandsName();
    if (!engineName || engineName->empty()) return std::nullopt;
    // The label id is built from the engine's name: an engine called "A" needs a HintTargetLabel
    // with the id "engine-slot-A" in StreetScene.
    return TaskDetails{"Return engine to the ship", HintTarget{"Return engine", "engine-slot-" + *engineName, "StreetScene"}};
}

std::optional<TaskDetails> TasksManagerController::GetOtherTask() const {
    const auto& items = InventoryManager::InventoryItems();
    const bool carriesScrap = std::any_of(items.begin(), items.end(), [](const Scrap::Scripts::Models::InventoryItem& item) {
        return item.Type == Scrap::Scripts::Models::InventoryItemType::Scrap;
    });
    // Applies only when every slot is used and at least one item is scrap. With 4 slots, 3 scraps
    // alone give no task, while 3 other items and 1 scrap do.
    if (!carriesScrap || static_cast<int>(items.size()) != InventoryManager::InventorySlotsCount()) return std::nullopt;
    return TaskDetails{"Move scrap to the ship", HintTarget{"Recycler", "recycler", "StreetScene"}};
}

void TasksManagerController::Reflect(engine::TypeBuilder<TasksManagerController>& type) {
    type.Field("taskDescriptionUIController", &TasksManagerController::taskDescriptionUIController);
    type.Field("hintsManagerController", &TasksManagerController::hintsManagerController);
    type.Field("recalculateInterval", &TasksManagerController::recalculateInterval);
}

}  // namespace Root::Hints::Scripts
