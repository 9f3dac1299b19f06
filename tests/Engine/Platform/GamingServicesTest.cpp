/*
 * Checks that a coroutine awaiting the start of gaming services sees success, failure or no answer
 * as scripted, and that each call is logged. The simulated service is installed globally, and the
 * task scheduler's ticks carry the results to the awaiting code.
 */
#include "Engine/Platform/GamingServices.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/SimulatedGamingServices.h"
#include "Engine/Tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::GamingServices;
using engine::SimulatedGamingServices;

class GamingServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogEcho(false);
        auto services = std::make_unique<SimulatedGamingServices>();
        // Ownership passes to GamingServices on the next line, so this pointer is for scripting
        // only and is good until TearDown installs null.
        sim_ = services.get();
        GamingServices::Install(std::move(services));
        token_ = engine::AddLogListener([this](const engine::LogMessage& m) {
            if (m.tag == "GamingServices") ++logged_;
        });
    }
    void TearDown() override {
        // Resetting the scheduler keeps an initialisation that never completes from reaching the
        // next test.
        engine::TaskScheduler::Instance().Reset();
        GamingServices::Install(nullptr);
        engine::RemoveLogListener(token_);
        engine::SetLogEcho(true);
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine::TaskScheduler::Instance().Tick(1.0f / 60.0f, 1.0f / 60.0f);
    }

    SimulatedGamingServices* sim_ = nullptr;
    int logged_ = 0;
    int token_ = 0;
};

// Turns the outcome into text the test can compare. Only InitializationFailed is caught here.
engine::Task<std::string> StartUp() {
    try {
        co_await GamingServices::Instance().Initialize();
    } catch (const GamingServices::InitializationFailed& e) {
        co_return std::string("failed: ") + e.what();
    }
    co_return "ready";
}

TEST_F(GamingServicesTest, ScriptedOutcomesReachTheAwaiterAndEveryCallIsLogged) {
    engine::Task<std::string> ok = StartUp();
    EXPECT_FALSE(ok.IsDone());  // completes at a later tick, never inside the call
    Ticks(1);
    ASSERT_TRUE(ok.IsDone());
    EXPECT_EQ(ok.Result(), "ready");

    sim_->ScriptFailure("network unavailable");
    engine::Task<std::string> failed = StartUp();
    Ticks(1);
    ASSERT_TRUE(failed.IsDone());
    EXPECT_EQ(failed.Result(), "failed: network unavailable");

    sim_->ScriptNeverCompletes();
    engine::Task<std::string> stuck = StartUp();
    // At 1/60 s a tick this is ten seconds of engine time, where the other outcomes needed one
    // tick.
    Ticks(600);
    EXPECT_FALSE(stuck.IsDone());

    // The failed call and the one still pending count as well, with one log line for each of the
    // three.
    EXPECT_EQ(sim_->InitializeCalls(), 3);
    EXPECT_EQ(logged_, 3);
}

}  // namespace
