#pragma once

#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The record of what the sources were asked to do, for assertions.
class AudioSystem {
public:
    struct Call {
        int64_t frame = 0;
        std::string object;  // path of the source's object
        std::string call;    // "Play", "PlayOneShot", "PlayClipAtPoint", "Pause", "UnPause", "Stop"
        std::string clip;    // clip name, empty without one
        float volume = 0;    // the source's volume (times the scale for one-shots)
        Vector3 position;    // the source's world position
    };

    // The newest calls, at most MaxCalls; older ones are dropped so a long run stays bounded.
    static constexpr size_t MaxCalls = 4096;
    static const std::vector<Call>& calls();
    static void ClearCalls();
    static void Record(Call call);
    // Calls of one kind, oldest first.
    static std::vector<Call> CallsNamed(const std::string& call);

    // Volume, pause and the log back to their start-up state (test host).
    static void Reset();
};

}  // namespace engine
