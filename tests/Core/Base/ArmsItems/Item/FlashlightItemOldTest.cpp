/*
 * Tests the battery flashlight inside the shared arms rig, where the switcher draws and hides it,
 * the inventory decides whether it may be used and its clips time what happens. The light comes on
 * through an animation event that travels from the model to the item, not in the moment of
 * selection. The fixture builds and activates the item, then tests drive it by button, by switcher
 * or by message and step frames until a clip has ended. Some tests write charge or state flags
 * straight into the component to reach a state without playing up to it.
 */
#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"

#include "Engine/Core/Time.h"
#include "tests/Core/Base/ArmsItems/Item/FlashlightRig.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

namespace {

using Vorlun::Player::FlashlightItem_Old;

constexpr const char* LightButton = "<Gamepad>/dpad/up";
constexpr int BatteryItem = 5;

// Animation events reach only the components of the animated model; the rig's model hands the
// light's event to the item it belongs to.
class ModelEventRelay : public engine::Component {
public:
    // Sends the event one level up, so the model has to be a child of the object that holds the
    // flashlight.
    void Event_FlashlightOn() { gameObject().parent()->SendMessage("Event_FlashlightOn"); }
    static void Reflect(engine::TypeBuilder<ModelEventRelay>& type) {
        type.Method("Event_FlashlightOn", &ModelEventRelay::Event_FlashlightOn);
    }
};

// The battery flashlight as the rig holds it: its draw clip switches it on halfway through, and
// the inventory holds its item.
class FlashlightItemOldTest : public FlashlightRigTest {
protected:
    // The relay type is registered before it is added to the model, and the item's fields are set
    // before the item is activated. The closing Step gives the activated item a frame before the
    // test body starts.
    void SetUp() override {
        FlashlightRigTest::SetUp();
        engine::TypeRegistry::Get().Add<ModelEventRelay>("ModelEventRelay");
        engine::AnimationEvent on;
        // Halfway through the clip, so a test can see the light still off at the start and on
        // while Draw is still playing.
        on.time = ClipSeconds / 2;
        on.function = "Event_FlashlightOn";
        BuildItem("BatteryFlashlight", {on});
        model->AddComponent<ModelEventRelay>();
        battery = item->AddComponent<FlashlightItem_Old>();
        Author(battery);
        battery->FlashlightInventoryID = BatteryItem;
        battery->canReloadPercent = 90;
        item->SetActive(true);
        inventory->AddItem(BatteryItem, 1);
        Step();
    }

    // One frame with the button down and one with it up, so that a following call counts as a new
    // press.
    void PressLight() {
        Hold(LightButton);
        Step();
        Let(LightButton);
        Step();
    }
    // Returns once the draw clip has run out and isSelected is set. A failed ASSERT leaves this
    // helper, not the calling test.
    void Draw() {
        switcher->SelectSwitcherItem(0);
        ASSERT_TRUE(RunUntil([&] { return battery->isSelected; }, 40, "drawn"));
    }

    FlashlightItem_Old* battery = nullptr;
};

TEST_F(FlashlightItemOldTest, DrawClipsEventSwitchesItOnAndPutAwaySwitchesItOffWithAClick) {
    EXPECT_EQ(battery->switcherID, 0);
    EXPECT_FALSE(model->activeSelf());
    switcher->SelectSwitcherItem(0);
    // No frame has passed since the selection, so the clip cannot have reached its event yet.
    EXPECT_FALSE(battery->isOn);
    ASSERT_TRUE(RunUntil([&] { return battery->isOn; }, 20, "switched on by the clip"));
    EXPECT_TRUE(Playing("Draw"));
    EXPECT_EQ(Clicks(), 1);
    ASSERT_TRUE(RunUntil([&] { return battery->isSelected; }, 20, "drawn"));
    Step();
    EXPECT_TRUE(light->enabled());
    EXPECT_LT(battery->batteryPercentage, 100.0f);

    switcher->DeselectItems();
    EXPECT_FALSE(battery->isOn);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_TRUE(Playing("Hide"));
    // A currentItem of -1 means that the switcher holds nothing; it gets there once the hide clip
    // is done.
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 40, "put away"));
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(light->enabled());
    const float kept = battery->batteryPercentage;
    Step(5);
    EXPECT_FLOAT_EQ(battery->batteryPercentage, kept);  // a dark battery keeps its charge
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One charge and the intensity it should lead to; target is 0 where the power is out.
struct BandCase {
    const char* name;
    float battery;
    float target;
    bool powerOut;
};

