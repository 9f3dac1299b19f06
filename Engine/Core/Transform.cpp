/*
 * Works out world poses by walking up the parents at each read, and turns world writes into local
 * ones. The world setters and the movement methods all end in the local setters, which store the
 * value and bump version_. Nothing derived is cached, so the cost of a world read grows with the
 * depth of the hierarchy.
 */
#include "Engine/Core/Transform.h"

#include "Engine/Core/GameObject.h"


namespace engine {
namespace {
// An axis with scale 0 has no inverse and gives 0 instead of infinity: (2, 0, 1) becomes (0.5, 0,
// 1).
Vector3 SafeInverseScale(Vector3 s) {
    auto inv = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++version_;
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalized on each write, so repeated Rotate calls cannot let the length drift.
    localRotation_ = q.Normalized();
    ++version_;
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++version_;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to get the local
    // part back.
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

// Scales, then rotates, then moves; InverseTransformPoint undoes these in the opposite order.
Vector3 Transform::TransformPoint(Vector3 point) const { return position() + rotation() * Scale(lossyScale(), point); }

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return Scale(SafeInverseScale(lossyScale()), rotation().Inverse() * (point - position()));
}

Vector3 Transform::TransformVector(Vector3 v) const { return rotation() * Scale(lossyScale(), v); }

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Scale(SafeInverseScale(lossyScale()), rotation().Inverse() * v);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        // A world turn multiplies on the left, a turn about the object's own axes on the right.
        SetRotation(r * rotation());
    } else {
        SetLocalRotation(localRotation_ * r);
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 forward = target - position();
    // A target at this very position gives no direction, so the rotation is kept.
    if (forward.SqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(forward, up));
}

}  // namespace engine
