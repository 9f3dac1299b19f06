#pragma once

#include "Engine/Core/Observations.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {
class Component;
}

// The runner's lines of what the world itself shows, printed as they change: world texts (a
// display's "GRANTED"), what each screen shows (the camera that renders into its picture, or the
// picture's own name) and lights switched in play. What a scene is built with stays quiet: only
// the changes after an object is first seen print, apart from a screen that already shows a
// camera then.
class WorldWatch {
public:
    // After each frame.
    void Poll();

private:
    struct Seen {
        std::string shown;      // what the player saw last
        uint64_t firstPoll = 0;
        uint64_t poll = 0;      // the last poll that saw it, to forget what has gone
    };

    void PollTexts();
    void PollScreens();
    void PollLights();
    // The entry of a component, made with `shown` when first seen (`fresh`).
    Seen& Look(std::unordered_map<uint64_t, Seen>& seen, uint64_t id, const std::string& shown, bool& fresh);
    // "path" + what, for a screen or a light.
    static void Report(engine::ObservationKind kind, const engine::Component& component, const std::string& what);
    // Forgets what this poll did not see, so the maps stay as large as the scenes.
    void Forget(std::unordered_map<uint64_t, Seen>& seen) const;

    uint64_t poll_ = 0;
    std::unordered_map<uint64_t, Seen> texts_;
    std::unordered_map<uint64_t, Seen> screens_;
    std::unordered_map<uint64_t, Seen> lights_;
};
