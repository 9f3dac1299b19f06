#include "Core/Base/DragRigidbody/DraggableObject.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/WaterVolume.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float StepTime = 0.02f;  // one frame of this length runs exactly one physics step
constexpr int Props = 20;

// A pool with its surface at y 0 over a floor, and 20 half-submerged boxes of 64 voxels each that
// float, or only lie in the water when `buoyancy` is off.
void BuildPool(bool buoyancy) {
    engine::InstallPhysics();
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.CreateScene("Pool");
    engine::GameObject* floor = rt.CreateObject("Floor");
    floor->transform().SetPosition({0, -2.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    engine::GameObject* pool = rt.CreateObject("Water");
    auto* trigger = pool->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, -1.5f, 0};
    trigger->size = {30, 3, 30};
    pool->AddComponent<engine::WaterVolume>();
    for (int i = 0; i < Props; ++i) {
        engine::GameObject* prop = rt.CreateObject("Crate");
        prop->transform().SetPosition({-8.0f + 4.0f * float(i % 5), 0, -6.0f + 4.0f * float(i / 5)});
        prop->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        prop->AddComponent<engine::Rigidbody>();
        auto* draggable = prop->AddComponent<Vorlun::Systems::DraggableObject>();
        draggable->normalizedVoxelSize = 0.25f;
        draggable->enableBuoyancy = buoyancy;
    }
    for (int i = 0; i < 50; ++i) rt.Frame(StepTime);  // first contact with the water cuts the voxels
}

void PoolSteps(benchmark::State& state, bool buoyancy) {
    BuildPool(buoyancy);
    engine::Runtime& rt = engine::Runtime::Get();
    for (auto _ : state) rt.Frame(StepTime);
    rt.Reset();
}

void BM_PhysicsStep20FloatingProps(benchmark::State& state) { PoolSteps(state, true); }
BENCHMARK(BM_PhysicsStep20FloatingProps)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep20PropsNoBuoyancy(benchmark::State& state) { PoolSteps(state, false); }
BENCHMARK(BM_PhysicsStep20PropsNoBuoyancy)->Unit(benchmark::kMicrosecond);

}  // namespace
