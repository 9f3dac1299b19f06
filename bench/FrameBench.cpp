/*
 * Times the engine's frame update and scene loading, and holds the program's main function, which
 * runs the registered benchmarks and prints ratios between pairs of them. Results travel through
 * bench::Results(): the reporter stores each time under its benchmark's name as runs finish, and
 * main looks the names up once everything is done. The frame benchmark and the plain loop do the
 * same additions on the same number of spinners, so their ratio shows what the engine adds to a
 * bare virtual call. A ratio is printed only when both its times are above zero, so a filtered run
 * prints fewer lines.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/TypeRegistry.h"
#include "bench/BenchResults.h"
#include "bench/PlainSpinner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

// Keep this a multiple of 10, since BM_RuntimeFrame puts ten components on each object. The text
// that main prints says 10,000 and has to change along with it.
constexpr int ComponentCount = 10000;
constexpr int ObjectCount = 1000;

class Spinner : public engine::Component {
public:
    float angle = 0;
    float speed = 1;
    void OnFrame() override { angle += speed; }
    // The scene text from WriteSceneFile sets "speed" by the name given here.
    static void Reflect(engine::TypeBuilder<Spinner>& type) {
        type.Field("angle", &Spinner::angle);
        type.Field("speed", &Spinner::speed);
    }
};

void BM_RuntimeFrame(benchmark::State& state) {
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.CreateScene("Bench");
    for (int i = 0; i < ComponentCount / 10; ++i) {
        auto* o = rt.CreateObject("O" + std::to_string(i));
        for (int j = 0; j < 10; ++j) o->AddComponent<Spinner>();
    }
    // This frame is left untimed so that one-off start work stays out of the measured ones.
    rt.Frame(1.0f / 60);  // starts
    for (auto _ : state) rt.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * ComponentCount);
    rt.Reset();
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    // The same work through a plain loop of virtual calls (see PlainSpinner.h).
    std::vector<std::unique_ptr<bench::PlainBase>> objects;
    for (int i = 0; i < ComponentCount; ++i) objects.push_back(bench::MakePlainSpinner());
    for (auto _ : state) {
        for (auto& o : objects) o->OnFrame();
        // Forces the new angles to be written to memory in each pass; otherwise the compiler could
        // merge or drop additions whose result nobody reads.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ComponentCount);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

std::filesystem::path WriteSceneFile() {
    auto dir = std::filesystem::temp_directory_path() / "shipwreck-bench";
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream out(dir / "Scenes" / "Big.json");
    out << "{\"objects\":[";
    for (int i = 0; i < ObjectCount; ++i) {
        if (i) out << ",";
        out << "{\"id\":" << i + 1 << ",\"name\":\"Object " << i << "\",\"position\":[" << i << ",0,0]";
        // Ids are one above the index, so (i / 10) + 1 is the id of object i / 10. Object 25 gets
        // parent id 3, which is object 2. A parent is thus written before its children, and object
        // 0 is the root.
        if (i > 0) out << ",\"parent\":" << (i / 10) + 1;
        out << ",\"components\":[{\"type\":\"Spinner\",\"fields\":{\"speed\":" << (i % 7) << "}}]}";
    }
    out << "]}";
    // The stream closes as the function returns, so the file is complete before the caller loads
    // it.
    return dir;
}

void BM_LoadScene1000Objects(benchmark::State& state) {
    auto dir = WriteSceneFile();
    engine::Assets::SetRoot(dir);
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.SetSceneBuilder(engine::SceneLoader::Builder());
    rt.SetSceneRegistry({{"Big", "Scenes/Big", 0}});
    // Nothing is reset between passes, so from the second pass on a load starts with the previous
    // scene still in the runtime.
    for (auto _ : state) {
        if (!rt.LoadSceneNow("Big")) state.SkipWithError("scene did not load");
    }
    rt.Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The time is in the unit the benchmark was registered with, so two benchmarks compared in
        // main need the same unit. A later run of the same name replaces the earlier value.
        for (const auto& r : runs) bench::Results()[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogEcho(false);
    // The scene file names its components "Spinner", so the type has to be registered before the
    // load benchmark runs.
    engine::TypeRegistry::Get().Add<Spinner>("Spinner");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // With --benchmark_repetitions the medians are compared: the machine may be shared.
    auto& r = bench::Results();
    // Prefers the median that repetitions produce, then the plain name, and gives 0 for a
    // benchmark that did not run.
    auto time = [&r](const std::string& name) {
        if (auto it = r.find(name + "_median"); it != r.end()) return it->second;
        auto it = r.find(name);
        return it == r.end() ? 0.0 : it->second;
    };
    double engineFrame = time("BM_RuntimeFrame");
    double plainLoop = time("BM_PlainVirtualLoop");
    if (engineFrame > 0 && plainLoop > 0)
        std::printf("frame of 10,000 components / plain virtual loop: %.2fx\n", engineFrame / plainLoop);
    double walking = time("BM_ShipStartFrameWalking");
    double still = time("BM_ShipStartFrameStill");
    if (walking > 0 && still > 0)
        std::printf("ShipStartScene frame, player moving / player still: %.2fx\n", walking / still);
    double sweeps = time("BM_CapsuleSweeps1000");
    double rays = time("BM_RayCasts1000");
    if (sweeps > 0 && rays > 0) std::printf("1,000 capsule sweeps / 1,000 ray casts: %.2fx\n", sweeps / rays);
    double levelSave = time("BM_LevelSave");
    double saveJson = time("BM_LevelSaveJsonOnly");
    if (levelSave > 0 && saveJson > 0)
        std::printf("level save (collect + serialise) / JSON serialise of the document: %.2fx\n", levelSave / saveJson);
    double levelRestore = time("BM_LevelRestore");
    double restoreJson = time("BM_LevelRestoreJsonOnly");
    if (levelRestore > 0 && restoreJson > 0)
        std::printf("level restore (parse + apply) / JSON parse of the document: %.2fx\n", levelRestore / restoreJson);
    double floating = time("BM_PhysicsStep20FloatingProps");
    double sunk = time("BM_PhysicsStep20PropsNoBuoyancy");
    if (floating > 0 && sunk > 0)
        std::printf("physics step, 20 floating props of 64 voxels / 20 props without buoyancy: %.2fx\n", floating / sunk);
    // A fixed iteration count becomes part of the benchmark's name. If Iterations(600) changes in
    // the registration, this suffix must follow or the lookup gives 0 and the line disappears.
    double chased = time("BM_StreetLoopFrame20Zombies/iterations:600");
    double alone = time("BM_StreetLoopFrame/iterations:600");
    if (chased > 0 && alone > 0)
        std::printf("StreetScene frame, 20 zombies chasing / none: %.0f us / %.0f us = %.2fx, +%.0f us\n", chased, alone,
                    chased / alone, chased - alone);
    double street = time("BM_StreetLoopFrame/iterations:600");
    if (street > 0 && engineFrame > 0)
        std::printf("StreetScene frame / frame of 10,000 components: %.0f us / %.0f us = %.2fx\n", street, engineFrame,
                    street / engineFrame);
    // Milliseconds, as BM_DefaultRun is registered, hence the division by 1000 below: 90 s of play
    // in 3000 ms prints as 30.0x.
    double runMs = time("BM_DefaultRun/iterations:1");
    double played = bench::PlaySeconds()["BM_DefaultRun"];
    if (runMs > 0 && played > 0)
        std::printf("default run: %.1f s of play in %.1f s of real time = %.1fx real time\n", played, runMs / 1000,
                    played / (runMs / 1000));
    return 0;
}
