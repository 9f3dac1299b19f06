#include "Root/Equipment/Scripts/EquipmentUIController.h"

#include "Root/Scrap/Scripts/Models/InventoryItem.h"

#include "tests/Root/Equipment/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Root::Equipment::Scripts::EquipmentManager;
using Root::Scrap::Scripts::InventoryManager;
using Root::Scrap::Scripts::Models::InventoryItem;
using Root::Scrap::Scripts::Models::InventoryItemType;

using EquipmentUIControllerTest = StoreTest;

TEST_F(EquipmentUIControllerTest, TheSilverLabelFollowsEverySilverChangeWhileOpen) {
    InventoryManager::SetSilverCount(10);
    Open();
    EXPECT_TRUE(windowObject->activeSelf());
    EXPECT_EQ(Count("hud: StoreSilver: 10"), 1);

    // Recycling elsewhere while the window is open.
    ASSERT_TRUE(InventoryManager::TryTakeItem(InventoryItem{InventoryItemType::Scrap, "S1"}));
    InventoryManager::ConvertScrapToSilver();
    const std::string recycled = std::to_string(InventoryManager::SilverCount());
    ASSERT_NE(recycled, "10");
    EXPECT_EQ(silverLabel->text(), recycled);
    Step();
    EXPECT_EQ(Count("hud: StoreSilver: " + recycled), 1);

    // Spending in the window.
    Press(flashlight->silverUpgradeButton);
    const std::string left = std::to_string(InventoryManager::SilverCount());
    EXPECT_EQ(silverLabel->text(), left);
    Step();
    EXPECT_EQ(Count("hud: StoreSilver: " + left), 1);
}

TEST_F(EquipmentUIControllerTest, TheCloseButtonHidesTheWindowAndTheNextOpeningShowsTheSilverAgain) {
    InventoryManager::SetSilverCount(10);
    Open();
    closeButton->Press();
    EXPECT_FALSE(windowObject->activeSelf());
    InventoryManager::TrySpendSilver(10);
    Open();
    EXPECT_TRUE(windowObject->activeSelf());
    EXPECT_EQ(Count("hud: StoreSilver: 0"), 1);
    // The rows were set up once: one tap buys once.
    InventoryManager::SetSilverCount(100);
    Press(zeus->silverUpgradeButton);
    EXPECT_EQ(EquipmentManager::Zeus().Level, 1);
    EXPECT_EQ(InventoryManager::SilverCount(), 85);
}

// The cancelled facade never calls back, so closing resets the row itself; a later opening can ask
// again.
TEST_F(EquipmentUIControllerTest, ClosingWhileAnAdIsStillRequestedStopsTheRequestAndTheSpinner) {
    UseAds(false);
    Open();
    Press(zeus->adUpgradeButton);
    Step(60);
    ASSERT_TRUE(zeus->IsAdInProcess());
    ASSERT_GT(SpinAngle(*zeus), 90.0f);
    closeButton->Press();

    EXPECT_FALSE(zeus->IsAdInProcess());
    EXPECT_EQ(zeus->adButtonImage->sprite, adSprite);
    EXPECT_NEAR(SpinAngle(*zeus), 0.0f, 0.01f);
    sim->SetReady(Format::Rewarded, true);  // an ad loads after the window closed
    StepSeconds(20);
    EXPECT_TRUE(sim->ShowCalls().empty()) << "the cancelled request showed an ad";
    EXPECT_TRUE(Events("AdNotReadyAfterAllTries").empty());
    EXPECT_EQ(zeus->AdCounter(), 0);

    Open();
    WatchAd(*zeus);
    EXPECT_EQ(zeus->adCountText->text(), "1/3");
    EXPECT_EQ(Events("ShowAd").size(), 2u);
}

// An ad watched before the closing answers at the end of the facade's wait: it still counts, and
// while a newer request waits, the late answer leaves that one's spinner alone.
TEST_F(EquipmentUIControllerTest, AnAdWatchedBeforeTheClosingStillCountsWhenItsAnswerComesLater) {
    UseAds(true);
    ScriptAd(Outcome::Watched, false);  // no creative after this one
    Open();
    WatchAdUntilClosed(*zeus);
    closeButton->Press();
    EXPECT_FALSE(zeus->IsAdInProcess());

    Open();
    Press(zeus->adUpgradeButton);  // nothing loaded: this one keeps retrying
    ASSERT_TRUE(zeus->IsAdInProcess());
    ASSERT_TRUE(RunUntil([&] { return zeus->AdCounter() == 1; }, 60 * 3, "the late answer"));
    EXPECT_EQ(zeus->adCountText->text(), "1/3");
    EXPECT_TRUE(zeus->IsAdInProcess());
    EXPECT_EQ(zeus->adButtonImage->sprite, spinnerSprite);

    closeButton->Press();
    StepSeconds(20);
    EXPECT_EQ(zeus->AdCounter(), 1);
    EXPECT_FALSE(zeus->IsAdInProcess());
}

TEST_F(EquipmentUIControllerTest, AnAnswerArrivingWhileTheWindowIsClosedMayLevelTheUpgradeUp) {
    UseAds(true);
    Open();
    WatchAd(*electricity);
    WatchAd(*electricity);
    WatchAdUntilClosed(*electricity);
    closeButton->Press();
    ASSERT_TRUE(RunUntil([&] { return EquipmentManager::Electricity().Level == 2; }, 60 * 3, "the level-up"));
    EXPECT_EQ(electricity->AdCounter(), 0);
    Open();
    EXPECT_EQ(StarsOn(*electricity), 2);
    EXPECT_EQ(electricity->silverCostText->text(), "100");
    EXPECT_EQ(electricity->adCountText->text(), "0/3");
}

TEST_F(EquipmentUIControllerTest, AnAnswerAfterTheWindowIsGoneTouchesNothing) {
    UseAds(true);
    Open();
    WatchAd(*zeus);
    WatchAd(*zeus);
    WatchAdUntilClosed(*zeus);  // the third: its answer would level the stun gun up
    engine::Runtime::Get().Destroy(windowObject);
    Step();
    StepSeconds(5);
    EXPECT_EQ(EquipmentManager::Zeus().Level, 0);
    EXPECT_EQ(Count("hud: Store zeus: 1 stars, cost 30, ads 0/3"), 0);
    EXPECT_TRUE(Events("EquipmentUpgrade").empty());
}

// A request still retrying when the window goes would show a rewarded ad later that nothing could
// reward.
TEST_F(EquipmentUIControllerTest, ARequestStillRetryingWhenTheWindowIsGoneShowsNoAdLater) {
    UseAds(false);
    Open();
    Press(flashlight->adUpgradeButton);
    Step(30);
    engine::Runtime::Get().Destroy(windowObject);
    Step();
    sim->SetReady(Format::Rewarded, true);
    StepSeconds(20);
    EXPECT_TRUE(sim->ShowCalls().empty());
    EXPECT_EQ(Count("popup: Rewarded ad shown"), 0);
}

}  // namespace
