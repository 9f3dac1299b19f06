#include "Engine/Math/Perlin.h"

#include "Engine/Math/Mathf.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {
// Lattice coordinate wrapped to 32 bits; a plain cast of a huge float would be undefined.
std::uint32_t Cell(double whole) {
    double wrapped = std::fmod(whole, 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(wrapped));
}

// Integer hash of a lattice point, so no permutation table is needed.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Dot of one of eight gradient directions with the offset from the lattice point.
float Gradient(std::uint32_t hash, float dx, float dy) {
    switch (hash & 7u) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    double fx = std::floor(static_cast<double>(x));
    double fy = std::floor(static_cast<double>(y));
    float dx = static_cast<float>(x - fx);
    float dy = static_cast<float>(y - fy);
    std::uint32_t ix = Cell(fx), iy = Cell(fy);
    float n00 = Gradient(Hash(ix, iy), dx, dy);
    float n10 = Gradient(Hash(ix + 1, iy), dx - 1.0f, dy);
    float n01 = Gradient(Hash(ix, iy + 1), dx, dy - 1.0f);
    float n11 = Gradient(Hash(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
    float u = Fade(dx), v = Fade(dy);
    float n = Mathf::LerpUnclamped(Mathf::LerpUnclamped(n00, n10, u), Mathf::LerpUnclamped(n01, n11, u), v);
    // The raw value lies within about ±1; map it to [0, 1].
    return Mathf::Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
