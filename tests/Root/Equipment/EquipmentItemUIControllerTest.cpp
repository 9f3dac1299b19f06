/*
 * Checks the store's rows, where a level is bought with silver or with three rewarded ads. Open
 * shows the window and each row draws its stars, slider, cost and ad counter from
 * EquipmentManager, printing one HUD line. A purchase goes through EquipmentManager, whose update
 * event reaches listeners such as the held flashlight, and the row is drawn again. The ad tests
 * first choose with UseAds whether ads are available, then follow the request through the spinner
 * to the reward or the failure.
 */
#include "Root/Equipment/Scripts/EquipmentItemUIController.h"

#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Rendering/Light.h"
#include "tests/Root/Equipment/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Brisel::Sdk::ProgressManager;
using Root::Equipment::Scripts::EquipmentManager;
using Root::Scrap::Scripts::InventoryManager;

using EquipmentItemUIControllerTest = StoreTest;

TEST_F(EquipmentItemUIControllerTest, AFreshStoreShowsEachRowsLevelCostAndNoAds) {
    Open();
    EXPECT_EQ(StarsOn(*electricity), 1);
    EXPECT_TRUE(electricity->stars[0]->isOn());
    EXPECT_FLOAT_EQ(electricity->valueSlider->minValue(), 0.0f);
    EXPECT_FLOAT_EQ(electricity->valueSlider->maxValue(), 1.0f);
    // The slider shows the level as a share of the last one: electricity starts at level 1 of 3,
    // flashlight at 0 of 3.
    EXPECT_FLOAT_EQ(electricity->valueSlider->value(), 1.0f / 3.0f);
    EXPECT_EQ(electricity->silverCostText->text(), "50");
    EXPECT_EQ(electricity->adCountText->text(), "0/3");
    EXPECT_TRUE(Shown(electricity->silverUpgradeButton));
    EXPECT_TRUE(Shown(electricity->adUpgradeButton));
    EXPECT_EQ(StarsOn(*flashlight), 0);
    EXPECT_FLOAT_EQ(flashlight->valueSlider->value(), 0.0f);
    EXPECT_EQ(zeus->silverCostText->text(), "15");

    EXPECT_EQ(StoreLines(), (std::vector<std::string>{"hud: Store flashlight: 0 stars, cost 10, ads 0/3",
                                                      "hud: Store zeus: 0 stars, cost 15, ads 0/3",
                                                      "hud: Store electricity: 1 stars, cost 50, ads 0/3"}));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(EquipmentItemUIControllerTest, TenSilverBuyTheFlashlightsFirstLevelAndTheHeldFlashlightBrightens) {
    // The held flashlight, built as the player's arms carry it.
    engine::GameObject* held = Spawn("Flashlight");
    // Kept inactive until the model and light are assigned, so the item does not wake up without
    // them.
    held->SetActive(false);
    engine::GameObject* model = Spawn("Model", held);
    engine::Light* light = Spawn("Light", model)->AddComponent<engine::Light>();
    auto* item = held->AddComponent<Vorlun::Player::FlashlightItem>();
    item->FlashlightGO = model;
    item->LightObject = light;
    held->SetActive(true);
    // Exactly the price of the first level: an equal amount is enough and leaves 0.
    InventoryManager::SetSilverCount(10);
    Open();
    ASSERT_FLOAT_EQ(light->intensity, 0.0f);

    Press(flashlight->silverUpgradeButton);
    EXPECT_EQ(InventoryManager::SilverCount(), 0);
    EXPECT_EQ(EquipmentManager::Flashlight().Level, 1);
    EXPECT_EQ(ProgressManager::GetInt("x_flashlight_level", -1), 1);
    const auto told = Events("EquipmentUpgrade");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].SubType, "flashlight");
    // The event carries the level before the purchase.
    EXPECT_EQ(told[0].Value, "0");
    // 15 is the flashlight's value at level 1. No frame has been stepped since the press, so the
    // light is updated within the purchase itself.
    EXPECT_FLOAT_EQ(light->intensity, 15.0f);
    EXPECT_EQ(StarsOn(*flashlight), 1);
    EXPECT_EQ(flashlight->silverCostText->text(), "30");
    Step();
    EXPECT_EQ(silverLabel->text(), "0");
    EXPECT_EQ(Count("hud: Store flashlight: 1 stars, cost 30, ads 0/3"), 1);
    EXPECT_EQ(Count("hud: StoreSilver: 0"), 1);
}

TEST_F(EquipmentItemUIControllerTest, TooLittleSilverBuysNothingAndShowsNothing) {
    // One less than the 15 that the first zeus level costs.
    InventoryManager::SetSilverCount(14);
    Open();
    // Taken after opening, so that the lines printed by Open are not counted as a reaction to the
    // press.
    const size_t linesBefore = lines.size();
    Press(zeus->silverUpgradeButton);
    Step();
    EXPECT_EQ(EquipmentManager::Zeus().Level, 0);
    EXPECT_EQ(InventoryManager::SilverCount(), 14);
    EXPECT_TRUE(Events("EquipmentUpgrade").empty());
    EXPECT_EQ(lines.size(), linesBefore);
}

