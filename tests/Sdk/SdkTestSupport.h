#pragma once

#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/SdkSettings/BriselSdkSettings.h"

#include "Engine/Tasks/Task.h"
#include "tests/Host/TestHost.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace sdktest {

// A settings asset built in code, so each test states the switches it relies on.
inline std::shared_ptr<Brisel::Sdk::BriselSdkSettings> UseSettings(
    const std::function<void(Brisel::Sdk::BriselSdkSettings&)>& edit = {}) {
    auto settings = std::make_shared<Brisel::Sdk::BriselSdkSettings>();
    settings->AppId = "com.brisel.test";
    if (edit) edit(*settings);
    Brisel::Sdk::BriselSdkManager::SetSdkSettings(settings);
    return settings;
}

// The engine fixture plus frame pumping for work that waits on a real loopback server: frames run
// until the condition holds; the deadline only guards against a hang, the outcome never depends on it.
class SdkTest : public testhost::EngineTest {
protected:
    bool PumpUntil(const std::function<bool()>& done, double maxSeconds = 20.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "timed out waiting on the loopback server";
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    template <typename T>
    T Finish(engine::Task<T>& task, int maxFrames = 600) {
        RunUntil([&] { return task.IsDone(); }, maxFrames, "the task");
        return task.Result();
    }
};

}  // namespace sdktest
