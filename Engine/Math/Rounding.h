#pragma once

namespace engine {

// Nearest whole number, ties to even: 42.5 → 42, 43.5 → 44, -0.5 → 0.
float Round(float value);
// Round() as an int. Out-of-range values saturate to the int limits and NaN gives 0.
int RoundToInt(float value);
// Separate calls for the other directions; same saturation as RoundToInt.
int TruncToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// Rounds to `digits` decimals (clamped to 0..15), ties to even, deciding on the exact decimal
// value of the double: 0.125 is exact in binary and goes to 0.12, while 2.675 is really
// 2.67499999… and goes to 2.67. Non-finite values come back unchanged.
double RoundHalfEven(double value, int digits);

}  // namespace engine
