/*
 * Implements the vector operations that need a threshold, a square root or trigonometry, and
 * leaves plain arithmetic to the header. The overloads for stepping and length limiting share one
 * template each, so their edge cases agree across dimensions. Divisions by a length are guarded,
 * so zero vectors give a defined result instead of NaN.
 */
#include "Engine/Math/Vector.h"

#include "Engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr float NormalizeMinLength = 1e-5f;
// Below this product of lengths the angle is taken as 0 (a zero vector has no direction).
constexpr float AngleMinLengthProduct = 1e-15f;

// From (0, 0) towards (3, 4) by 2, the squared gap 25 exceeds 4 and the result is (1.2, 1.6). A
// negative maxDistance skips the landing test and steps away from target; the zero gap returns
// early because it has no direction to divide out.
template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistance) {
    V to = target - current;
    float sqr = to.SqrMagnitude();
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
    return current + to / std::sqrt(sqr) * maxDistance;
}

// Compares squares, so the root is taken only when the vector is too long. A zero vector passes
// the first test and never reaches the division.
template <typename V>
V ClampMagnitudeImpl(V v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}
}  // namespace

// A NaN length fails the comparison too and gives zero.
Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > NormalizeMinLength ? *this / m : Zero();
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > NormalizeMinLength ? *this / m : Zero();
}

Vector4 Vector4::Normalized() const {
    float m = Magnitude();
    return m > NormalizeMinLength ? *this / m : Zero();
}

// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector4 Min(Vector4 a, Vector4 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}
Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
Vector4 Max(Vector4 a, Vector4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return MoveTowardsImpl(current, target, maxDistance);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return MoveTowardsImpl(current, target, maxDistance);
}
Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
    return MoveTowardsImpl(current, target, maxDistance);
}

Vector2 ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector3 ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

// With normal (0, 1), direction (1, -1) has a dot product of -1 and comes back as (1, 1).
Vector2 Reflect(Vector2 direction, Vector2 normal) { return direction - normal * (2.0f * Dot(normal, direction)); }
Vector3 Reflect(Vector3 direction, Vector3 normal) { return direction - normal * (2.0f * Dot(normal, direction)); }

// Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) on (2, 0, 0)
// scales by 6 / 4 and gives (3, 0, 0).
Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.SqrMagnitude();
    if (sqr < std::numeric_limits<float>::min()) return Vector3::Zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

// A zero planeNormal projects to zero, so v comes back unchanged.
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// atan2 of |cross| over dot keeps precision for nearly parallel vectors, where acos does not.
float Angle(Vector2 from, Vector2 to) {
    // One root of the multiplied squares equals the product of both lengths.
    if (std::sqrt(from.SqrMagnitude() * to.SqrMagnitude()) < AngleMinLengthProduct) return 0.0f;
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Angle(Vector3 from, Vector3 to) {
    if (std::sqrt(from.SqrMagnitude() * to.SqrMagnitude()) < AngleMinLengthProduct) return 0.0f;
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

// Only the side axis points to matters, not its length; reversing axis flips the sign.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

}  // namespace engine
