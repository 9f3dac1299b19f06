#pragma once

#include <limits>
#include <numbers>

namespace engine::Mathf {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive float (denormal), not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// 0 when a == b.
float InverseLerp(float a, float b, float value);

// Wraps t into [0, length].
float Repeat(float t, float length);
// Goes 0 → length → 0 as t grows.
float PingPong(float t, float length);
// Hermite ease between from and to; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);

// +1 for zero, so a quantity at rest counts as positive.
float Sign(float f);

// Shortest signed difference in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Relative tolerance of 1e-6, with an absolute floor of 8 denormal minimums near zero.
bool Approximately(float a, float b);

}  // namespace engine::Mathf
