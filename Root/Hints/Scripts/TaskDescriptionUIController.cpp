/*
 * Shows or hides the task panel according to whether the given text is empty. Start-up goes
 * through the same path with an empty text, so the panel begins hidden until a caller passes a
 * task.
 */
#include "Root/Hints/Scripts/TaskDescriptionUIController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"

namespace Root::Hints::Scripts {

namespace {
constexpr const char* Tag = "TaskDescriptionUIController";
}

void TaskDescriptionUIController::OnStart() { Show({}); }

void TaskDescriptionUIController::Show(const std::string& text) {
    engine::Text* label = textLabel.Get();
    engine::GameObject* panel = root.Get();
    // Show is called repeatedly, so the error is logged once; with both references missing it
    // names textLabel. Whichever part exists is still updated below.
    if ((!label || !panel) && !missingLogged_) {
        missingLogged_ = true;
        engine::LogError(Tag, std::string("no ") + (label ? "root" : "textLabel") + " on " + gameObject().Path() +
                                  "; the task panel is incomplete.");
    }
    if (label) label->SetText(text);
    if (panel) panel->SetActive(!text.empty());
    if (text.empty()) {
        if (shown_) engine::Observe(engine::ObservationKind::Hud, "Task hidden");
        shown_ = false;
    } else {
        shown_ = true;
    }
}

void TaskDescriptionUIController::Reflect(engine::TypeBuilder<TaskDescriptionUIController>& type) {
    type.Field("textLabel", &TaskDescriptionUIController::textLabel);
    type.Field("root", &TaskDescriptionUIController::root);
}

}  // namespace Root::Hints::Scripts
