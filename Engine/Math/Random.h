#pragma once

#include "Engine/Math/Vector.h"

#include <cstdint>

namespace engine {

// PCG32 (XSH RR, 64-bit state) with a fixed default seed, so runs repeat exactly. Game code uses
// GlobalRandom(); services own their own instance so their draws do not shift the game's.
// Not thread-safe: use one instance per thread.
class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 42;
    static constexpr std::uint64_t DefaultStream = 54;

    Random() { Seed(DefaultSeed, DefaultStream); }
    explicit Random(std::uint64_t seed, std::uint64_t stream = DefaultStream) { Seed(seed, stream); }

    // Same seed and stream, same sequence. Different streams give independent sequences.
    void Seed(std::uint64_t seed, std::uint64_t stream = DefaultStream);

    // Uniform over all 32-bit values.
    std::uint32_t NextUInt();
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included (also when max < min).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    // Unit length.
    Vector3 OnUnitSphere();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

// The process-wide generator, main thread only. Reseed it with Seed() for repeatable draws.
Random& GlobalRandom();

}  // namespace engine
