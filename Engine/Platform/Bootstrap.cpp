#include "Engine/Platform/Bootstrap.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Navigation/NavigationTypes.h"
#include "Engine/Platform/AdMediation.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "Engine/Storage/Paths.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/Timeline/TimelineTypes.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UITypes.h"
#include "Engine/UIDocument/UIDocument.h"

#include <chrono>
#include <thread>

namespace engine {

void InstallFacilities() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime& rt = Runtime::Get();
    // The wall clock moves with every frame the host runs, also those a full-screen ad takes.
    rt.SetFramePrelude([](float unscaledDelta) {
        WallClock::Advance(unscaledDelta);
        return AdMediation::Instance().TakesFrame(unscaledDelta);
    });
    // Hooks of one stage run in the order they are added.
    rt.AddHook(Stage::Input, [] { Input().Poll(Time::unscaledTime()); });
    rt.AddHook(Stage::Input, [] { HttpClient::Instance().Poll(); });
    InstallPhysics();
    // After the physics hook, so tasks waiting for a fixed step see its trigger callbacks.
    rt.AddHook(Stage::Physics, [] { TaskScheduler::Instance().OnFixedStep(); });
    rt.AddHook(Stage::Resume, [] { TaskScheduler::Instance().Tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
    Tweens::Install();
    InstallAudio();
    // Agents first: they move in the animation stage ahead of the animators.
    InstallNavigation();
    InstallAnimation();
    InstallTimeline();
    InstallRendering();
    InstallUI();
    UIDocument::Install();
}

void SetApplicationPaused(bool paused) {
    Application::Instance().SetPaused(paused);
    Runtime::Get().SetPaused(paused);
}

void SetApplicationFocused(bool focused) {
    Application::Instance().SetFocused(focused);
    Runtime::Get().SetFocus(focused);
}

bool UseDataRoot(const std::filesystem::path& root) {
    // The root is the data folder itself; the game keeps its own "Data/..." folders inside it.
    std::error_code ec;
    for (const char* sub : {"", "Documents", "Temp"}) {
        std::filesystem::create_directories(root / sub, ec);
        if (ec) {
            LogError("Storage", "cannot use the data folder \"" + root.generic_string() + "\": " + ec.message());
            return false;
        }
    }
    Paths::SetDataFolder(root);
    Paths::SetDocumentsFolder(root / "Documents");
    Paths::SetTemporaryFolder(root / "Temp");
    return Prefs().Open(root / PreferencesFileName);
}

void QuitAndDrain(double maxSeconds) {
    Runtime::Get().Quit();
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    constexpr float Slice = 0.01f;
    // Unscaled time only: final flushes must not hang at time scale 0.
    while (elapsed() < maxSeconds) {
        MainThread().Drain();
        HttpClient::Instance().Poll();
        TaskScheduler::Instance().Tick(0, Slice);
        DeliverWorkerLogs();
        if (HttpClient::Instance().PendingCount() == 0 && MainThread().Empty()) break;
        std::this_thread::sleep_for(std::chrono::duration<double>(Slice));
    }
    Workers().WaitIdle();
    MainThread().Drain();
    DeliverWorkerLogs();
    if (!Prefs().Save()) LogError("Storage", "the preference store could not be saved at quit");
}

}  // namespace engine
