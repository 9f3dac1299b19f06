/*
 * Times frames of ShipStartScene with the player idle or walking, and batches of capsule sweeps
 * and ray casts against the same scene. Each benchmark loads the scene afresh and runs 30 untimed
 * frames before measuring, and skips with an error if loading fails. Sweeps and rays share their
 * start points, direction and 8 m reach, so their times can be compared directly.
 */
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/PhysicsWorld.h"

#include "bench/BenchScenes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float FrameTime = 1.0f / 60;
// QueryStarts lays these out as 50 columns by 20 rows, so its divisors depend on this number.
constexpr int Queries = 1000;

// The bundled start scene, loaded the way the runner loads it.
bool LoadShipStartScene() {
    if (!bench::LoadBundledScene("ShipStartScene")) return false;
    for (int i = 0; i < 30; ++i) engine::Runtime::Get().Frame(FrameTime);  // starts and settling
    return true;
}

void ShipStartFrames(benchmark::State& state, bool walking) {
    if (!LoadShipStartScene()) {
        state.SkipWithError("ShipStartScene did not load");
        return;
    }
    engine::Runtime& rt = engine::Runtime::Get();
    int frame = 0;
    // The stick is set only on frames 0, 60, 120 and so on, and holds in between: forward for
    // frames 0 to 59, back for 60 to 119.
    for (auto _ : state) {
        // Back and forth across the bridge, so the capsule keeps moving instead of resting on a wall.
        if (walking && frame % 60 == 0) engine::Input().SetControl("<Gamepad>/leftStick", {0, (frame / 60) % 2 ? -1.0f : 1.0f});
        rt.Frame(FrameTime);
        ++frame;
    }
    // Centres the stick again so that a benchmark run later does not begin with the player being
    // pushed.
    engine::Input().SetControl("<Gamepad>/leftStick", {0, 0});
    rt.Reset();
}

void BM_ShipStartFrameStill(benchmark::State& state) { ShipStartFrames(state, false); }
BENCHMARK(BM_ShipStartFrameStill)->Unit(benchmark::kMicrosecond);

void BM_ShipStartFrameWalking(benchmark::State& state) { ShipStartFrames(state, true); }
BENCHMARK(BM_ShipStartFrameWalking)->Unit(benchmark::kMicrosecond);

// Start points spread over the bridge at chest height, each aimed at a wall.
std::vector<engine::Vector3> QueryStarts() {
    std::vector<engine::Vector3> starts;
    // x runs from -5 to 4.8 in steps of 0.2, and z from -3 to 2.7 in steps of 0.3. Point 125 is
    // column 25 of row 2, at x 0 and z -2.4.
    for (int i = 0; i < Queries; ++i) starts.emplace_back(-5.0f + 10.0f * float(i % 50) / 50, 1.1f, -3.0f + 6.0f * float(i / 50) / 20);
    return starts;
}

void BM_CapsuleSweeps1000(benchmark::State& state) {
    if (!LoadShipStartScene()) {
        state.SkipWithError("ShipStartScene did not load");
        return;
    }
    auto* player = engine::Runtime::Get().FindObjectOfType<Vorlun::Player::PlayerController>();
    engine::CharacterController* capsule = player ? player->CharacterControl() : nullptr;
    if (!capsule) {
        state.SkipWithError("no player capsule");
        return;
    }
    // Once before the loop is enough, because no frame runs and nothing moves while the queries
    // are timed.
    engine::Physics::SyncTransforms();
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    const std::vector<engine::Vector3> starts = QueryStarts();
    for (auto _ : state) {
        // The count exists to be handed to DoNotOptimize, which keeps the compiler from discarding
        // the queries.
        int hits = 0;
        for (const engine::Vector3& from : starts)
            hits += world.SweepCapsule(*capsule, 0.4f, 2.0f, from, from + engine::Vector3(0, 0, 8)).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * Queries);
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_CapsuleSweeps1000)->Unit(benchmark::kMicrosecond);

void BM_RayCasts1000(benchmark::State& state) {
    if (!LoadShipStartScene()) {
        state.SkipWithError("ShipStartScene did not load");
        return;
    }
    engine::Physics::SyncTransforms();
    const std::vector<engine::Vector3> starts = QueryStarts();
    for (auto _ : state) {
        int hits = 0;
        for (const engine::Vector3& from : starts) hits += engine::Physics::Raycast(from, {0, 0, 1}, 8).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * Queries);
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_RayCasts1000)->Unit(benchmark::kMicrosecond);

}  // namespace
