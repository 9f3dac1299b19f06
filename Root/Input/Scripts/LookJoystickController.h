#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Root::Input {

// The on-screen look area of the mobile HUD: the look reads this frame's turn from it. Until the
// touch stick itself is built, the pointer movement is handed in with MovePointer.
class LookJoystickController : public Singleton<LookJoystickController> {
public:
    engine::Vector2 LookSpeedMultiplier{1, 1};

    // This frame's look delta in degrees: the pointer movement scaled by LookSpeedMultiplier.
    engine::Vector2 GetDelta() const {
        return {pointerDelta_.x * LookSpeedMultiplier.x, pointerDelta_.y * LookSpeedMultiplier.y};
    }
    void MovePointer(engine::Vector2 delta) { pointerDelta_ = delta; }

    static void Reflect(engine::TypeBuilder<LookJoystickController>& type) {
        type.Field("LookSpeedMultiplier", &LookJoystickController::LookSpeedMultiplier);
    }

private:
    engine::Vector2 pointerDelta_;
};

}  // namespace Root::Input
