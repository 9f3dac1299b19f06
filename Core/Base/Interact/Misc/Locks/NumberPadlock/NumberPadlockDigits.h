#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Vorlun::Systems {

class NumberPadlock;

// One wheel of a combination padlock: a click of the examine cursor turns it on by one digit, and
// it eases round to the new angle.
class NumberPadlockDigits : public engine::Component {
public:
    // Stored in data as an int: only append.
    enum class RotateAround { X = 0, Y = 1, Z = 2 };

    engine::Ref<NumberPadlock> numberPadlock;  // set by the padlock when it starts
    int digitIndex = 0;
    RotateAround rotateAround = RotateAround::X;
    bool isUsable = true;

    // ---- Turning
    engine::Vector3 euler;         // local angles, degrees; the other two axes keep their start values
    engine::Vector3 nextDigitRot;  // target angles, degrees
    float velocity = 0;            // degrees per second

    // The examine cursor's click.
    void Interact();

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<NumberPadlockDigits>& type);

private:
    float& Axis(engine::Vector3& angles) const;
};

}  // namespace Vorlun::Systems
