#include "App/RunOptions.h"
#include "App/Runner.h"

#include "bench/BenchResults.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

// The last play time the runner printed ("[  12.34] kind: text"), in seconds; 0 when none.
double LastPlayTime(const std::string& printed) {
    static const std::regex stamp(R"(^\[\s*([0-9]+\.[0-9]+)\])");
    double last = 0;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, stamp)) last = std::stod(m[1].str());
    }
    return last;
}

// The bundled default run, as `shipwreck` plays it with no arguments, on a fresh data folder.
void BM_DefaultRun(benchmark::State& state) {
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "shipwreck-bench-default-run";
    double playSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        state.ResumeTiming();
        RunOptions options;
        options.dataDir = dataDir.string();
        std::ostringstream out, err;
        if (RunGame(options, out, err) != 0) {
            state.SkipWithError("the default run failed");
            return;
        }
        playSeconds = LastPlayTime(out.str());
    }
    bench::PlaySeconds()["BM_DefaultRun"] = playSeconds;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_DefaultRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
