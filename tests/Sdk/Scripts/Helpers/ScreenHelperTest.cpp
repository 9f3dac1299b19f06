/*
 * Checks the conversion of a pixel position to density-independent units against a simulated
 * application that takes its platform name and dpi from the case. A successful conversion is
 * compared axis by axis and must log no error; a refused one must return no value and leave its
 * message in the log.
 */
#include "Sdk/Scripts/Helpers/ScreenHelper.h"

#include "Engine/Platform/SimulatedApplication.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Brisel::Sdk::ScreenHelper;

struct DpiCase {
    std::string name;
    std::string platform;
    float dpi;
    std::optional<engine::Vector2> expected;  // of (300, 600) px
};

class ScreenHelperTest : public testhost::EngineTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(ScreenHelperTest, ConvertsPixelsToDensityIndependentUnitsOnThePhone) {
    const DpiCase& c = GetParam();
    engine::SimulatedApplication::Info info;
    info.platformName = c.platform;
    info.screenDpi = c.dpi;
    // Has to be installed before the conversion, whose result depends on this platform and dpi.
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>(info));

    const std::optional<engine::Vector2> got = ScreenHelper::ConvertPositionToDpi({300, 600});
    // Stops the test on a mismatch, so expected surely holds a value where it is dereferenced
    // below.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_FLOAT_EQ(got->x, c.expected->x);
        EXPECT_FLOAT_EQ(got->y, c.expected->y);
        EXPECT_TRUE(logs.Errors().empty());
    } else {
        EXPECT_TRUE(logs.Contains("[ScreenHelper] Screen dpi must be more, than zero"));
    }
}

// The phone scales by 160 / dpi: at 480, 300 becomes 100 and 600 becomes 200. The desktop keeps
// pixels, yet zero dpi is refused there too.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenHelperTest,
    ::testing::Values(DpiCase{"PhoneAt480Dpi", "Android", 480, engine::Vector2{100, 200}},
                      DpiCase{"PhoneAt160DpiIsUnchanged", "Android", 160, engine::Vector2{300, 600}},
                      DpiCase{"DesktopKeepsPixels", "Desktop", 96, engine::Vector2{300, 600}},
                      DpiCase{"NoDensityOnThePhone", "Android", 0, std::nullopt},
                      DpiCase{"NoDensityOnTheDesktop", "Desktop", 0, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
