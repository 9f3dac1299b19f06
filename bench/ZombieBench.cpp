/*
 * Times frames of StreetScene while the player is carried round a circle, alone or with 20 zombies
 * in pursuit. StreetLoopFrames loads the scene, finds the player, spawns the zombies if asked,
 * lets the scene settle and only then starts timing. One Loop object serves both settling and
 * timing, so the player's path continues without a jump. If a step fails, the benchmark is skipped
 * with an error rather than measured in the wrong state.
 */
#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/Physics.h"

#include "bench/BenchScenes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::ZombieBehaviourAI;

constexpr float FrameTime = 1.0f / 60;
constexpr int Zombies = 20;
constexpr float LoopRadius = 5;
constexpr float LoopSeconds = 8;  // one lap: about 4 m/s, slower than a running zombie
constexpr int SettleFrames = 600;

// The player's root carried round a circle in the open street, one step per frame.
class Loop {
public:
    explicit Loop(engine::GameObject& player) : player_(player) {}
    void Step() {
        // The angle follows the frame count, not the clock. A lap takes 480 steps; step 120 is a
        // quarter turn and puts the player at x 0, z 5.
        const float a = 2 * engine::Mathf::Pi * float(frame_++) * FrameTime / LoopSeconds;
        player_.transform().SetPosition({LoopRadius * std::cos(a), 0.05f, LoopRadius * std::sin(a)});
        // Lets physics see the new position at once, before the frame that follows.
        engine::Physics::SyncTransforms();
    }

private:
    engine::GameObject& player_;
    long frame_ = 0;
};

// Zombies awake, never screaming, with harmless strikes, on a ring around the loop.
std::vector<ZombieBehaviourAI*> SpawnChasers() {
    std::vector<ZombieBehaviourAI*> out;
    for (int i = 0; i < Zombies; ++i) {
        engine::GameObject* z = engine::SceneLoader::InstantiateTemplate("Templates/Zombie");
        // An empty list, not a partial one, tells the caller that spawning failed.
        if (!z) return {};
        z->SetName("BenchZombie" + std::to_string(i));
        const float a = 2 * engine::Mathf::Pi * float(i) / Zombies;
        // The ring lies 4 m outside the player's circle. Zombie 5 has a quarter turn, so it stands
        // at x 0, z 9 with a yaw of 180 degrees.
        z->transform().SetPosition({9 * std::cos(a), 0, 9 * std::sin(a)});
        // Facing the loop's centre.
        const float yaw = std::atan2(-std::cos(a), -std::sin(a)) * engine::Mathf::Rad2Deg;
        z->transform().SetRotation(engine::Quaternion::Euler({0, yaw, 0}));
        auto* ai = z->GetComponent<ZombieBehaviourAI>();
        if (!ai) return {};
        ai->ZombieId = 100 + i;
        ai->sleepBehaviour = ZombieBehaviourAI::StartingSleep::None;
        ai->behaviourSettings.enableScream = false;
        ai->behaviourSettings.damageThreat = false;
        ai->behaviourSettings.enableHunger = false;
        ai->behaviourSettings.enableAgony = false;
        out.push_back(ai);
    }
    return out;
}

// Both the chase state and canChasePlayer are required. An empty list passes, so callers check
// withZombies first.
bool AllChasing(const std::vector<ZombieBehaviourAI*>& zombies) {
    for (const ZombieBehaviourAI* z : zombies)
        if (z->primaryBehaviour != ZombieBehaviourAI::PrimaryBehaviour::Chase || !z->canChasePlayer) return false;
    return true;
}

void StreetLoopFrames(benchmark::State& state, bool withZombies) {
    if (!bench::LoadBundledScene("StreetScene")) {
        state.SkipWithError("StreetScene did not load");
        return;
    }
    engine::Runtime& rt = engine::Runtime::Get();
    auto* controller = rt.FindObjectOfType<Vorlun::Player::PlayerController>();
    if (!controller) {
        state.SkipWithError("no player");
        return;
    }
    Loop loop(controller->gameObject());
    std::vector<ZombieBehaviourAI*> zombies;
    if (withZombies) {
        zombies = SpawnChasers();
        if (zombies.size() != Zombies) {
            state.SkipWithError("the Zombie template did not load");
            return;
        }
    }
    // The same settling frames either way; with zombies they must all be chasing before timing.
    int settle = 0;
    // With zombies, settling ends as soon as all of them chase and more than 120 frames have gone
    // by; otherwise it runs the full 600. The loop may also end by running out of frames, so the
    // chase is checked again below.
    for (; settle < SettleFrames && !(withZombies && AllChasing(zombies) && settle > 120); ++settle) {
        loop.Step();
        rt.Frame(FrameTime);
    }
    if (withZombies && !AllChasing(zombies)) {
        state.SkipWithError("not every zombie is chasing the player");
        return;
    }
    for (auto _ : state) {
        loop.Step();
        rt.Frame(FrameTime);
    }
    rt.Reset();
}

void BM_StreetLoopFrame(benchmark::State& state) { StreetLoopFrames(state, false); }
// 600 frames are 10 s of play, or one and a quarter laps. The count is also part of the name that
// main looks up.
BENCHMARK(BM_StreetLoopFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_StreetLoopFrame20Zombies(benchmark::State& state) { StreetLoopFrames(state, true); }
BENCHMARK(BM_StreetLoopFrame20Zombies)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
