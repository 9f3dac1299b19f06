#pragma once

#include "Root/Hints/Scripts/Models/TaskDetails.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <optional>

namespace Root::Hints::Scripts {

class HintsManagerController;
class TaskDescriptionUIController;

// The task list: once a second it asks which task to show, puts its text on the task panel and
// hands its marker target to the scene's hint markers.
class TasksManagerController : public engine::Component {
public:
    void OnFrame() override;

    // One pass: the carried engine first, then the tutorial, then a full quick inventory.
    void Recalculate();
    std::optional<Models::TaskDetails> GetEngineTask() const;
    std::optional<Models::TaskDetails> GetOtherTask() const;

    static void Reflect(engine::TypeBuilder<TasksManagerController>& type);

    engine::Ref<TaskDescriptionUIController> taskDescriptionUIController;
    engine::Ref<HintsManagerController> hintsManagerController;
    float recalculateInterval = 1;  // scaled seconds

    // Far past the interval, so that the first ready frame recalculates at once.
    float _timeLeft = 100;

private:
    bool panelMissingLogged_ = false;
    bool hintsMissingLogged_ = false;
};

}  // namespace Root::Hints::Scripts
