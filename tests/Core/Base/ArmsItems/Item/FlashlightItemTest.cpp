/*
 * Tests the electric flashlight, which has no charge of its own but drains the scene's electricity
 * store while it is switched on. The fixture spawns the store, builds the item in the arms rig and
 * sets a life that makes the drain per frame an exact fraction. Tests then set the store's level,
 * step a frame and compare level, percentage, power-out flag, clip and intensity. Intensity comes
 * from the equipment upgrade, so tests that need a visible light raise the level first. The
 * remaining tests follow the same state through clips, reloads, put-aways and a store that
 * disappears.
 */
#include "Core/Base/ArmsItems/Item/FlashlightItem.h"

#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Engine/Core/SceneLoader.h"
#include "tests/Core/Base/ArmsItems/Item/FlashlightRig.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Root::Electricity::Scripts::ElectricityController;
using Root::Equipment::Scripts::EquipmentManager;
using Vorlun::Player::FlashlightItem;

constexpr const char* Fire = "<Gamepad>/rightTrigger";
// With a life of 100 s each 1/64 s frame draws exactly 1/64 of a unit.
constexpr float Drain = 1.0f / 64.0f;

// The electric flashlight in the arms, drawing from the scene's store.
class FlashlightItemTest : public FlashlightRigTest {
protected:
    // The store exists before the flashlight is activated, and the life is set before that too, so
    // no frame runs with another drain.
    void SetUp() override {
        FlashlightRigTest::SetUp();
        store = Spawn("Electricity")->AddComponent<ElectricityController>();
        BuildItem("Flashlight");
        flashlight = item->AddComponent<FlashlightItem>();
        Author(flashlight);
        flashlight->batteryLifeInSec = 100;
        item->SetActive(true);
        Step();
    }

    void Draw() {
        switcher->SelectSwitcherItem(0);
        ASSERT_TRUE(RunUntil([&] { return flashlight->isSelected; }, 40, "drawn"));
    }
    // Toggles the light once, over two frames. A light switched on this way has already drained
    // the store a little on return, so tests that need an exact level set it afterwards.
    void PressFire() {
        Hold(Fire);
        Step();
        Let(Fire);
        Step();
    }
    // The level is set before drawing, so the light comes on with that supply.
    void DrawAndSwitchOn(float level = 100) {
        store->ElectricityCurrentLevel = level;
        Draw();
        PressFire();
        ASSERT_TRUE(flashlight->isOn);
    }
    // Switched on and drawn, then dark after a power-out with no clip in the way.
    void PowerOut() {
        DrawAndSwitchOn();
        // Below the limit of 1, so a single lit frame puts the light out.
        store->ElectricityCurrentLevel = 0.5f;
        Step();
        ASSERT_TRUE(flashlight->noPower);
        // The no-power clip has to finish first, or it would still be playing when the caller
        // starts its own action.
        ASSERT_TRUE(RunUntil([&] { return !animation->isPlaying(); }, 40, "no-power clip ended"));
    }

    ElectricityController* store = nullptr;
    FlashlightItem* flashlight = nullptr;
};

TEST_F(FlashlightItemTest, DrawWaitsForItsClipThenFireSwitchesTheLightWithAClick) {
    EXPECT_FALSE(model->activeSelf());  // hidden at creation
    switcher->SelectSwitcherItem(0);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(Playing("Draw"));
    EXPECT_FALSE(flashlight->isSelected);
    ASSERT_TRUE(RunUntil([&] { return flashlight->isSelected; }, 40, "drawn"));

    PressFire();
    EXPECT_TRUE(flashlight->isOn);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);  // no upgrade bought yet: dark, and still drawing
    EXPECT_LT(store->ElectricityCurrentLevel, 100.0f);

    PressFire();
    EXPECT_FALSE(flashlight->isOn);
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(Clicks(), 2);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(FlashlightItemTest, DrawCutShortByDeactivationCanStartAgain) {
    switcher->SelectSwitcherItem(0);
    ASSERT_TRUE(Playing("Draw"));
    item->SetActive(false);  // ends the draw's routine
    item->SetActive(true);
    // Leaves no clip playing, so the Draw seen below can only come from the new select call and
    // not from the one that was cut short.
    animation->Stop();
    // Called on the item itself, without going through the switcher.
    flashlight->OnSwitcherSelect();
    EXPECT_TRUE(Playing("Draw"));
    ASSERT_TRUE(RunUntil([&] { return flashlight->isSelected; }, 40, "drawn"));
}

