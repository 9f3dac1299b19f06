/*
 * Checks a result panel that shows two counts and closes on a claim. Each test calls Init, steps a
 * frame so that the panel can start and its lines are reported, then presses the claim button and
 * looks at the panel, the callback count and the reported lines. The fixture's observer gathers
 * those lines in order over the whole test.
 */
#include "Root/Ui/InGameUi/ScrapRecyclerUIController.h"

#include "tests/Host/TestHost.h"

#include "Engine/Core/Observations.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Root::Ui::InGameUi::ScrapRecyclerUIController;

// The result panel as scene data lays it out: hidden at start, its two count texts and the claim
// button inside it.
class ScrapRecyclerUITest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        observer = engine::AddObservationListener(
            [this](engine::ObservationKind, const std::string& text) { lines.push_back(text); });
        panelObject = Spawn("RecyclerPanel");
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<ScrapRecyclerUIController>();
        panel->scrapCountText = Spawn("RecycledScrap", panelObject)->AddComponent<engine::Text>();
        panel->silverCountText = Spawn("RecycledSilver", panelObject)->AddComponent<engine::Text>();
        claim = Spawn("Claim", panelObject)->AddComponent<engine::Button>();
        panel->claimButton = claim;
        // Records whether the panel is still active while the callback runs, since after the press
        // both orders would look the same.
        panel->DoneEvent = [this] {
            ++done;
            panelShownAtDone = panelObject->activeSelf();
        };
        Step();
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer);
        EngineTest::TearDown();
    }

    int observer = 0;
    std::vector<std::string> lines;
    engine::GameObject* panelObject = nullptr;
    ScrapRecyclerUIController* panel = nullptr;
    engine::Button* claim = nullptr;
    int done = 0;
    // Starts as true, so the check for false also fails if the callback did not run.
    bool panelShownAtDone = true;
};

TEST_F(ScrapRecyclerUITest, InitShowsThePanelWithBothCountsAsTheirOwnLines) {
    // Silver comes first and scrap second: Init(15, 3) must give "15" in the silver text and "3"
    // in the scrap text.
    panel->Init(15, 3);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->scrapCountText->text(), "3");
    EXPECT_EQ(panel->silverCountText->text(), "15");
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"RecycledScrap: 3", "RecycledSilver: 15"}));
}

TEST_F(ScrapRecyclerUITest, TheClaimHidesThePanelThenRunsTheDoneCallbackOncePerClaim) {
    panel->Init(5, 1);
    Step();
    claim->Press();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(panelShownAtDone) << "the panel is hidden before the callback runs";

    // A second result shows the same panel again; its start, and so its listener, came once.
    panel->Init(10, 2);
    Step();
    claim->Press();
    EXPECT_EQ(done, 2);
    Step();
    // Two lines per Init, scrap before silver; the claims add none.
    EXPECT_EQ(lines, (std::vector<std::string>{"RecycledScrap: 1", "RecycledSilver: 5", "RecycledScrap: 2",
                                               "RecycledSilver: 10"}));
}

TEST_F(ScrapRecyclerUITest, AClaimWithoutADoneCallbackOnlyHidesThePanel) {
    // An empty callback must be skipped on a claim, not called.
    panel->DoneEvent = nullptr;
    panel->Init(5, 1);
    Step();
    claim->Press();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
