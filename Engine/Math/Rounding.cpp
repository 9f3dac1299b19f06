#include "Engine/Math/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {
// A float outside the int range (or NaN) has no int value; converting it is undefined.
int SaturateToInt(float whole) {
    if (std::isnan(whole)) return 0;
    // 2^31 is exact in float; anything at or above it is out of range.
    if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
}  // namespace

float Round(float value) {
    if (!std::isfinite(value)) return value;
    float lower = std::floor(value);
    float fraction = value - lower;  // exact for floats
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float value) { return SaturateToInt(Round(value)); }
int TruncToInt(float value) { return SaturateToInt(std::trunc(value)); }
int FloorToInt(float value) { return SaturateToInt(std::floor(value)); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(value)); }

double RoundHalfEven(double value, int digits) {
    if (!std::isfinite(value)) return value;
    // Every double this large is a whole number already.
    if (std::fabs(value) >= 1e16) return value;
    digits = std::clamp(digits, 0, 15);
    // Fixed-precision formatting rounds on the exact binary value, ties to even, which is
    // precisely the rule wanted; scaling by 10^digits first would round twice.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    if (written.ec != std::errc{}) return value;
    double result = value;
    auto parsed = std::from_chars(buffer, written.ptr, result);
    if (parsed.ec != std::errc{}) return value;
    return result;
}

}  // namespace engine
