#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Vorlun::Player {

// A pivot of the camera rig that is kicked away by shots, blows and landings and eases back to
// its rest rotation (identity) after every frame.
class StabilizeKickback : public engine::Component {
public:
    // Tips the pivot by the negated offset (Euler degrees) over `time` scaled seconds, and sets
    // the speed of the ease-back.
    void ApplyKickback(engine::Vector3 offset, float time, float returnSpeed);
    engine::Routine StartKickback(engine::Vector3 offset, float time);

    float ReturnSpeed() const { return returnSpeed; }

    void OnAfterFrame() override;

    static void Reflect(engine::TypeBuilder<StabilizeKickback>& type);

private:
    float returnSpeed = 2;
};

}  // namespace Vorlun::Player
