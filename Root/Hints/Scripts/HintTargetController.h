#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/Text.h"

#include <string>

namespace Root::Hints::Scripts {

// One on-screen marker: a label that sits over a world point while the main camera sees it.
class HintTargetController : public engine::Component {
public:
    // Where a marker whose point is out of view is parked.
    static constexpr engine::Vector3 OffScreen{-1000.0f, -1000.0f, 0.0f};

    // `target` may be none: the marker then stays where it was made.
    void Init(const std::string& text, engine::GameObject* target);
    void Close();
    // In front of the main camera and inside its viewport.
    bool IsObjectVisible(engine::Vector3 position) const;

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<HintTargetController>& type);

    engine::Ref<engine::Text> textLabel;

    engine::Ref<engine::GameObject> _target;

private:
    bool cameraMissingLogged_ = false;
};

}  // namespace Root::Hints::Scripts
