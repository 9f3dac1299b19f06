/*
 * Gives the engine tests a repeatable world in which time moves only by the frames a test asks
 * for. Process-wide registration happens once, while scenes, simulated services, clock, random
 * numbers and data folder are renewed for each test. Set-up and teardown share one reset routine,
 * so state from one test does not carry into the next. The step helpers all end in the runtime's
 * frame call, and the log capture lets a test check what those frames reported.
 */
#include "tests/Host/TestHost.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/EngineTypes.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Math/Random.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Platform/Bootstrap.h"
#include "Engine/Platform/CursorSimulator.h"
#include "Engine/Platform/SimulatedAdMediation.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/SimulatedClipboard.h"
#include "Engine/Platform/SimulatedGamingServices.h"
#include "Engine/Platform/SimulatedLocalNotifications.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "Engine/Platform/SimulatedVibrator.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/Storage/Paths.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/Tween/Tweens.h"
#include "Core/GameTypes.h"
#include "Sdk/SdkTypes.h"

#include <atomic>
#include <chrono>
#include <sstream>

namespace testhost {

LogCapture::LogCapture() {
    // The listener holds this object's address, which is why the class cannot be copied and why
    // the destructor must unregister it with the same token.
    token_ = engine::AddLogListener([this](const engine::LogMessage& m) { lines_.push_back(m); });
}

LogCapture::~LogCapture() { engine::RemoveLogListener(token_); }

// Counts messages, not occurrences: a line holding the text twice adds one, and an empty text
// matches every line.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.Formatted().find(text) != std::string::npos) ++n;
    return n;
}

// Relies on the numeric order of the log levels; reordering that enum changes what counts as at
// least as severe.
int LogCapture::CountAtLeast(engine::LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (static_cast<int>(l.level) >= static_cast<int>(level)) ++n;
    return n;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == engine::LogLevel::Error || l.level == engine::LogLevel::Exception) out.push_back(l.Formatted());
    return out;
}

std::string LogCapture::Dump() const {
    std::ostringstream out;
    for (const auto& l : lines_) out << static_cast<int>(l.level) << " " << l.Formatted() << "\n";
    return out.str();
}

// Called from main and again by each fixture's set-up; the flag makes repeats return at once. The
// flag is a plain bool, so calls belong on the main thread, which the first call also records for
// the log.
void EnsureProcessSetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::SetLogMainThread();
    engine::SetLogEcho(false);
    engine::RegisterEngineTypes();
    RegisterSdkTypes();
    RegisterGameTypes();
    engine::InstallFacilities();
}

namespace {
// Installs new simulators instead of clearing the old ones, so a reference taken from an earlier
// instance must not be kept across a reset.
void ResetFacilities() {
    engine::TaskScheduler::Instance().Reset();
    engine::Tweens::Reset();
    engine::Input().Reset();
    engine::HttpClient::Instance().UseFakeTransport();
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>());
    engine::GamingServices::Install(std::make_unique<engine::SimulatedGamingServices>());
    engine::Cursor::Install(std::make_unique<engine::CursorSimulator>());
    engine::AdMediation::Install(std::make_unique<engine::SimulatedAdMediation>());
    engine::LocalNotifications::Install(std::make_unique<engine::SimulatedLocalNotifications>());
    engine::Vibrator::Install(std::make_unique<engine::SimulatedVibrator>());
    engine::UrlOpener::Install(std::make_unique<engine::SimulatedUrlOpener>());
    engine::Clipboard::Install(std::make_unique<engine::SimulatedClipboard>());
    // Starts the clock at a fixed ten o'clock UTC, so expected times do not depend on when the
    // tests run.
    engine::WallClock::Inject(engine::WallClock::TimePoint{std::chrono::sys_days{std::chrono::year{2026} / 1 / 5}} + std::chrono::hours{10});
    engine::GlobalRandom().Seed(engine::Random::DefaultSeed, engine::Random::DefaultStream);
}
}  // namespace

void EngineTest::SetUp() {
    EnsureProcessSetUp();
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    ResetFacilities();
    engine::RunResetHooks();
    engine::Layers::Reset();
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    engine::SceneLoader::ClearCache();
    rt.SetSceneBuilder(engine::SceneLoader::Builder());
    // No scene can be found by name until a test registers some, for example through
    // UseBundledSceneList.
    rt.SetSceneRegistry({});
    rt.SetDeterministicWorkers(true);
    rt.SetAsyncLoadFrames(3);

    // The counter keeps folders apart even when two set-ups read the same clock tick: the names
    // then differ only in their ending, "-0" and "-1".
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    tempRoot = std::filesystem::temp_directory_path() /
               ("shipwreck-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(tempRoot);
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown. The two
    // folders below are read afterwards because they depend on the root just set.
    ASSERT_TRUE(engine::UseDataRoot(tempRoot));
    dataDir = engine::Paths::DataFolder();
    documentsDir = engine::Paths::DocumentsFolder();
    // Set-up's own messages are dropped last, so a test sees only what it caused.
    logs.Clear();
}

void EngineTest::TearDown() {
    engine::Runtime::Get().Reset();
    // Workers finish before the queue is drained, so work they hand to the main thread on their
    // way out is run too.
    engine::Workers().WaitIdle();
    engine::MainThread().Drain();
    // Frame boundaries are this host's; a plain test after it drains the queue as the engine does.
    engine::Runtime::Get().SetDeterministicWorkers(false);
    ResetFacilities();
    engine::RunResetHooks();
    std::error_code ec;
    // The error_code overload reports failure without throwing; a folder that cannot be removed
    // does not fail the test.
    std::filesystem::remove_all(tempRoot, ec);
    // Checked after the resets, so exceptions logged during teardown count as well. Messages at
    // Error level alone do not fail a test here.
    if (!expectExceptions) {
        for (const auto& l : logs.lines())
            if (l.level == engine::LogLevel::Exception) ADD_FAILURE() << "unexpected exception logged: " << l.Formatted();
    }
}

engine::Scene& EngineTest::NewScene(std::string name) { return engine::Runtime::Get().CreateScene(std::move(name)); }

engine::GameObject* EngineTest::Spawn(std::string name, engine::GameObject* parent) {
    engine::Runtime& rt = engine::Runtime::Get();
    if (!rt.activeScene()) NewScene();
    engine::GameObject* o = rt.CreateObject(std::move(name), parent);
    return o;
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().Frame(frameDelta);
}

void EngineTest::StepSeconds(double seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.5 s gives 30 frames. A tiny, zero or negative time
    // still runs one frame.
    int frames = static_cast<int>(seconds / frameDelta + 0.5);
    Step(frames < 1 ? 1 : frames);
}

// Checks before each frame and once more after the last, so a condition met by the final frame
// passes and maxFrames of 0 only checks. The failure is non-fatal, so callers use the result to
// stop.
bool EngineTest::RunUntil(const std::function<bool()>& predicate, int maxFrames, std::string_view what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    if (predicate()) return true;
    ADD_FAILURE() << "timed out after " << maxFrames << " frames waiting for " << what;
    return false;
}

bool UseBundledSceneList(std::string& error) {
    // Read into a local list first, so a failed read leaves the runtime's registry as it was.
    std::vector<engine::SceneEntry> scenes;
    if (!engine::SceneLoader::ReadSceneList("Scenes/SceneList", scenes, error)) return false;
    engine::Runtime& rt = engine::Runtime::Get();
    rt.SetSceneRegistry(scenes);
    rt.SetSceneBuilder(engine::SceneLoader::Builder());
    return true;
}

}  // namespace testhost
