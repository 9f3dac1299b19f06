#pragma once

#include "Engine/Core/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Vorlun::Player {
class HealthManager;
}

namespace Vorlun::Systems {
class ZombieBehaviourAI;
}

// The runner's lines of what a player sees a zombie start doing: "Zombie3 wakes", "screams",
// "runs at you", "strikes you", "is hit", "loses you", "dies". Each prints once per change. What a
// zombie's scene builds or restores in its first moments stays quiet: those are not the player's doing.
class ZombieWatch {
public:
    // Play time after a zombie is first seen in which its changes are its scene's set-up or a restore.
    static constexpr double SettleSeconds = 0.25;

    // After each frame.
    void Poll();

private:
    struct Seen {
        bool asleep = false;
        bool screaming = false;
        bool chasing = false;
        bool striking = false;  // a strike is under way
        bool struck = false;    // this strike has already hurt the player
        bool dead = false;
        int health = 0;
        double firstSeen = 0;
        uint64_t poll = 0;  // the last poll that saw it, to forget what has gone
    };

    void Look(Vorlun::Systems::ZombieBehaviourAI& zombie, bool playerHurt, double now);

    uint64_t poll_ = 0;
    std::unordered_map<uint64_t, Seen> zombies_;
    engine::Ref<Vorlun::Player::HealthManager> player_;
    float playerHealth_ = 0;
};
