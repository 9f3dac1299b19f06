#include "Engine/Core/Transform.h"

#include "Engine/Core/GameObject.h"

#include <cmath>

namespace engine {
namespace {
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
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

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
    Vector3 f = Normalized(target - position());
    if (f.SqrMagnitude() == 0) return;
    // Build an orthonormal basis (left-handed: right = up x forward) and convert it to a quaternion.
    Vector3 r = Normalized(Cross(up, f));
    if (r.SqrMagnitude() == 0) r = Normalized(Cross(Vector3::Forward(), f));
    Vector3 u = Cross(f, r);
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    SetRotation(q.Normalized());
}

}  // namespace engine
