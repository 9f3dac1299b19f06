/*
 * Checks that each HUD text in the Keys list comes from the scene's text table when the table has
 * its key, and is the English default otherwise. Configure builds the scene: a table with or
 * without the key, and an objective manager with its panels. The case's shown function then
 * triggers the text through the game manager or the objective manager and reads back the label on
 * screen, which the single test body compares with the expected string.
 */
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Helpers/Utilities.h"

#include <functional>
#include <string>
#include <tuple>

namespace {

using Vorlun::Systems::ObjectiveManager;

// Declared ahead because TextKeyCase's function takes the fixture, while the fixture's parameter
// type names TextKeyCase.
class TextKeysTest;

// One key the HUD asks the text table for: its English default and the place a player reads it.
struct TextKeyCase {
    const char* key;
    const char* fallback;
    // Brings the text on screen and answers what the player reads there.
    std::function<std::string(TextKeysTest&)> shown;
    // The default names an action in brackets, shown with its key.
    bool namesAction = false;
};

// The scene's text table either holds the key (with a text of its own) or not.
class TextKeysTest : public GameManagerTest, public ::testing::WithParamInterface<std::tuple<TextKeyCase, bool>> {
public:
    using GameManagerTest::manager;
    // IDs of the two objectives Configure puts into the scene; public so that the lambdas in Keys
    // can name them.
    static constexpr int Exit = 5, Fuses = 6;

    // A text built from the key differs from every default in Keys, so a match proves the table
    // was read: "Interact.Take" gives "table:Interact.Take".
    static std::string TableText(const char* key) { return std::string("table:") + key; }

    // Rows count from 1 like the button fields, so row 2 reads rows[1], HelpButton2; row must be 1
    // to 4.
    std::string Help(int row) const {
        const engine::Ref<engine::GameObject>* rows[] = {&manager->helpUI.HelpButton1, &manager->helpUI.HelpButton2,
                                                         &manager->helpUI.HelpButton3, &manager->helpUI.HelpButton4};
        return Label(rows[row - 1]->Get());
    }
    // Gives a marker instead of an empty string when nothing was pushed, so a failed comparison
    // shows that the notice is missing.
    std::string LastNotice() const {
        engine::GameObject* notices = objectives->PushObjectivesUI.Get();
        if (!notices || notices->childCount() == 0) return "<no notice>";
        return notices->GetChild(notices->childCount() - 1)->GetComponentInChildren<engine::Text>()->text();
    }

