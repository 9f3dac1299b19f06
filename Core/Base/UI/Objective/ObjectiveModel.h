#pragma once

#include "Core/Base/UI/Objective/ObjectiveEvent.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

#include <string>

namespace Vorlun::Systems {

// One objective at run time. Shared between the defined and the active list, so progress made on
// either shows in both.
class ObjectiveModel {
public:
    ObjectiveModel() = default;
    ObjectiveModel(int id, int complete, std::string text, engine::Ref<ObjectiveEvent> event)
        : objectiveText(std::move(text)), identifier(id), toComplete(complete), objEvent(event) {}
    ObjectiveModel(int id, int complete, bool completed, engine::Ref<ObjectiveEvent> event)
        : identifier(id), toComplete(complete), isCompleted(completed), objEvent(event) {}

    std::string objectiveText;  // may hold {0} (steps done) and {1} (steps needed)
    int identifier = 0;
    int toComplete = 0;
    int completion = 0;
    engine::Ref<engine::GameObject> objective;  // the HUD row, while shown
    bool isCompleted = false;
    bool isTouched = false;  // progressed before it was given
    engine::Ref<ObjectiveEvent> objEvent;
};

}  // namespace Vorlun::Systems
