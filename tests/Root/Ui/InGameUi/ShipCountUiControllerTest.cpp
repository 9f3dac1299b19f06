/*
 * Checks a counters window that counts its labels up or down to the stored balances and flips the
 * labels of flagged engines. Opening the window or calling UpdateState starts a count, and
 * stepping frames moves it on, with the engine labels due at 1.5 s and the final numbers at 2 s.
 * The balances are set through InventoryManager before a count starts. The observer keeps what the
 * window reports, which the tests compare with the label texts to tell silent steps from reported
 * ends. A separate parameterized test covers the parsing of a label's leading number.
 */
#include "Root/Ui/InGameUi/ShipCountUiController.h"

#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/TextLabel.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Root::Scrap::Scripts::InventoryManager;
using Root::Ui::InGameUi::ShipCountUiController;

// The counters window, inactive as authored, over a balance of 37 silver and 10 money. The red
// and blue engines are flagged; purple is flagged but its label already reads "1/1".
class ShipCountUiControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        frameDelta = 0.125f;  // exact steps: 1.5 s and 2 s fall on frames
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        InventoryManager::SetSilverCount(37);
        InventoryManager::SetMoneyCount(10);
        window = Spawn("ShipCount");
        // Deactivated before the component is added, so nothing counts until a test opens the
        // window and the labels and flags below are in place by then.
        window->SetActive(false);
        counters = window->AddComponent<ShipCountUiController>();
        counters->moneyText = Label("MoneyText", "0");
        counters->scrapText = Label("ScrapText", "12/100");
        counters->redEngineText = Label("RedEngine", "0/1");
        counters->blueEngineText = Label("BlueEngine", "0/1");
        counters->greenEngineText = Label("GreenEngine", "0/1");
        counters->purpleEngineText = Label("PurpleEngine", "1/1");
        // Green stays unflagged, as the case that must keep "0/1".
        counters->state.hasRedEngine = true;
        counters->state.hasBlueEngine = true;
        counters->state.hasPurpleEngine = true;
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer);
        EngineTest::TearDown();
    }
    // Makes a label under the window whose text is written without the setter, so the set-up
    // itself adds no lines.
    engine::TextLabel* Label(const std::string& name, const std::string& text) {
        auto* label = Spawn(name, window)->AddComponent<engine::TextLabel>();
        Author(*label, text);
        return label;
    }
    // An authored text, as scene data writes it: a text that code never set reports nothing.
    static void Author(engine::Text& label, const std::string& text) {
        // The field is looked up on engine::Text, and the label is passed as that same base type
        // before it becomes a void pointer, so the address fits the type the field belongs to. A
        // failed ASSERT leaves this function but not the calling test.
        const engine::FieldInfo* field = engine::TypeRegistry::Get().Of<engine::Text>()->FindField("text");
        ASSERT_NE(field, nullptr);
        engine::LoadContext context;
        ASSERT_TRUE(field->read(static_cast<void*>(&label), engine::JsonValue(text), context));
    }
    std::string Money() const { return counters->moneyText->text(); }
    std::string Silver() const { return counters->scrapText->text(); }
    // Gives -1 for a label with no leading number, which fails the lower bounds the tests put on a
    // running count.
    int SilverNumber() const { return ShipCountUiController::LeadingNumber(Silver()).value_or(-1); }
    void Open() { window->SetActive(true); }

    engine::GameObject* window = nullptr;
    ShipCountUiController* counters = nullptr;
    std::vector<std::string> lines;
    int observer = 0;
};

TEST_F(ShipCountUiControllerTest, OpeningCountsFromTheAuthoredNumbersUpToTheBalancesInTwoSeconds) {
    Open();
    // The state holds the new balances at once, while the labels still have to count up to them.
    EXPECT_EQ(counters->state.scrapCount, 37);
    EXPECT_EQ(counters->state.money, 10);
    // One second is 8 frames of 0.125 s, half of the count, so silver must lie strictly between 12
    // and 37 and keep its "/100".
    StepSeconds(1);
    EXPECT_GT(SilverNumber(), 12);
    EXPECT_LT(SilverNumber(), 37);
    EXPECT_NE(Silver().find("/100"), std::string::npos);
    EXPECT_TRUE(lines.empty()) << lines.front();

    StepSeconds(1);
    EXPECT_EQ(Silver(), "37/100");
    EXPECT_EQ(Money(), "10");
    // The engine lines come first because they fall due at 1.5 s and the counts end at 2 s. Purple
    // already reads "1/1" and so adds no line.
    EXPECT_EQ(lines, (std::vector<std::string>{"hud: Engine red: 1/1", "hud: Engine blue: 1/1", "hud: Money: 10",
                                               "hud: Silver: 37/100"}));
    StepSeconds(1);
    EXPECT_EQ(lines.size(), 4u);  // the labels never report their every step
}