    ObjectiveManager* objectives = nullptr;

protected:
    void Configure(Manager& /*m*/) override {
        const auto& [c, inTable] = GetParam();
        auto table = std::make_shared<Vorlun::Systems::TextTableScriptable>();
        // An unrelated row keeps the table from being empty, so the default case covers a missing
        // key and not a table without rows.
        table->textTables.push_back({"Other.Key", "other", false});
        if (inTable) table->textTables.push_back({c.key, TableText(c.key), false});
        engine::GameObject* textsObject = Spawn("Texts");
        // The source loads its table when its object becomes active, so the asset has to be
        // assigned while it is off.
        textsObject->SetActive(false);
        textsObject->AddComponent<Vorlun::Systems::TextsSource>()->textTableAsset = table;
        textsObject->SetActive(true);

        auto asset = std::make_shared<Vorlun::Systems::ObjectivesScriptable>();
        asset->Objectives = {{"Exit", "", "Leave the deck", 1, Exit, ""}, {"Fuses", "", "Find the fuses", 1, Fuses, ""}};
        engine::GameObject* objectivesObject = Spawn("Objectives");
        objectivesObject->SetActive(false);
        objectives = objectivesObject->AddComponent<ObjectiveManager>();
        objectives->SceneObjectives = asset;
        objectives->ObjectivesUI = Panel("ObjectiveList", true);
        objectives->ObjectivePrefab = Row("ObjectiveRow");
        objectives->ObjectivePrefab->SetActive(false);
        objectives->PushObjectivesUI = Panel("ObjectiveNotices", true);
        auto* notice = Panel("ObjectiveNotice", false);
        // LastNotice looks for a Text among the notice's children, so the template needs this one.
        auto* graphic = Spawn("Graphic", notice);
        graphic->AddComponent<engine::Text>();
        notice->AddComponent<Vorlun::UI::Notification>()->Graphic = graphic;
        objectives->PushObjectivePrefab = notice;
        objectivesObject->SetActive(true);
    }
};

TEST_P(TextKeysTest, ShowsTheTableTextOrItsDefault) {
    const auto& [c, inTable] = GetParam();
    std::string expected = inTable ? TableText(c.key) : c.fallback;
    // The expected text gets the action replacement too; the table text has no brackets to
    // replace.
    if (c.namesAction) expected = Kestrane::Utility::Utilities::GetStringWithInput(expected, '[', ']', '[', ']');
    EXPECT_EQ(c.shown(*this), expected);
    // The expected text comes from the helper itself, so equality would also hold if neither side
    // replaced the action. This check rules that out.
    if (c.namesAction && !inTable) {
        EXPECT_EQ(expected.find("[Inventory]"), std::string::npos) << "the action shows as its key";
    }
}

const TextKeyCase Keys[] = {
    {"Interact.Examine", "Examine",
     [](TextKeysTest& t) {
         t.manager->ShowPaperExamineSprites("<Gamepad>/buttonSouth", false, true);
         return t.Help(2);
     }},
    {"Interact.Take", "Take",
     [](TextKeysTest& t) {
         t.manager->ShowExamineSprites();
         return t.Help(2);
     }},
    {"Examine.PutAway", "Put Away",
     [](TextKeysTest& t) {
         t.manager->ShowGrabSprites();
         return t.Help(1);
     }},
    {"Examine.Rotate", "Rotate",
     [](TextKeysTest& t) {
         t.manager->ShowExamineSprites();
         return t.Help(3);
     }},
    {"Examine.Throw", "Throw",
     [](TextKeysTest& t) {
         t.manager->ShowGrabSprites();
         return t.Help(3);
     }},
    {"Examine.ShowCursor", "Show Cursor",
     [](TextKeysTest& t) {
         t.manager->ShowExamineSprites();
         return t.Help(4);
     }},
    {"Objective.Multiple", "You have new objectives, press [Inventory] to check it.",
     [](TextKeysTest& t) {
         t.objectives->AddObjectives({TextKeysTest::Exit, TextKeysTest::Fuses}, 3, false);
         return t.LastNotice();
     },
     true},
    {"Objective.PreComplete", "Objective Pre-Completed",
     [](TextKeysTest& t) {
         // The objective isn't added first: the notice is expected even for one the player hasn't
         // been given.
         t.objectives->PreCompleteObjective(TextKeysTest::Fuses);
         return t.LastNotice();
     }},
    {"Objective.Updated", "Objective Updated",
     [](TextKeysTest& t) {
         // Added first so that there is an active objective to complete; LastNotice then reads the
         // newest notice.
         t.objectives->AddObjective(TextKeysTest::Exit, 3, false);
         t.objectives->CompleteObjective(TextKeysTest::Exit, false);
         return t.LastNotice();
     }},
};

// Nine keys, each with and without a table row, give 18 tests.
INSTANTIATE_TEST_SUITE_P(
    HudKeys, TextKeysTest, ::testing::Combine(::testing::ValuesIn(Keys), ::testing::Bool()),
    [](const ::testing::TestParamInfo<TextKeysTest::ParamType>& info) {
        // Test names can't hold dots, so "Interact.Take" becomes "Interact_Take_FromTheTable" or
        // "Interact_Take_Default".
        std::string name = std::get<0>(info.param).key;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name + (std::get<1>(info.param) ? "_FromTheTable" : "_Default");
    });

}  // namespace
