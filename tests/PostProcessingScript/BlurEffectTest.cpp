/*
 * Checks the blur by turning the commands it records into short text lines and comparing them with
 * the expected script. Most cases call the effect directly on a 1920x1080 context, with no scene
 * or runtime; the last one goes through a camera, a volume and real frames to show that the effect
 * is reached and can be switched off. Because the whole script is compared, the order of get, draw
 * and release matters as much as the values.
 */
#include "PostProcessingScript/Blur.h"
#include "PostProcessingScript/BlurEffect.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/PostProcessStack.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "Engine/Rendering/Volume.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Context = engine::PostProcessRenderContext;
using Kind = Context::CommandKind;

// One line per command: "draw _Source>_BlurPostProcessEffect p0 (1.5,-1.5)", "get NAME 480x270", ...
std::vector<std::string> Script(const Context& context) {
    // Properties that should not vary are left out of the text when they hold and add " !" when
    // they do not, so a wrong filter, depth or shader breaks the comparison without lengthening
    // each expected line.
    std::vector<std::string> out;
    for (const Context::Command& c : context.commands()) {
        switch (c.kind) {
            case Kind::BeginSample: out.push_back("begin " + c.name); break;
            case Kind::EndSample: out.push_back("end " + c.name); break;
            case Kind::GetTemporary:
                out.push_back("get " + c.name + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                              (c.filter == Context::FilterMode::Bilinear && c.depthBits == 0 ? "" : " !"));
                break;
            case Kind::Release: out.push_back("release " + c.name); break;
            case Kind::Copy: out.push_back("copy " + c.source + ">" + c.target); break;
            case Kind::Draw: {
                // A draw without this parameter makes at() throw, which fails the test instead of
                // printing a default.
                const engine::Vector4 p = c.parameters.at("_Parameter");
                char values[64];
                // %g drops trailing zeros, so 1.0 is written as 1 and 1.5 stays 1.5, as the
                // expected lines spell them.
                std::snprintf(values, sizeof values, "(%g,%g)", p.x, p.y);
                out.push_back("draw " + c.source + ">" + c.target + " p" + std::to_string(c.pass) + " " + values +
                              (c.shader == "Blur" ? "" : " !"));
                break;
            }
        }
    }
    return out;
}

// The effect keeps a pointer to the caller's settings, which therefore must live through the call.
// Besides returning the script, this checks that no temporary target is left, so each test that
// uses it covers leaks too.
std::vector<std::string> Render(const Blur& settings) {
    BlurEffect effect;
    effect.baseSettings = &settings;
    Context context(1920, 1080);
    effect.Render(context);
    EXPECT_TRUE(context.liveTemporaries().empty()) << "every temporary target is released";
    return Script(context);
}

// Downsample 1 halves each side, 1920x1080 to 960x540, and halves the blur size as well: 3 / 2 =
// 1.5.
TEST(BlurEffectTest, ZeroIterationsDrawTheDownsampleOnly) {
    Blur blur;
    blur.Downsample.value = 1;
    blur.BlurSize.value = 3;
    blur.BlurIterations.value = 0;
    EXPECT_EQ(Render(blur), (std::vector<std::string>{
                                "begin BlurPostEffect",
                                "get _BlurPostProcessEffect 960x540",
                                "draw _Source>_BlurPostProcessEffect p0 (1.5,-1.5)",
                                "copy _BlurPostProcessEffect>_Destination",
                                "release _BlurPostProcessEffect",
                                "end BlurPostEffect",
                            }));
}

// Downsample 2 divides by four: the targets are 480x270 and the offset starts at 4 / 4 = 1, then
// grows by 1 per iteration. Each iteration draws pass 3, then pass 4, with the same offset. A
// source target is released only after the draw that reads it, so at most two are live at once.
TEST(BlurEffectTest, EachIterationWidensAVerticalAndAHorizontalPassSgxOffsetsThePasses) {
    Blur blur;
    blur.Mode.value = BlurEffect::Mode::SgxGaussian;
    blur.Downsample.value = 2;
    blur.BlurSize.value = 4;
    blur.BlurIterations.value = 2;
    EXPECT_EQ(Render(blur), (std::vector<std::string>{
                                "begin BlurPostEffect",
                                "get _BlurPostProcessEffect 480x270",
                                "draw _Source>_BlurPostProcessEffect p0 (1,-1)",
                                "get _BlurPostProcessEffect1 480x270",
                                "draw _BlurPostProcessEffect>_BlurPostProcessEffect1 p3 (1,-1)",
                                "release _BlurPostProcessEffect",
                                "get _BlurPostProcessEffect2 480x270",
                                "draw _BlurPostProcessEffect1>_BlurPostProcessEffect2 p4 (1,-1)",
                                "release _BlurPostProcessEffect1",
                                "get _BlurPostProcessEffect3 480x270",
                                "draw _BlurPostProcessEffect2>_BlurPostProcessEffect3 p3 (2,-2)",
                                "release _BlurPostProcessEffect2",
                                "get _BlurPostProcessEffect4 480x270",
                                "draw _BlurPostProcessEffect3>_BlurPostProcessEffect4 p4 (2,-2)",
                                "release _BlurPostProcessEffect3",
                                "copy _BlurPostProcessEffect4>_Destination",
                                "release _BlurPostProcessEffect4",
                                "end BlurPostEffect",
                            }));
}

// Authored values are not limited before they reach the effect, so it has to bound them itself.
TEST(BlurEffectTest, AuthoredCountsOutOfRangeStayBounded) {
    Blur blur;
    blur.Downsample.value = -3;
    blur.BlurIterations.value = 1000000;
    const std::vector<std::string> script = Render(blur);
    // Index 1 is the first "get", right after "begin"; a negative downsample leaves the full size.
    EXPECT_EQ(script[1], "get _BlurPostProcessEffect 1920x1080");
    // A script has 6 fixed lines plus 6 per iteration, so fewer than 1000 lines means at most 165
    // iterations ran, not a million.
    EXPECT_LT(script.size(), 1000u);

    blur.Downsample.value = 40;
    blur.BlurIterations.value = -1;
    // Eleven halvings already take 1920 to 0, so 1x1 shows that the size has a floor of one pixel.
    EXPECT_EQ(Render(blur)[1], "get _BlurPostProcessEffect 1x1");
}

class BlurStackTest : public testhost::EngineTest {};

TEST_F(BlurStackTest, ACameraProfileWithTheBlurEnabledRendersIt) {
    engine::InstallRendering();
    NewScene();
    engine::GameObject* cameraObject = Spawn("MenuCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto profile = engine::PostProcessProfile::Create("Menu");
    Blur* blur = profile->AddSettings<Blur>();
    blur->BlurIterations.value = 0;
    cameraObject->AddComponent<engine::Volume>()->SetProfile(profile);
    Step();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::PostProcessStack::renders().empty());
    EXPECT_EQ(engine::PostProcessStack::renders().back().effect, "Blur");
    // The list keeps growing over frames, so an unchanged size after another frame proves the
    // disabled blur did not render.
    const std::size_t before = engine::PostProcessStack::renders().size();
    blur->enabled = false;
    Step();
    EXPECT_EQ(engine::PostProcessStack::renders().size(), before);
}

}  // namespace