TEST_F(ShipCountUiControllerTest, FlaggedEngineLabelsFlipOneAndAHalfSecondsAfterOpening) {
    Open();
    // 1.375 s is 11 frames; the twelfth, stepped below, reaches 1.5 s exactly.
    StepSeconds(1.375);
    EXPECT_EQ(counters->redEngineText->text(), "0/1");
    Step();
    EXPECT_EQ(counters->redEngineText->text(), "1/1");
    EXPECT_EQ(counters->blueEngineText->text(), "1/1");
    EXPECT_EQ(counters->greenEngineText->text(), "0/1");  // not flagged
    EXPECT_EQ(lines, (std::vector<std::string>{"hud: Engine red: 1/1", "hud: Engine blue: 1/1"}));
}

TEST_F(ShipCountUiControllerTest, ReopeningCountsOnFromTheLastShownNumbers) {
    Open();
    StepSeconds(2);
    ASSERT_EQ(Silver(), "37/100");
    counters->Close();
    EXPECT_FALSE(window->activeSelf());
    Author(*counters->scrapText, "5/100");  // whatever the label says now, the count keeps its number

    InventoryManager::SetSilverCount(50);
    window->SetActive(true);
    std::vector<int> seen;
    // 16 frames of 0.125 s make the full 2 s, so the last number seen must be the new balance.
    for (int frame = 0; frame < 16; ++frame) {
        Step();
        seen.push_back(SilverNumber());
    }
    // A count that read the label again would begin near 5; one that goes on from the last shown
    // number begins at 37 or more.
    EXPECT_GE(seen.front(), 37);
    EXPECT_LT(seen.front(), 50);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(Silver(), "50/100");

    // A new count while one runs goes on from where that one got to, and only it prints its end.
    InventoryManager::SetSilverCount(90);
    // Starts a new count from 50 towards 90 with the window still open.
    counters->UpdateState();
    StepSeconds(1);
    const int halfway = SilverNumber();
    lines.clear();
    InventoryManager::SetSilverCount(60);
    counters->UpdateState();
    Step();
    // The target has dropped to 60 in mid-count. The number may not rise above where it stood, and
    // it must stay above 50, where the last finished count ended.
    EXPECT_LE(SilverNumber(), halfway);
    EXPECT_GT(SilverNumber(), 50);
    StepSeconds(2);
    EXPECT_EQ(Silver(), "60/100");
    // The lines were cleared before the second update, so this shows that the replaced count
    // towards 90 reports no end. Money is reported again although it is still 10.
    EXPECT_EQ(lines, (std::vector<std::string>{"hud: Money: 10", "hud: Silver: 60/100"}));
}

TEST_F(ShipCountUiControllerTest, LabelsWithoutANumberCountFromZero) {
    Author(*counters->moneyText, "coins");
    Author(*counters->scrapText, "/100");
    Open();
    Step();
    // After one frame the number is still below 12, the fixture's usual start, so the count did
    // not begin there. The "/100" must survive although no number stood before it.
    EXPECT_LT(SilverNumber(), 12);
    StepSeconds(2);
    EXPECT_EQ(Money(), "10");
    EXPECT_EQ(Silver(), "37/100");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One label text and the number expected from it; nullopt means that the text does not start with
// a usable number.
struct NumberCase {
    const char* name;
    const char* text;
    std::optional<int> number;
};

class ShipCountLeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShipCountLeadingNumberTest, ReadsTheWholeNumberALabelStartsWith) {
    EXPECT_EQ(ShipCountUiController::LeadingNumber(GetParam().text), GetParam().number);
}

// Leading blanks are skipped and a minus sign is read. 99999999999 is above the int limit of
// 2147483647 and must give nullopt, not a cut-off number.
INSTANTIATE_TEST_SUITE_P(Texts, ShipCountLeadingNumberTest,
                         ::testing::Values(NumberCase{"Silver", "37/100", 37}, NumberCase{"Plain", "12", 12},
                                           NumberCase{"Blanks", "  5 coins", 5}, NumberCase{"Negative", "-3/100", -3},
                                           NumberCase{"Word", "coins", std::nullopt},
                                           NumberCase{"Empty", "", std::nullopt},
                                           NumberCase{"SlashFirst", "/100", std::nullopt},
                                           NumberCase{"TooLong", "99999999999/100", std::nullopt}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
