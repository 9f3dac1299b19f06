/*
 * Drives the scrap recycler the way a player does: scrap is picked up and the recycler used
 * through "UseObject" messages, and the result panel is closed with its claim button. Using the
 * recycler converts the carried scrap through InventoryManager, then either shows the counts on
 * the panel or, with no scrap, sends a quick message. The checks read the shared inventory, the
 * progress store, the observed text lines and the recorded audio calls. A Step is needed between
 * recycling and reading the text lines.
 */
#include "Root/Scrap/Scripts/ScrapRecyclerController.h"

#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Ui/InGameUi/ScrapRecyclerUIController.h"
#include "Sdk/Progress/ProgressManager.h"
#include "tests/Root/Scrap/ScrapFixture.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::ProgressManager;
using Root::Scrap::Scripts::InventoryManager;
using Root::Scrap::Scripts::ScrapRecyclerController;
using Root::Ui::InGameUi::ScrapRecyclerUIController;
using testscrap::Messages;

// The game scene with a recycler and its hidden result panel, and four scrap pieces to carry.
class ScrapRecyclerTest : public testscrap::ScrapTest {
protected:
    void SetUp() override {
        ScrapTest::SetUp();
        // Registered before the panel is built, so text reported at any later point of the test
        // ends up in the list.
        observer = engine::AddObservationListener(
            [this](engine::ObservationKind, const std::string& text) { lines.push_back(text); });
        panelObject = Spawn("RecyclerPanel");
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<ScrapRecyclerUIController>();
        // The object names matter: the observed lines start with them, as in "RecycledScrap: 3",
        // and the tests search for that exact text.
        panel->scrapCountText = Spawn("RecycledScrap", panelObject)->AddComponent<engine::Text>();
        panel->silverCountText = Spawn("RecycledSilver", panelObject)->AddComponent<engine::Text>();
        claim = Spawn("Claim", panelObject)->AddComponent<engine::Button>();
        panel->claimButton = claim;

        recyclerObject = Spawn("Recycler");
        recyclerObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
        recycler = recyclerObject->AddComponent<ScrapRecyclerController>();
        recycler->recyclerUI = panel;
        recycler->doneClip = engine::AudioClip::Create("RecycleDone", 1.0f);
        for (const char* id : {"s1", "s2", "s3", "s4"}) scraps.push_back(Scrap(id));
        // One slot for each of the four pieces; with the default of 2, carrying three would fail.
        InventoryManager::SetInventorySlotsCount(4);
        Step();
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the base class tears the
        // scene down.
        engine::RemoveObservationListener(observer);
        ScrapTest::TearDown();
    }

    // The count must not exceed the four spawned pieces, as it indexes them directly. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    void Carry(int count) {
        for (int i = 0; i < count; ++i) scraps[static_cast<size_t>(i)]->gameObject().SendMessage("UseObject");
        ASSERT_EQ(static_cast<int>(InventoryManager::InventoryItems().size()), count);
    }
    void Recycle() { recyclerObject->SendMessage("UseObject"); }
    bool Shown(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Both the clip and the object must match, so another sound, or the done sound played
    // elsewhere, is not counted.
    static int DonePlays() {
        int n = 0;
        for (const auto& call : engine::AudioSystem::CallsNamed("PlayOneShot"))
            n += call.clip == "RecycleDone" && call.object == "Recycler";
        return n;
    }

    int observer = 0;
    std::vector<std::string> lines;
    engine::GameObject* panelObject = nullptr;
    ScrapRecyclerUIController* panel = nullptr;
    engine::Button* claim = nullptr;
    engine::GameObject* recyclerObject = nullptr;
    ScrapRecyclerController* recycler = nullptr;
    std::vector<Root::Hints::Scripts::ScrapController*> scraps;
};

TEST_F(ScrapRecyclerTest, RecyclingThreeScrapAddsFifteenSilverAndShowsTheResult) {
    Carry(3);
    Recycle();
    EXPECT_EQ(InventoryManager::SilverCount(), 15);
    EXPECT_EQ(ProgressManager::GetInt("x_silver_count", -1), 15);
    for (const char* id : {"s1", "s2", "s3"}) EXPECT_EQ(ProgressManager::GetInt(std::string("x_scrap_") + id, 0), 1) << id;
    // The fourth piece was not picked up, so it must have no stored mark at all.
    EXPECT_FALSE(ProgressManager::HasKey("x_scrap_s4"));
    EXPECT_TRUE(InventoryManager::InventoryItems().empty());
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(testscrap::TelemetryCount("OpenRecycler"), 1);
    Step();
    EXPECT_TRUE(Shown("RecycledScrap: 3")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Shown("RecycledSilver: 15")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Shown("RecycledScrap: 15")) << "the counts are not swapped";
}

TEST_F(ScrapRecyclerTest, TheClaimClosesThePanelAndPlaysTheDoneSoundOnceOnTheRecycler) {
    Carry(1);
    Recycle();
    Step();
    // Recycling itself makes no done sound; it belongs to the claim press below.
    EXPECT_EQ(DonePlays(), 0);
    claim->Press();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(DonePlays(), 1);
    EXPECT_EQ(recyclerObject->GetComponent<engine::AudioSource>()->oneShotCount(), 1);
}

TEST_F(ScrapRecyclerTest, RecyclingWithNoScrapTellsThePlayerAndKeepsThePanelClosed) {
    int silverEvents = 0;
    InventoryManager::SilverCountChangeEvent().Subscribe([&] { ++silverEvents; });
    Recycle();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(QuickMessages(), (Messages{{"No scrap", "YOU HAVE NO SCRAP"}}));
    // A conversion of nothing still raises the silver event once and stores a balance of 0, so
    // listeners must accept an event without a change.
    EXPECT_EQ(silverEvents, 1);
    EXPECT_EQ(ProgressManager::GetInt("x_silver_count", -1), 0);
    // The visit is reported even when there was nothing to recycle.
    EXPECT_EQ(testscrap::TelemetryCount("OpenRecycler"), 1);
}

}  // namespace