class FlashlightBandTest : public FlashlightItemOldTest, public ::testing::WithParamInterface<BandCase> {};

// Switched off, the battery stays where it is put, and one frame from intensity 0 moves the light
// by the frame's fraction of the target.
TEST_P(FlashlightBandTest, BatteryGivesTheTargetOfItsFivePercentBand) {
    const BandCase& c = GetParam();
    Draw();
    // Must come before the charge is set: a lit frame would drain a value such as 95 and move it
    // off the edge of its band.
    battery->isOn = false;
    battery->batteryPercentage = c.battery;
    light->intensity = 0;
    Step();
    EXPECT_FLOAT_EQ(battery->batteryPercentage, c.battery);
    EXPECT_EQ(battery->noPower, c.powerOut);
    EXPECT_EQ(Playing("NoPower"), c.powerOut);
    if (c.powerOut)
        EXPECT_FLOAT_EQ(light->intensity, 0.0f);
    else
        EXPECT_NEAR(light->intensity / engine::Time::deltaTime(), c.target, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, FlashlightBandTest,
    ::testing::Values(BandCase{"Full", 100, 1.0f, false}, BandCase{"JustAbove95", 95.5f, 1.0f, false},
                      BandCase{"Exactly95", 95, 0.95f, false}, BandCase{"JustAbove90", 90.5f, 0.95f, false},
                      BandCase{"Exactly90", 90, 0.90f, false}, BandCase{"Exactly5", 5, 0.05f, false},
                      BandCase{"JustAbove1", 1.5f, 0.05f, false}, BandCase{"Exactly1", 1, 0, true},
                      BandCase{"Empty", 0, 0, true}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct ButtonCase {
    const char* name;
    bool hasItem;
    bool reloading;
    bool blocked;
    bool draws;
};

class FlashlightButtonTest : public FlashlightItemOldTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FlashlightButtonTest, LightButtonDrawsOnlyWithTheItemAndWhenFree) {
    const ButtonCase& c = GetParam();
    if (!c.hasItem) inventory->RemoveAllItems();
    // The flags are set by hand, with no reload or grabbed prop behind them, so each refusal is
    // tested by itself.
    battery->isReloading = c.reloading;
    battery->isBlocked = c.blocked;
    PressLight();
    // The battery's switcherID is 0, so a successful press makes 0 the current item.
    EXPECT_EQ(switcher->currentItem, c.draws ? 0 : -1);
    EXPECT_EQ(model->activeSelf(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(Presses, FlashlightButtonTest,
                         ::testing::Values(ButtonCase{"WithTheItem", true, false, false, true},
                                           ButtonCase{"WithoutTheItem", false, false, false, false},
                                           ButtonCase{"DuringAReload", true, true, false, false},
                                           ButtonCase{"WhileBlocked", true, false, true, false}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(FlashlightItemOldTest, LightButtonPutsItAwayUnlessAPropIsGrabbed) {
    PressLight();
    ASSERT_TRUE(RunUntil([&] { return battery->isSelected; }, 40, "drawn"));
    manager->isGrabbed = true;  // the switcher blocks the held item
    Step();
    ASSERT_TRUE(battery->isBlocked);
    PressLight();
    EXPECT_FALSE(Playing("Hide"));
    EXPECT_TRUE(battery->isSelected);

    manager->isGrabbed = false;
    // The switcher needs a frame to pass the end of the grab on to the item before the button can
    // work again.
    Step();
    PressLight();
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 40, "put away"));
    EXPECT_FALSE(model->activeSelf());
}

// The button stays down from the first draw through the put-away and into the second draw, so each
// toggle has to come from the clip ending and not from a new press.
TEST_F(FlashlightItemOldTest, HeldButtonTogglesAgainEachTimeTheClipHasEnded) {
    Hold(LightButton);
    Step();
    ASSERT_TRUE(Playing("Draw"));
    Step(3);
    EXPECT_TRUE(Playing("Draw"));  // held through the clip: no second toggle yet
    EXPECT_FALSE(battery->isPressed);
    ASSERT_TRUE(RunUntil([&] { return Playing("Hide"); }, 40, "put away after the draw"));
    ASSERT_TRUE(RunUntil([&] { return Playing("Draw"); }, 40, "drawn again after the put-away"));
    Let(LightButton);
    ASSERT_TRUE(RunUntil([&] { return battery->isSelected; }, 40, "drawn"));
    // Long enough for another toggle to show if the released button still counted.
    Step(30);
    EXPECT_TRUE(battery->isSelected);
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(FlashlightItemOldTest, ReloadSwitchesOffAndRefillsToTheAuthoredCharge) {
    Draw();
    // Below the power-out limit of 1, so the next frame starts the no-power clip.
    battery->batteryPercentage = 0.5f;
    Step();
    ASSERT_TRUE(battery->noPower);
    ASSERT_TRUE(RunUntil([&] { return !animation->isPlaying(); }, 40, "no-power clip ended"));
    ASSERT_TRUE(battery->isOn);
    // Read before the reload, because drawing has already clicked; switching off must add exactly
    // one.
    const int clicks = Clicks();
    item->SendMessage("Reload");
    EXPECT_TRUE(battery->isReloading);
    EXPECT_TRUE(Playing("Reload"));
    EXPECT_FALSE(battery->isOn);
    EXPECT_EQ(Clicks(), clicks + 1);
    ASSERT_TRUE(RunUntil([&] { return !battery->isReloading; }, 60, "reloaded"));
    EXPECT_FLOAT_EQ(battery->batteryPercentage, 100.0f);
    EXPECT_FALSE(battery->noPower);
    Step(5);
    EXPECT_FALSE(battery->isOn);  // until the next Event_FlashlightOn

    item->SendMessage("Reload");  // full again: above canReloadPercent
    EXPECT_FALSE(battery->isReloading);
}

TEST_F(FlashlightItemOldTest, SaveBlockKeepsTheBatteryAndIsNoneWithAnEndlessOne) {
    battery->batteryPercentage = 42.5f;
    const auto block = battery->OnSave();
    ASSERT_EQ(block.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<double>(block.at("batteryPercentage")));
    nlohmann::ordered_json token = nlohmann::ordered_json::object();
    // The value goes through JSON as a double, and 42.5 is exact in both float and double, so the
    // round trip loses nothing.
    token["batteryPercentage"] = std::get<double>(block.at("batteryPercentage"));
    battery->batteryPercentage = 100;
    battery->OnLoad(token);
    EXPECT_FLOAT_EQ(battery->batteryPercentage, 42.5f);

    // A block that is not a number is one error and loses nothing.
    battery->OnLoad(nlohmann::ordered_json::parse(R"({"batteryPercentage": "full"})"));
    battery->OnLoad(nlohmann::ordered_json::parse("[1, 2]"));
    EXPECT_FLOAT_EQ(battery->batteryPercentage, 42.5f);
    // One error for the text value and one for the array that stands where an object is expected.
    EXPECT_EQ(logs.Count("[FlashlightItem_Old] The save block"), 2) << logs.Dump();

    battery->InfiniteBattery = true;
    EXPECT_TRUE(battery->OnSave().empty());
    battery->batteryPercentage = 7;
    // With an endless battery the block is ignored: the token holds 42.5, yet the charge stays at
    // 7.
    battery->OnLoad(token);
    EXPECT_FLOAT_EQ(battery->batteryPercentage, 7.0f);
}

TEST_F(FlashlightItemOldTest, EndlessBatteryNeitherDrainsNorDims) {
    battery->InfiniteBattery = true;
    // A charge of 0.5 would be a power-out for a normal battery, and an intensity of 3 lies above
    // each band's target, so any dimming would show.
    battery->batteryPercentage = 0.5f;
    light->intensity = 3;
    Draw();
    ASSERT_TRUE(battery->isOn);
    Step(10);
    EXPECT_FLOAT_EQ(battery->batteryPercentage, 0.5f);
    EXPECT_FLOAT_EQ(light->intensity, 3.0f);
    EXPECT_FALSE(battery->noPower);
}

}  // namespace
