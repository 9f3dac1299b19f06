#pragma once

namespace engine {

// 2D gradient noise: smooth, the same on every run and machine, in [0, 1] (0.5 on every lattice
// point). Non-finite coordinates give 0.5.
float PerlinNoise(float x, float y);

}  // namespace engine
