#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

// Left-handed, y up, +z forward. Euler angles in degrees: x pitch, y yaw, z roll,
// applied z first, then x, then y (q = Ry * Rx * Rz). Positive pitch tilts forward downward,
// positive yaw turns forward to the right.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Identity for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    // Shortest rotation taking the direction of from onto that of to; identity for a zero vector.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotation whose +z is forward and whose +y lies in the plane of forward and up. Identity for
    // a zero forward; when up is parallel to forward, the shortest turn from +z is used instead.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest-path interpolations; the plain forms clamp t to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation: cheaper than slerp, not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees, landing exactly on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    // Each angle in [0, 360). At pitch ±90° roll reads back as 0 and yaw carries the whole turn.
    Vector3 EulerAngles() const;
    // Angle in [0, 360] degrees about a unit axis; (1, 0, 0) when the angle is 0.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n == 0.0f) return Identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    // Identity when the length is (nearly) zero.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    Vector3 operator*(Vector3 v) const;
    // Approximate: the two rotations are within a tiny angle of each other.
    bool operator==(Quaternion o) const;
};

inline float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr bool ExactlyEqual(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine
