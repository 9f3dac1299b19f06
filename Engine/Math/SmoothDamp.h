#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

// Critically damped spring towards target: a cheap approximation of exp(-2 dt / smoothTime).
// velocity is carried by the caller between calls. dt is the step length in seconds (normally
// the scaled frame delta); pass Mathf::Infinity as maxSpeed for no speed limit.
// When a step would pass the target it lands on it and the velocity becomes 0, also for dt = 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed, float dt);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float dt);
// Degrees; takes the short way round, so the result may leave [0, 360).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace engine
