/*
 * Rotates a transform from the orientation it has when the tween begins. Begin captures the start
 * and settles the end, and Apply blends either the Euler angles or the quaternions before writing
 * the result in local or world space.
 */
#include "Engine/Tween/RotationTween.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace engine {

RotationTween::RotationTween(Transform& transform, Vector3 eulerTo, float duration, Mode mode, bool local)
    : Tween(duration), transform_(transform), eulerTo_(eulerTo), mode_(mode), local_(local) {
    SetTarget(transform.gameObject());
}

void RotationTween::Begin() {
    from_ = local_ ? transform_.localRotation() : transform_.rotation();
    eulerFrom_ = from_.EulerAngles();
    if (IsRelative()) {
        // Turns the stored offset into an absolute end, 30 + 90 = 120, so a second Begin would add
        // the start again.
        eulerTo_ = eulerFrom_ + eulerTo_;
        to_ = Quaternion::Euler(eulerTo_);
    } else {
        to_ = Quaternion::Euler(eulerTo_);
    }
}

void RotationTween::Apply(int loop, float eased) {
    Quaternion q;
    if (mode_ == Mode::FastBeyond360) {
        // From 0 to -360, halfway gives -180; as quaternions both ends are the same orientation
        // and nothing would turn.
        Vector3 e = eulerFrom_ * (1.0f - eased) + eulerTo_ * eased;
        // For 0 to 90, loop 2 at halfway gives 45 + 2 × 90 = 225.
        if (loopType() == LoopType::Incremental && loop > 0) e = e + (eulerTo_ - eulerFrom_) * static_cast<float>(loop);
        q = Quaternion::Euler(e);
    } else {
        q = Quaternion::SlerpUnclamped(from_, to_, eased);
        if (loopType() == LoopType::Incremental && loop > 0) {
            // Each loop adds the whole turn once more.
            float degrees = 0;
            Vector3 axis;
            (to_ * from_.Inverse()).ToAngleAxis(degrees, axis);
            q = Quaternion::AngleAxis(degrees * static_cast<float>(loop), axis) * q;
        }
    }
    if (local_)
        transform_.SetLocalRotation(q);
    else
        transform_.SetRotation(q);
}

}  // namespace engine