struct LevelCase {
    const char* name;
    float levelBefore;  // the store's level before the frame's drain
    bool powerOut;
    float percentage;  // batteryPercentage after the frame
};

class FlashlightPowerOutTest : public FlashlightItemTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FlashlightPowerOutTest, LevelOfOneOrBelowAfterTheDrainPutsTheLightOut) {
    // Without an upgrade the lit intensity is 0 as well, and a power-out could not be told from a
    // working light.
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    DrawAndSwitchOn();
    ASSERT_FLOAT_EQ(light->intensity, 15.0f);
    store->ElectricityCurrentLevel = GetParam().levelBefore;
    Step();
    // The drain goes on below the limit and is not held at zero: -5 becomes -5 - 1/64.
    EXPECT_FLOAT_EQ(store->ElectricityCurrentLevel, GetParam().levelBefore - Drain);
    EXPECT_FLOAT_EQ(flashlight->batteryPercentage, GetParam().percentage);
    EXPECT_EQ(flashlight->noPower, GetParam().powerOut);
    EXPECT_EQ(Playing("NoPower"), GetParam().powerOut);
    EXPECT_FLOAT_EQ(light->intensity, GetParam().powerOut ? 0.0f : 15.0f);
    // A power-out takes the intensity to 0 but leaves the light component enabled; switching off
    // is what disables it.
    EXPECT_TRUE(light->enabled());  // still switched on
}

// The level is judged after the drain. 1 + 1/64 falls to exactly 1 and goes out, while 1 + 2/64
// falls to 1 + 1/64 and stays lit. The percentage is the level held between 0 and 100, so about -5
// reads 0 and about 150 reads 100.
INSTANTIATE_TEST_SUITE_P(
    Levels, FlashlightPowerOutTest,
    ::testing::Values(LevelCase{"ExactlyOneAfterTheDrain", 1.0f + Drain, true, 1.0f},
                      LevelCase{"JustAboveOne", 1.0f + 2 * Drain, false, 1.0f + Drain},
                      LevelCase{"Negative", -5.0f, true, 0.0f},
                      LevelCase{"AboveTheHudScale", 150.0f, false, 100.0f}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

class FlashlightClipTest : public FlashlightItemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlashlightClipTest, PowerOutDuringAClipComesInTheFirstFrameAfterIt) {
    const std::string clip = GetParam();
    if (clip == "Scare") {
        DrawAndSwitchOn();
        flashlight->Event_Scare();
        EXPECT_TRUE(flashlight->scare);
    } else {
        // Set by hand, so the light already drains during the draw clip, before Fire has been
        // pressed.
        flashlight->isOn = true;  // left on when it was last put away
        switcher->SelectSwitcherItem(0);
    }
    ASSERT_TRUE(Playing(clip.c_str()));
    store->ElectricityCurrentLevel = 0.5f;
    Step();
    EXPECT_FALSE(flashlight->noPower);
    ASSERT_TRUE(RunUntil([&] { return !animation->isPlaying(); }, 40, "clip ended"));
    // The step that ended the clip does not yet bring the power-out; that takes one more frame.
    EXPECT_FALSE(flashlight->noPower);
    Step();
    EXPECT_TRUE(flashlight->noPower);
    EXPECT_TRUE(Playing("NoPower"));
    // The power-out also finds the scare over, although its clip was the one that delayed it.
    EXPECT_FALSE(flashlight->scare);
}

INSTANTIATE_TEST_SUITE_P(Clips, FlashlightClipTest, ::testing::Values("Draw", "Scare"),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param); });

