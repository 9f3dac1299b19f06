#pragma once

#include "Engine/Math/Quaternion.h"
#include "Engine/Tween/Tween.h"

namespace engine {

class Transform;

// Turns a transform to Euler angles (degrees). Fast takes the shortest way between the two
// orientations; FastBeyond360 moves the Euler angles themselves, so a turn of −360° spins once.
class RotationTween : public Tween {
public:
    enum class Mode { Fast, FastBeyond360 };

    RotationTween(Transform& transform, Vector3 eulerTo, float duration, Mode mode, bool local);

protected:
    void Begin() override;
    void Apply(int loop, float eased) override;

private:
    Transform& transform_;  // the tween is bound to the transform's object
    Vector3 eulerTo_;
    Mode mode_;
    bool local_;
    Vector3 eulerFrom_;
    Quaternion from_, to_;
};

}  // namespace engine
