/*
 * Checks that hooks attached to cameras are called after rendering and that those calls are
 * recorded. A test places BloodPass on camera objects, steps frames, and compares what each hook
 * saw with the record kept by RenderStub. That record is static, so its state has to be cleared
 * between tests.
 */
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/PostRenderHook.h"
#include "Engine/Rendering/RenderStub.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

// Both a component, so that it can sit on a camera's object, and a hook. It notes the camera of
// each call and can switch off another camera in the middle of a frame.
class BloodPass : public engine::Component, public engine::PostRenderHook {
public:
    std::vector<std::string> seen;
    bool disableCamera = false;
    engine::Camera* other = nullptr;
    void OnPostRender(engine::Camera& camera) override {
        seen.push_back(camera.gameObject().name());
        if (disableCamera && other) other->SetEnabled(false);
    }
    static void Reflect(engine::TypeBuilder<BloodPass>&) {}
};

class RenderStubTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderingTypes();
        engine::InstallRendering();
        // The name given here is the one that appears as the component in the recorded calls.
        engine::TypeRegistry::Get().Add<BloodPass>("BloodPass");
    }
};

TEST_F(RenderStubTest, HooksOnACameraAreCalledOnceAFrameAfterItRenders) {
    auto* eye = Spawn("Eye");
    auto* cam = eye->AddComponent<engine::Camera>();
    // Eye is created first but has the higher depth, so the order checked below comes from depth
    // and not from creation.
    cam->depth = 1;
    auto* pass = eye->AddComponent<BloodPass>();
    auto* overlay = Spawn("Overlay");
    overlay->AddComponent<engine::Camera>()->depth = 0;
    auto* overlayPass = overlay->AddComponent<BloodPass>();
    Spawn("Plain")->AddComponent<BloodPass>();  // not on a camera: never called

    Step(2);
    EXPECT_EQ(pass->seen, (std::vector<std::string>{"Eye", "Eye"}));
    EXPECT_EQ(overlayPass->seen, (std::vector<std::string>{"Overlay", "Overlay"}));
    // Two cameras over two frames give 4 calls; the hook without a camera adds none.
    ASSERT_EQ(engine::RenderStub::callCount(), 4);
    const auto& calls = engine::RenderStub::calls();
    EXPECT_EQ(calls[0].camera, "Overlay") << "lowest depth renders first";
    EXPECT_EQ(calls[1].camera, "Eye");
    EXPECT_EQ(calls[1].component, "BloodPass");
    EXPECT_EQ(calls[1].frame, calls[0].frame);

    // A camera a hook disables before its turn does not render.
    overlayPass->disableCamera = true;
    overlayPass->other = cam;
    // Overlay has depth 0 and renders first, so its hook disables Eye within the same frame.
    // Overlay's count rises to 3 while Eye's stays at 2.
    Step();
    EXPECT_EQ(pass->seen.size(), 2u);
    EXPECT_EQ(overlayPass->seen.size(), 3u);

    // A disabled hook is skipped.
    overlayPass->disableCamera = false;
    // The camera is switched back on so that the disabled hook is the one reason left for Eye's
    // count to stand still.
    cam->SetEnabled(true);
    pass->SetEnabled(false);
    Step();
    EXPECT_EQ(pass->seen.size(), 2u);
    pass->SetEnabled(true);
    Step();
    EXPECT_EQ(pass->seen.size(), 3u);
}

TEST_F(RenderStubTest, TheRecordStaysBoundedAndIsResetBetweenTests) {
    EXPECT_EQ(engine::RenderStub::callCount(), 0);
    auto* eye = Spawn("Eye");
    eye->AddComponent<engine::Camera>();
    eye->AddComponent<BloodPass>();
    // One camera with one hook makes one call a frame, so this runs 10 calls past the limit.
    Step(static_cast<int>(engine::RenderStub::MaxRecordedCalls) + 10);
    EXPECT_EQ(engine::RenderStub::calls().size(), engine::RenderStub::MaxRecordedCalls);
    EXPECT_EQ(engine::RenderStub::callCount(), static_cast<int64_t>(engine::RenderStub::MaxRecordedCalls) + 10);
    // The newest call is still in the list, so a full record drops its oldest entries and not the
    // incoming ones.
    EXPECT_EQ(engine::RenderStub::calls().back().frame, engine::Time::frameCount());
}

}  // namespace