TEST_F(FlashlightItemTest, ChargerRefillEndsThePowerOutInTheNextLitFrame) {
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    PowerOut();
    store->ElectricityCurrentLevel = 100;  // the charger's refill
    Step();
    EXPECT_FALSE(flashlight->noPower);
    EXPECT_FLOAT_EQ(light->intensity, 15.0f);

    // Switched off, the refill is noticed only once it is switched on again.
    store->ElectricityCurrentLevel = 0.5f;
    Step();
    ASSERT_TRUE(flashlight->noPower);
    ASSERT_TRUE(RunUntil([&] { return !animation->isPlaying(); }, 40, "no-power clip ended"));
    PressFire();
    ASSERT_FALSE(flashlight->isOn);
    store->ElectricityCurrentLevel = 100;
    // Several frames with a full store change nothing, because an unlit flashlight does not look
    // at the level.
    Step(3);
    EXPECT_TRUE(flashlight->noPower);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);
    // One frame rather than the two of PressFire, which shows that the very frame that switches
    // the light on also clears the power-out.
    Hold(Fire);
    Step();
    EXPECT_FALSE(flashlight->noPower);
    EXPECT_FLOAT_EQ(light->intensity, 15.0f);
}

TEST_F(FlashlightItemTest, UpgradeDuringAPowerOutBrightensAtOnceWhileNoPowerStays) {
    PowerOut();
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    // No Step since the upgrade: the new intensity is applied within the UpLevel call. The store
    // is still below 1, so noPower holds in the frame after.
    EXPECT_FLOAT_EQ(light->intensity, 15.0f);
    Step();
    EXPECT_TRUE(flashlight->noPower);
    EXPECT_FLOAT_EQ(light->intensity, 15.0f);
}

TEST_F(FlashlightItemTest, PutAwayWhileOnKeepsDrainingAndCanBeDrawnAfterAPowerOut) {
    DrawAndSwitchOn();
    switcher->DeselectItems();
    EXPECT_TRUE(Playing("Hide"));
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 40, "put away"));
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(flashlight->isSelected);
    // Unlike the battery flashlight, this one is not switched off by being put away, which is why
    // the store keeps falling: four frames take 4/64 of a unit.
    EXPECT_TRUE(flashlight->isOn);
    const float before = store->ElectricityCurrentLevel;
    Step(4);
    EXPECT_FLOAT_EQ(store->ElectricityCurrentLevel, before - 4 * Drain);

    // Dark while put away; the no-power clip is not left frozen on the hidden model.
    store->ElectricityCurrentLevel = 0.5f;
    Step();
    EXPECT_TRUE(flashlight->noPower);
    EXPECT_FALSE(animation->isPlaying());
    // The light is still on, so the frames of the draw itself notice the new level and end the
    // power-out.
    store->ElectricityCurrentLevel = 50;
    Draw();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(flashlight->noPower);
}

// One attempt to reload, with the threshold, the supply and whether the item is in the hands.
struct ReloadCase {
    const char* name;
    float canReloadPercent;
    float level;  // the store's level while lit, so also the percentage
    bool drawn;
    bool accepted;
};

