#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Root::Hints::Scripts {

class HintTargetController;

// The marker factory on the HUD canvas: markers are copies of the template, made as its children.
class HintsManagerUIController : public engine::Component {
public:
    // None (logged) when the template is missing or carries no marker.
    HintTargetController* CreateHintTarget(const std::string& text, engine::GameObject* target);

    static void Reflect(engine::TypeBuilder<HintsManagerUIController>& type);

    // An inactive UI object that carries a HintTargetController.
    engine::Ref<engine::GameObject> hintTargetPrefab;
};

}  // namespace Root::Hints::Scripts
