#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Vorlun::Systems {
class ScriptManager;
}

namespace Vorlun::Player {

class MouseLook;

// Arms sway: the arms lag behind fast looks, offset against the look delta and eased back.
class DelayEffect : public engine::Component {
public:
    float amount = 0.02f;    // offset per degree of look delta
    float maxAmount = 0.03f;  // cap of the offset on each axis
    float smooth = 3;
    bool isEnabled = false;  // set at start; examining and dragging switch it off

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<DelayEffect>& type);

private:
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<MouseLook> mouseLook;
    engine::Vector3 def;  // rest local position
    engine::Vector3 vel;
    float factorX = 0;
    float factorY = 0;
    bool reportedMissing_ = false;
};

}  // namespace Vorlun::Player