class FlashlightReloadTest : public FlashlightItemTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(FlashlightReloadTest, ReloadIsTakenOnlyWhileDrawnAndBelowTheThreshold) {
    const ReloadCase& c = GetParam();
    flashlight->canReloadPercent = c.canReloadPercent;
    DrawAndSwitchOn(c.level);
    Step();
    // The threshold must lie above the percentage: 30 allows a reload at 20 but not at 40, and a
    // threshold of 0 never allows one at 20.
    EXPECT_EQ(flashlight->CanReload, c.canReloadPercent > c.level);
    if (!c.drawn) {
        switcher->DeselectItems();
        ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 40, "put away"));
        Step();
        // Putting it away withdraws CanReload even though 20 is still below the threshold of 30.
        EXPECT_FALSE(flashlight->CanReload);
    }
    const int clicks = Clicks();
    item->SendMessage("Reload");
    EXPECT_EQ(flashlight->isReloading, c.accepted);
    EXPECT_EQ(Playing("Reload"), c.accepted);
    EXPECT_EQ(Clicks(), clicks + (c.accepted ? 1 : 0));
    // What follows concerns a running reload, so refused cases end here.
    if (!c.accepted) return;

    switcher->DeselectItems();  // refused while reloading, asked again every frame
    Step();
    EXPECT_TRUE(model->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !flashlight->isReloading; }, 60, "reloaded"));
    EXPECT_FLOAT_EQ(flashlight->batteryPercentage, 100.0f);
    // Then put away with one hide clip, not restarted by the switcher's asking.
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 40, "put away after the reload"));
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Reloads, FlashlightReloadTest,
    ::testing::Values(ReloadCase{"BelowTheThreshold", 30, 20, true, true},
                      ReloadCase{"AboveTheThreshold", 30, 40, true, false},
                      ReloadCase{"ThresholdZero", 0, 20, true, false},
                      ReloadCase{"PutAway", 30, 20, false, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(FlashlightItemTest, ReloadEndsAPowerOutWithTheUpgradesIntensity) {
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    // Above the charge of about 0.5 that PowerOut leaves, so the reload is accepted.
    flashlight->canReloadPercent = 50;
    PowerOut();
    item->SendMessage("Reload");
    ASSERT_TRUE(flashlight->isReloading);
    ASSERT_TRUE(RunUntil([&] { return !flashlight->isReloading; }, 60, "reloaded"));
    EXPECT_FALSE(flashlight->noPower);
    EXPECT_FLOAT_EQ(light->intensity, 15.0f);
    // The store got nothing: the next lit frame finds it dry again.
    ASSERT_TRUE(RunUntil([&] { return flashlight->noPower; }, 3, "power-out again"));
}

TEST_F(FlashlightItemTest, InfiniteBatteryNeitherDrainsNorGoesOut) {
    flashlight->InfiniteBattery = true;
    DrawAndSwitchOn(0.5f);
    // A level of 0.5 would put a normal light out in the first of these frames; here the
    // percentage reads 100 whatever the store holds.
    Step(10);
    EXPECT_FLOAT_EQ(store->ElectricityCurrentLevel, 0.5f);
    EXPECT_FALSE(flashlight->noPower);
    EXPECT_FLOAT_EQ(flashlight->batteryPercentage, 100.0f);
    EXPECT_TRUE(light->enabled());
}

TEST_F(FlashlightItemTest, ScareNeedsTheExtraClips) {
    DrawAndSwitchOn();
    flashlight->Event_Scare();
    EXPECT_TRUE(flashlight->scare);
    EXPECT_TRUE(Playing("Scare"));
    ASSERT_TRUE(RunUntil([&] { return !flashlight->scare; }, 40, "scare over"));
    EXPECT_FALSE(animation->isPlaying());

    // With the extra clips off, the same event must neither set the flag nor start a clip.
    flashlight->enableExtra = false;
    flashlight->Event_Scare();
    EXPECT_FALSE(flashlight->scare);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(FlashlightItemTest, MissingStoreIsLoggedOnceAndTheLightStaysOn) {
    DrawAndSwitchOn();
    // The store pointer must not be used after this; the rest of the test works with a new store.
    engine::Destroy(&store->gameObject());
    Step(10);
    // Ten lit frames without a store give one message, not one in each frame.
    EXPECT_EQ(logs.Count("No ElectricityController in the scene"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("does not found"), 0) << logs.Dump();
    EXPECT_TRUE(light->enabled());
    EXPECT_FALSE(flashlight->noPower);

    // A store that turns up again is drawn from; losing it again is told again.
    auto* again = Spawn("Electricity")->AddComponent<ElectricityController>();
    // This frame lets the flashlight pick up the new store. The level is set only then, so the
    // next frame shows exactly one drain: 50 - 1/64.
    Step();
    again->ElectricityCurrentLevel = 50;
    Step();
    EXPECT_FLOAT_EQ(again->ElectricityCurrentLevel, 50 - Drain);
    engine::Destroy(&again->gameObject());
    Step(3);
    // Two in total: one for each time a store was lost, however many frames followed.
    EXPECT_EQ(logs.Count("No ElectricityController in the scene"), 2) << logs.Dump();
}

}  // namespace
