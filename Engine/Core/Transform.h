/*
 * Stores a position, rotation and scale relative to the parent and offers them in both local and
 * world space. The Euler and axis accessors are built on the quaternion ones. The parent is asked
 * of the owning object each time, so no second copy of the hierarchy is kept here.
 */
#pragma once

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

namespace engine {

class GameObject;

// The pose of one object. Local values are stored; world values are derived through the parents,
// so writes are visible to reads at once.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // The product of the scales up the parents, axis by axis. Rotations between them are ignored,
    // so it is approximate when a rotated child sits under an unevenly scaled parent.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Directions are only rotated; TransformVector also scales, and TransformPoint adds the
    // position on top.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    // Bumped on every pose change of this transform; lets readers cache derived values.
    unsigned Version() const { return version_; }

private:
    // A reference, so the object must outlive its transform, and one Transform cannot be assigned
    // to another.
    GameObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    // Changes only through this transform's own setters: a parent that moves alters the world pose
    // but not this number, so a cache of world values must watch the ancestors too.
    unsigned version_ = 0;
};

}  // namespace engine
