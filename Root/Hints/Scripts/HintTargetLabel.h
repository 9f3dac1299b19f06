#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Root::Hints::Scripts {

// Marks a place in a scene that a task's marker can point at, by id.
class HintTargetLabel : public engine::Component {
public:
    // What the marker follows: `target` when set, else this label's own object.
    engine::GameObject* Followed() const;

    static void Reflect(engine::TypeBuilder<HintTargetLabel>& type);

    std::string id;
    engine::Ref<engine::GameObject> target;  // optional
};

}  // namespace Root::Hints::Scripts
