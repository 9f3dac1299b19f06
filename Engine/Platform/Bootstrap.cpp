#include "Engine/Platform/Bootstrap.h"

#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Platform/Application.h"
#include "Engine/Storage/Paths.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/TaskScheduler.h"

#include <chrono>
#include <thread>

namespace engine {

void InstallFacilities() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime& rt = Runtime::Get();
    rt.AddHook(Stage::Input, [] { Input().Poll(Time::unscaledTime()); });
    rt.AddHook(Stage::Input, [] { HttpClient::Instance().Poll(); });
    rt.AddHook(Stage::Resume, [] { TaskScheduler::Instance().Tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
    // Registered after the physics hook (if any), so tasks waiting for a fixed step see its triggers.
    rt.AddHook(Stage::Physics, [] { TaskScheduler::Instance().OnFixedStep(); });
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
    if (!Paths::UseRoot(root)) {
        LogError("Storage", "cannot use the data folder \"" + root.generic_string() + "\"");
        return false;
    }
    return Prefs().Open(std::filesystem::path(Paths::DataFolder()) / PreferencesFileName);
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