TEST_F(EquipmentItemUIControllerTest, ThreeRewardedAdsMakeALevelAndASkippedOneDoesNotCount) {
    UseAds(true);
    Open();
    WatchAd(*zeus);
    EXPECT_EQ(zeus->adCountText->text(), "1/3");
    // An ad closed early gives no reward, so the counter has to stay at 1.
    ScriptAd(Outcome::ClosedEarly);
    WatchAd(*zeus);
    EXPECT_EQ(zeus->adCountText->text(), "1/3");
    ScriptAd(Outcome::Watched);
    WatchAd(*zeus);
    EXPECT_EQ(zeus->adCountText->text(), "2/3");
    EXPECT_EQ(EquipmentManager::Zeus().Level, 0);
    // The third reward completes the set: the level rises to 1, the counter starts again at 0 and
    // the cost moves from 15 to 30.
    WatchAd(*zeus);

    EXPECT_EQ(EquipmentManager::Zeus().Level, 1);
    EXPECT_EQ(zeus->AdCounter(), 0);
    EXPECT_EQ(zeus->adCountText->text(), "0/3");
    EXPECT_EQ(zeus->silverCostText->text(), "30");
    EXPECT_EQ(Events("EquipmentUpgrade").size(), 1u);
    // Three lines from opening and one for each rewarded ad. The skipped ad prints nothing, and
    // the third reward goes straight to the new level without showing 3/3.
    EXPECT_EQ(StoreLines(), (std::vector<std::string>{"hud: Store flashlight: 0 stars, cost 10, ads 0/3",
                                                      "hud: Store zeus: 0 stars, cost 15, ads 0/3",
                                                      "hud: Store electricity: 1 stars, cost 50, ads 0/3",
                                                      "hud: Store zeus: 0 stars, cost 15, ads 1/3",
                                                      "hud: Store zeus: 0 stars, cost 15, ads 2/3",
                                                      "hud: Store zeus: 1 stars, cost 30, ads 0/3"}));
    const auto asked = Events("ShowAd");
    // Every request counts here, including the one for the skipped ad.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].SubType, "Rewarded");
    EXPECT_EQ(asked[0].Value, "EquipmentStore.zeus");
}

TEST_F(EquipmentItemUIControllerTest, WhileAnAdIsRequestedTheButtonSpinsAndASecondTapIsIgnored) {
    UseAds(false);  // nothing loaded: the facade keeps retrying
    Open();
    Press(zeus->adUpgradeButton);
    Step(60);  // half a turn
    Press(zeus->adUpgradeButton);
    EXPECT_TRUE(zeus->IsAdInProcess());
    EXPECT_EQ(zeus->adButtonImage->sprite, spinnerSprite);
    // Half a turn in 60 frames is 3 degrees a frame, so the tolerance of 7 covers about two
    // frames.
    EXPECT_NEAR(SpinAngle(*zeus), 180.0f, 7.0f);
    Step(120);  // a whole turn more: it goes on past 360
    // 180 + 120 x 3 = 540 degrees, which reads as 180 again; a spinner that stopped at 360 would
    // read 0.
    EXPECT_NEAR(SpinAngle(*zeus), 180.0f, 7.0f);
    // The event is queued when the ad is asked for, so a second one would mean that the second tap
    // got through.
    EXPECT_EQ(Events("ShowAd").size(), 1u);

    ASSERT_TRUE(RunUntil([&] { return !zeus->IsAdInProcess(); }, 60 * 15, "the last attempt"));
    EXPECT_EQ(sim->ShowCalls().size(), 0u);  // never loaded, so never asked to show
    EXPECT_EQ(Events("AdNotReadyAfterAllTries").size(), 1u);
    EXPECT_EQ(zeus->adButtonImage->sprite, adSprite);
    // After the failed request the button gets both its picture and its upright position back, and
    // the counter gains nothing.
    EXPECT_NEAR(SpinAngle(*zeus), 0.0f, 0.01f);
    EXPECT_EQ(zeus->adCountText->text(), "0/3");
    EXPECT_EQ(zeus->AdCounter(), 0);
}

TEST_F(EquipmentItemUIControllerTest, AtTheLastLevelBothButtonsHideTheSliderIsFullAndNothingMoreIsBought) {
    UseAds(true);
    // Set directly, past UpLevel, so no silver is spent and no event is queued for the levels
    // skipped.
    EquipmentManager::Flashlight().Level = 2;
    InventoryManager::SetSilverCount(100);
    Open();
    Press(flashlight->silverUpgradeButton);

    EXPECT_EQ(EquipmentManager::Flashlight().Level, 3);
    EXPECT_EQ(StarsOn(*flashlight), 3);
    EXPECT_FLOAT_EQ(flashlight->valueSlider->value(), 1.0f);
    EXPECT_FALSE(Shown(flashlight->silverUpgradeButton));
    EXPECT_FALSE(Shown(flashlight->adUpgradeButton));
    EXPECT_EQ(Count("hud: Store flashlight: 3 stars, complete"), 1);

    // Called directly because the buttons are hidden: the handlers themselves must refuse at the
    // last level.
    flashlight->OnSilverButtonClick();
    flashlight->OnAdButtonClick();
    // Leaves time for an ad request to come through if one had been started after all.
    Step(60 * 3);
    // 100 - 60 for the third level; the extra click took nothing.
    EXPECT_EQ(InventoryManager::SilverCount(), 40);
    EXPECT_FALSE(flashlight->IsAdInProcess());
    EXPECT_TRUE(Events("ShowAd").empty());
    EXPECT_EQ(Events("EquipmentUpgrade").size(), 1u);
}

}  // namespace
