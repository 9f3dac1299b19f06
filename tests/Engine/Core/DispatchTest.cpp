#include "Engine/Core/Component.h"
#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Time.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Posts a worker job from its frame callback and waits until the job has finished, so the
// continuation is queued before this frame's resumption stage.
class EarlyFinisher : public engine::Component {
public:
    int64_t continuationFrame = -1;
    int64_t postedFrame = -1;
    void OnFrame() override {
        if (postedFrame >= 0) return;
        postedFrame = engine::Time::frameCount();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        engine::RunOnWorkerThen(
            [finished] {
                finished->store(true);
                return 1;
            },
            [this](int) { continuationFrame = engine::Time::frameCount(); });
        while (!finished->load()) std::this_thread::yield();
    }
};

class DispatchTest : public testhost::EngineTest {};

TEST_F(DispatchTest, AWorkerContinuationLandsInTheNextFrameEvenWhenTheJobFinishesEarly) {
    auto* c = Spawn("Loader")->AddComponent<EarlyFinisher>();
    Step(3);
    ASSERT_GE(c->postedFrame, 0);
    EXPECT_EQ(c->continuationFrame, c->postedFrame + 1);
}

}  // namespace
