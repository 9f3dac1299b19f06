#pragma once

namespace Kestrane::Helpers {

// A frame time that keeps running while the game's time scale is 0 (the look in the pause menu).
// Real seconds since start-up; each owner keeps its own and calls UpdateTime once per frame.
class Timekeeper {
public:
    void UpdateTime();
    // The unscaled frame time while time runs; the real time since the last UpdateTime at scale 0.
    float deltaTime() const;

    float prevRealTime = 0;
    float thisRealTime = 0;
};

}  // namespace Kestrane::Helpers
