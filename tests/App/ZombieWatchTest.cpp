#include "App/ZombieWatch.h"

#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vorlun::Systems::NPCHealth;
using Vorlun::Systems::ZombieBehaviourAI;
using Primary = ZombieBehaviourAI::PrimaryBehaviour;
using Secondary = ZombieBehaviourAI::SecondaryBehaviour;
using Lines = std::vector<std::string>;

// A zombie and a player whose fields the test sets by hand; their own frames are switched off so
// only the test moves them. The watcher polls after each frame, as the runner does.
class ZombieWatchTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        token = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Info) lines.push_back(text);
        });
        player = Spawn("Player")->AddComponent<Vorlun::Player::HealthManager>();
        player->SetEnabled(false);
        player->Health = 100;
        zombie = MakeZombie("Zombie3");
    }
    void TearDown() override {
        engine::RemoveObservationListener(token);
        EngineTest::TearDown();
    }

    ZombieBehaviourAI* MakeZombie(const std::string& name) {
        engine::GameObject* root = Spawn(name);
        auto* health = root->AddComponent<NPCHealth>();
        health->SetEnabled(false);
        health->Health = 100;
        health->MaxHealth = 100;
        auto* brain = root->AddComponent<ZombieBehaviourAI>();
        brain->SetEnabled(false);
        brain->health = health;
        brain->sleepBehaviour = ZombieBehaviourAI::StartingSleep::StandUpFront;
        return brain;
    }
    // Past the set-up time in which changes are the scene's own.
    void Settle() { Frames(static_cast<int>(ZombieWatch::SettleSeconds * 60) + 2); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            watch.Poll();
        }
    }
    Lines Take() {
        Lines out;
        out.swap(lines);
        return out;
    }
    void Chase(ZombieBehaviourAI& z, bool pending) {
        z.primaryBehaviour = Primary::Chase;
        z.canChasePlayer = true;
        z.secondaryPending = pending;
    }

    ZombieWatch watch;
    Vorlun::Player::HealthManager* player = nullptr;
    ZombieBehaviourAI* zombie = nullptr;
    Lines lines;
    int token = 0;
};

TEST_F(ZombieWatchTest, AFightPrintsEachThingThePlayerSeesOnceInItsOrder) {
    Settle();
    EXPECT_EQ(Take(), Lines{});

    zombie->sleepBehaviour = ZombieBehaviourAI::StartingSleep::None;
    zombie->primaryBehaviour = Primary::Chase;
    Frames(2);
    zombie->secondaryBehaviour = Secondary::Scream;
    Chase(*zombie, true);  // still screaming: not running yet
    Frames(2);
    zombie->secondaryBehaviour = Secondary::Normal;
    zombie->secondaryPending = false;
    Frames(2);
    zombie->secondaryPending = true;  // a pause inside the chase is no new chase
    Frames(1);
    zombie->secondaryPending = false;
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Zombie3 wakes", "Zombie3 screams", "Zombie3 runs at you"}));

    // A strike that misses, then one that hurts over two frames: one line for the hurting one.
    zombie->canAttack = false;
    Frames(3);
    zombie->canAttack = true;
    Frames(1);
    zombie->canAttack = false;
    Frames(1);
    player->Health = 80;
    Frames(1);
    player->Health = 75;
    Frames(1);
    zombie->canAttack = true;
    Frames(1);
    player->Health = 60;  // hurt by something else between strikes
    Frames(1);
    EXPECT_EQ(Take(), Lines{"Zombie3 strikes you"});

    zombie->health->Health = 70;
    Frames(1);
    zombie->health->Health = 100;  // a meal
    Frames(1);
    zombie->health->Health = 0;
    zombie->isDead = true;
    zombie->canChasePlayer = false;
    Frames(1);
    zombie->health->Health = -20;  // later hits on the corpse
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"Zombie3 is hit", "Zombie3 is hit", "Zombie3 dies"}));
}

TEST_F(ZombieWatchTest, AChaseThatEndsAliveIsLostAndTheNextOneIsNews) {
    zombie->sleepBehaviour = ZombieBehaviourAI::StartingSleep::None;
    Settle();
    Chase(*zombie, false);
    Frames(1);
    zombie->primaryBehaviour = Primary::Attracted;
    zombie->canChasePlayer = false;
    Frames(2);
    Chase(*zombie, false);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Zombie3 runs at you", "Zombie3 loses you", "Zombie3 runs at you"}));
}

TEST_F(ZombieWatchTest, WhatTheSceneBuildsOrRestoresIsQuietAndEachZombieSpeaksForItself) {
    // A restore in the first moments: awake, chasing, hurt and even dead.
    Frames(1);
    zombie->sleepBehaviour = ZombieBehaviourAI::StartingSleep::None;
    Chase(*zombie, false);
    zombie->health->Health = 40;
    ZombieBehaviourAI* other = MakeZombie("Zombie1");
    Frames(1);
    other->isDead = true;
    Settle();
    EXPECT_EQ(Take(), Lines{});

    other->isDead = false;  // nothing brings a dead zombie back to the player's eyes
    other->sleepBehaviour = ZombieBehaviourAI::StartingSleep::None;
    zombie->health->Health = 30;
    Frames(1);
    EXPECT_EQ(Take(), Lines{"Zombie3 is hit"});
}

}  // namespace
