/*
 * Times the baking of a navigation mesh over a large walled floor, and a path query across it from
 * near one corner to near the opposite one. Both benchmarks build the same yard in the active
 * scene; the query bakes once before its loop, so baking stays out of its time.
 */
#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshPath.h"
#include "Engine/Physics/BoxCollider.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A 120 x 120 m floor (the size of the largest level) with a grid of 64 wall pieces on it.
void BuildYard() {
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.CreateScene("Yard");
    engine::GameObject* floor = rt.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {120, 1, 120};
    for (int i = 0; i < 64; ++i) {
        engine::GameObject* wall = rt.CreateObject("Wall" + std::to_string(i));
        // Eight columns and eight rows, 15 m apart, from -52.5 to 52.5. Wall 10 is in column 2 of
        // row 1, at x -22.5 and z -37.5. Half the 3 m height puts the base on the floor's top at y
        // 0.
        wall->transform().SetPosition({-52.5f + 15.0f * float(i % 8), 1.5f, -52.5f + 15.0f * float(i / 8)});
        wall->AddComponent<engine::BoxCollider>()->size = i % 2 ? engine::Vector3{6, 3, 0.2f} : engine::Vector3{0.2f, 3, 6};
    }
}

void BM_BakeFloor120x120(benchmark::State& state) {
    BuildYard();
    engine::Scene& scene = *engine::Runtime::Get().activeScene();
    for (auto _ : state) {
        if (!engine::NavMesh::Bake(scene)) state.SkipWithError("nothing was baked");
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_BakeFloor120x120)->Unit(benchmark::kMillisecond);

void BM_PathAcross120x120(benchmark::State& state) {
    BuildYard();
    if (!engine::NavMesh::Bake(*engine::Runtime::Get().activeScene())) {
        state.SkipWithError("nothing was baked");
        return;
    }
    engine::NavMeshPath path;
    for (auto _ : state) {
        engine::NavMesh::CalculatePath({-58, 0, -58}, {58, 0, 58}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_PathAcross120x120)->Unit(benchmark::kMicrosecond);

}  // namespace
