/*
 * Checks how a panel picks one of two scales from the shape of a simulated screen. Each case
 * installs its screen first, fills the scaler's fields while the panel is inactive, then activates
 * it and reads the transform at once. A second explicit call shows that the choice is applied a
 * single time.
 */
#include "Sdk/UI/Canvas/Scripts/ResolutionScaler.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/UI/RectTransform.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Brisel::Sdk::UI::Canvas::Scripts::ResolutionScaler;

struct ScreenCase {
    std::string name;
    int width;
    int height;
    bool tablet;
};

class ResolutionScalerTest : public testhost::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ResolutionScalerTest, TakesTheTabletOrPhoneScaleOnceWhenCreated) {
    const ScreenCase& c = GetParam();
    engine::SimulatedApplication::Info screen;
    screen.screenWidth = c.width;
    screen.screenHeight = c.height;
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>(screen));

    // Adding the scaler to an active panel would let it wake with its default fields, hence the
    // inactive start.
    engine::GameObject* panel = Spawn("Panel");
    panel->SetActive(false);
    panel->AddComponent<engine::RectTransform>();
    auto* scaler = panel->AddComponent<ResolutionScaler>();
    scaler->tabletScale = {0.7f, 0.8f};
    scaler->phoneScale = {1.2f, 1.3f};
    panel->SetActive(true);

    // The fields hold only x and y, and the resulting local scale has a z of 0.
    const engine::Vector3 expected = c.tablet ? engine::Vector3{0.7f, 0.8f, 0} : engine::Vector3{1.2f, 1.3f, 0};
    EXPECT_EQ(panel->transform().localScale(), expected);
    scaler->phoneScale = scaler->tabletScale = {5, 5};
    // Calling Scale by hand after activation must change nothing, even with new field values.
    scaler->Scale();
    EXPECT_EQ(panel->transform().localScale(), expected) << "scaled once only";
}

// The 1000 by 1500 case pins the border: a height of exactly 1.5 times the width still counts as a
// phone. Landscape takes the tablet scale whatever the device.
INSTANTIATE_TEST_SUITE_P(Screens, ResolutionScalerTest,
                         ::testing::Values(ScreenCase{"TallPhonePortrait", 1080, 2400, false},
                                           ScreenCase{"PhoneAtTheBound", 1000, 1500, false},
                                           ScreenCase{"TabletPortrait", 1536, 2048, true},
                                           ScreenCase{"AnyLandscape", 2400, 1080, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
