#include "Engine/Math/Random.h"

#include "Engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
// 24 bits is all a float mantissa holds; dividing by 2^24 - 1 reaches 1.0 exactly.
constexpr float UnitScale = 1.0f / 16777215.0f;
}  // namespace

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = state_;
    state_ = old * Multiplier + increment_;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Width in 64 bits: max - min can exceed INT_MAX.
    auto bound = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    auto bound32 = static_cast<std::uint32_t>(bound);
    // Reject the low values that would make some results more likely than others.
    std::uint32_t threshold = static_cast<std::uint32_t>(-bound32) % bound32;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % bound32));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8) * UnitScale; }

float Random::Range(float min, float max) {
    float t = Value();
    // This form hits both ends exactly and cannot overflow for far-apart ends.
    return min * (1.0f - t) + max * t;
}

Vector2 Random::InsideUnitCircle() {
    // No rejection loop: every call takes the same number of draws, which keeps sequences stable.
    float angle = Range(0.0f, 2.0f * Mathf::Pi);
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Random& GlobalRandom() {
    static Random instance;
    return instance;
}

}  // namespace engine
