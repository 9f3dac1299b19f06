/*
 * Runs a custom post-processing effect from its settings to the recorded draw. SetUp registers the
 * settings type with its renderer, then puts a camera and a volume on one object and gives the
 * volume a profile holding the settings. Each Step renders a frame, and the test reads the
 * commands left in the stack's record.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/PostProcessStack.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "Engine/Rendering/Volume.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

// Holds just the settings. The drawing is in OutlineRenderer, which reads them through settings().
class OutlinePass : public engine::PostProcessEffect {
public:
    float width = 2;
};

class OutlineRenderer : public engine::PostProcessEffectRendererOf<OutlinePass> {
public:
    void Render(engine::PostProcessRenderContext& context) override {
        engine::PropertySheet& sheet = context.GetSheet("Outline");
        // The shader parameter is a vector, so the width travels in x and the other parts stay 0.
        sheet.SetVector("_Width", {settings().width, 0, 0, 0});
        context.BlitFullscreenTriangle(context.source(), context.destination(), sheet, 0);
    }
};

class PostProcessStackTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallRendering();
        // Ties the settings type to the renderer that draws it, before a frame can meet the effect
        // in a profile.
        engine::PostProcessStack::RegisterRenderer<OutlinePass, OutlineRenderer>();
        NewScene();
        auto* cameraObject = Spawn("Cam");
        cameraObject->AddComponent<engine::Camera>();
        auto* volume = cameraObject->AddComponent<engine::Volume>();
        auto profile = engine::PostProcessProfile::Create("Menu");
        outline = profile->AddSettings<OutlinePass>();
        volume->SetProfile(profile);
    }
    // Points at the settings inside the profile, so a change made here is seen by the next frame.
    OutlinePass* outline = nullptr;
};

TEST_F(PostProcessStackTest, ACustomEffectDrawsOnlyWhileItsProfileEnablesIt) {
    // Differs from the default of 2, which shows that the renderer reads the current settings.
    outline->width = 5;
    Step();
    ASSERT_EQ(engine::PostProcessStack::renders().size(), 1u);
    const auto& render = engine::PostProcessStack::renders().back();
    EXPECT_EQ(render.camera, "Cam");
    ASSERT_EQ(render.context.commands().size(), 1u);
    const auto& draw = render.context.commands()[0];
    EXPECT_EQ(draw.shader, "Outline");
    EXPECT_EQ(draw.source, "_Source");
    EXPECT_EQ(draw.target, "_Destination");
    EXPECT_FLOAT_EQ(draw.parameters.at("_Width").x, 5);

    outline->enabled = false;
    Step();
    // The one entry is still that of the first frame: a frame with the effect disabled records no
    // render.
    EXPECT_EQ(engine::PostProcessStack::renders().size(), 1u);
}

}  // namespace
