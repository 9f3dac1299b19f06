#pragma once

namespace engine {

// How a legacy clip treats time past its end. Stored in data as an int: only append, never renumber.
enum class WrapMode {
    Default = 0,       // the player's mode; Once when that is Default too
    Once = 1,          // stops (and rewinds) in the frame its time reaches the length
    Loop = 2,          // starts over, firing its events again on every pass
    PingPong = 4,      // runs back and forth
    ClampForever = 8,  // holds the last pose and keeps playing
};

}  // namespace engine
