/*
 * Moves a value towards a target as a damped spring, for floats, vectors and angles. Each call
 * derives the spring constants, limits the gap, integrates one step and snaps to the target if the
 * step passed it. Only the caller's velocity carries over between calls.
 */
#include "Engine/Math/SmoothDamp.h"

#include "Engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct Spring {
    float omega;
    float decay;
};

// Raises smoothTime through the reference, so the callers' speed limit uses the same floor and
// omega never divides by zero. With smoothTime 1 and dt 0.5, x is 1 and decay is 1 / 2.715 =
// 0.368, close to exp(-1).
Spring MakeSpring(float& smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float dt) {
    Spring s = MakeSpring(smoothTime, dt);
    V originalTarget = target;
    V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    V temp = (velocity + change * s.omega) * dt;
    velocity = (velocity - temp * s.omega) * s.decay;
    V out = target + (change + temp) * s.decay;
    // A positive dot product means out lies beyond the target as seen from current.
    if (Dot(originalTarget - current, out - originalTarget) > 0.0f) {
        // Set to zero rather than derived from the overshoot: that would divide by dt.
        out = originalTarget;
        velocity = V{};
    }
    return out;
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    Spring s = MakeSpring(smoothTime, dt);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed: from 0 to 20 with maxSpeed 10 and smoothTime 0.5, change
    // is -5 and the working target 5.
    float change = Mathf::Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + s.omega * change) * dt;
    velocity = (velocity - s.omega * temp) * s.decay;
    float out = target + (change + temp) * s.decay;
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = 0.0f;
    }
    return out;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed, float dt) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float dt) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, dt);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // Rebuilds the target next to current, so 350 to 10 runs from 350 to 370.
    return SmoothDamp(current, current + Mathf::DeltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}

}  // namespace engine
