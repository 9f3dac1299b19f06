/*
 * Checks a rating window: showing it notes the time and reports a popup, and each of its three
 * buttons hides it, with one of them also leading to the store. The fixture sets a simulated
 * platform and app identifier, then builds the inactive window with its buttons. Tests call Show,
 * step a frame so that the button listeners exist, press, and read the results from the reported
 * lines, the rated flag and the simulated opener's list of links.
 */
#include "Root/Ui/RateUs/RateUsUIController.h"

#include "Sdk/Rating/RateUsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/UI/Button.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Root::Ui::RateUs::RateUsUIController;

// The window as a scene holds it: inactive until shown, its three buttons beneath it.
class RateUsUIControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        // The identifier set here is what the expected store link ends with. The cast is to a
        // reference, so it throws if the application is not the simulated one.
        auto& info = dynamic_cast<engine::SimulatedApplication&>(engine::Application::Instance()).Configure();
        info.platformName = "Android";
        info.identifier = "com.brisel.shipwreck";
        engine::GameObject* object = Spawn("RateUsWindow");
        object->SetActive(false);
        window = object->AddComponent<RateUsUIController>();
        window->laterButton = Spawn("Later", object)->AddComponent<engine::Button>();
        window->rateButton = Spawn("Rate", object)->AddComponent<engine::Button>();
        window->closeButton = Spawn("Close", object)->AddComponent<engine::Button>();
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer);
        EngineTest::TearDown();
    }
    // Returns the opener's list by reference, so each call sees the links opened so far.
    const std::vector<std::string>& Opened() const {
        return dynamic_cast<engine::SimulatedUrlOpener&>(engine::UrlOpener::Instance()).Opened();
    }

    RateUsUIController* window = nullptr;
    std::vector<std::string> lines;
    int observer = 0;
};

TEST_F(RateUsUIControllerTest, ShowOpensTheWindowAndNotesTheMoment) {
    // Far back before the first showing, so that the first distance check passes.
    EXPECT_LT(RateUsUIController::LastShowDate(), engine::WallClock::UtcNow() - std::chrono::hours{24 * 365 * 100});
    StepSeconds(3);
    window->Show();
    EXPECT_TRUE(window->gameObject().activeInHierarchy());
    // Exact equality needs a clock that stands still between Show and this read.
    EXPECT_EQ(RateUsUIController::LastShowDate(), engine::WallClock::UtcNow());
    EXPECT_EQ(lines, std::vector<std::string>{"popup: Rate us"});
}

// The button is a pointer to member because the cases are built before any fixture has a window;
// the test applies it to its own window.
struct ButtonCase {
    const char* name;
    engine::Ref<engine::Button> RateUsUIController::*button;
    bool rates;
};

// Adds the parameter through WithParamInterface, since TestWithParam would bring in a second test
// base beside the fixture's.
class RateUsButtonTest : public RateUsUIControllerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RateUsButtonTest, EveryButtonHidesTheWindowAndOnlyRateLeadsToTheStore) {
    const ButtonCase& c = GetParam();
    window->Show();
    Step();
    (window->*c.button)->Press();
    EXPECT_FALSE(window->gameObject().activeSelf());
    ASSERT_FALSE(lines.empty());
    // Compares just the first and last lines, which leaves room for others between them.
    EXPECT_EQ(lines.front(), "popup: Rate us");
    EXPECT_EQ(lines.back(), "popup: Rate us closed");
    EXPECT_EQ(Brisel::Sdk::RateUsManager::IsRated(), c.rates);
    // Later and Close must leave the list empty, while Rate adds exactly one link.
    EXPECT_EQ(Opened().size(), c.rates ? 1u : 0u);
    if (c.rates) {
        EXPECT_EQ(Opened()[0], "market://details?id=com.brisel.shipwreck");
    }

    window->Show();  // the listeners are added once, at the first start
    Step();
    (window->*c.button)->Press();
    EXPECT_FALSE(window->gameObject().activeSelf());
    // A second press of Rate hides the window again but adds no second link, so the count stays at
    // 1.
    EXPECT_EQ(Opened().size(), c.rates ? 1u : 0u);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Buttons, RateUsButtonTest,
                         ::testing::Values(ButtonCase{"Later", &RateUsUIController::laterButton, false},
                                           ButtonCase{"Close", &RateUsUIController::closeButton, false},
                                           ButtonCase{"Rate", &RateUsUIController::rateButton, true}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
