#pragma once

#include <string>
#include <string_view>

namespace engine {

// What an animator reports about a state it plays.
struct AnimatorStateInfo {
    std::string name;
    std::string fullPath;  // "<layer>.<state>"
    float length = 0;      // seconds, one pass at speed 1
    float speed = 1;
    bool loop = false;
    // Passes completed plus the fraction of the current one (1.5 is half-way through the second).
    float normalizedTime = 0;
    bool valid = false;  // false when there is no such state (no controller, no transition)

    bool IsName(std::string_view n) const { return valid && (n == name || n == fullPath); }
};

}  // namespace engine
