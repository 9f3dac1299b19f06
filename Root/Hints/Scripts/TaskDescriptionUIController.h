#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Text.h"

#include <string>

namespace Root::Hints::Scripts {

// The task panel: one line of task text, hidden while there is no task.
class TaskDescriptionUIController : public engine::Component {
public:
    void OnStart() override;

    // An empty text hides the panel.
    void Show(const std::string& text);

    static void Reflect(engine::TypeBuilder<TaskDescriptionUIController>& type);

    engine::Ref<engine::Text> textLabel;
    engine::Ref<engine::GameObject> root;

private:
    // Set by a text: hiding the start-up panel is no news to the player.
    bool shown_ = false;
    bool missingLogged_ = false;
};

}  // namespace Root::Hints::Scripts
