/*
 * Tests how objectives are given, counted towards completion, completed ahead of time and
 * restored, and how triggers drive these calls. The fixture builds a HUD with a list for rows and
 * one for notices, plus a template for each that the manager copies; tests read the resulting
 * labels back. Notices and new rows can be checked right after a call, but later changes to rows
 * and the hiding of the list are checked after a step. Triggers are not handed a manager, so each
 * test makes the manager first.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Assets.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlun::Systems;
using Trigger = TriggerObjective::TriggerType;

// Identifiers on purpose not equal to the authored positions.
constexpr int Exit = 10, Fuses = 11, Generator = 12, Radio = 13;

class ObjectiveManagerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudTextTypes();

        auto* events = Spawn("Events");
        fusesEvent = events->AddComponent<ObjectiveEvent>();
        // The same text stands in the Fuses row of Table, and this match ties the scene event to
        // that objective. No other row there names an event.
        fusesEvent->EventID = "FusesRestored";
        fusesEvent->CompleteEvent.AddListener([this] { ++fusesEventRuns; });

        engine::GameObject* hud = Spawn("HUD");
        // Both lists start empty and the templates sit beside them, so the children of a list are
        // only what the manager put there.
        list = Spawn("Objectives", hud);
        rowTemplate = Spawn("Row", hud);
        Spawn("Label", rowTemplate)->AddComponent<engine::Text>();
        rowTemplate->SetActive(false);
        notices = Spawn("Notices", hud);
        noticeTemplate = Spawn("Notice", hud);
        auto* notification = noticeTemplate->AddComponent<Vorlun::UI::Notification>();
        engine::GameObject* graphic = Spawn("Graphic", noticeTemplate);
        graphic->AddComponent<engine::Text>();
        notification->Graphic = graphic;
        noticeTemplate->SetActive(false);

        sounds = Spawn("Sounds")->AddComponent<engine::AudioSource>();
        sounds->playOnAwake = false;
        newClip = std::make_shared<engine::AudioClip>();
        doneClip = std::make_shared<engine::AudioClip>();
    }

    // The number after the text is how many completions the objective takes, and the one after
    // that is its identifier. Fuses takes 3, so its text runs from 0/3 to 2/3 before it completes;
    // the others complete at the first.
    static std::shared_ptr<ObjectivesScriptable> Table() {
        auto table = std::make_shared<ObjectivesScriptable>();
        table->Objectives = {
            {"Exit", "", "Find a way off the deck", 1, Exit, ""},
            {"Fuses", "FusesRestored", "Find the fuses {0}/{1}", 3, Fuses, ""},
            {"Generator", "", "Start the generator", 1, Generator, ""},
            {"Radio", "", "Call for help", 1, Radio, ""},
        };
        return table;
    }

    // The default argument is evaluated on each call, so every manager made with it gets a fresh
    // table. Activation comes after the table and templates are set, since the manager already
    // checks its table by the time this returns.
    ObjectiveManager* MakeManager(std::shared_ptr<ObjectivesScriptable> table = Table()) {
        engine::GameObject* o = Spawn("ObjectiveManager");
        o->SetActive(false);
        auto* m = o->AddComponent<ObjectiveManager>();
        m->SceneObjectives = std::move(table);
        m->ObjectivesUI = list;
        m->ObjectivePrefab = rowTemplate;
        m->PushObjectivesUI = notices;
        m->PushObjectivePrefab = noticeTemplate;
        m->newObjective = newClip;
        m->completeObjective = doneClip;
        m->volume = 1;
        o->SetActive(true);
        // Assigned after activation, so the fixture's source is the one in use whatever activation
        // did with this field.
        m->soundEffects = sounds;
        return m;
    }

    // The objective serves the completing types and the identifiers the types that give new ones;
    // callers pass 0 or an empty list for the part their type has no use for. The interactive item
    // is added ahead of the trigger so that it is already there when the trigger starts.
    TriggerObjective* MakeTrigger(Trigger type, int objective, std::vector<int> ids, bool interactive = false) {
        engine::GameObject* o = Spawn("Trigger");
        if (interactive) o->AddComponent<InteractiveItem>();
        auto* t = o->AddComponent<TriggerObjective>();
        t->triggerType = type;
        t->objective = objective;
        t->objectivesID = std::move(ids);
        Step();  // started
        return t;
    }

    // An object without a text gives a marker instead of a crash, so it shows up as a readable
    // mismatch.
    static std::string LabelOf(const engine::GameObject* o) {
        auto* text = o->GetComponentInChildren<engine::Text>(true);
        return text ? text->text() : "<no text>";
    }
    // A destroyed row can still be a child until the next step, so such rows are left out. Notices
    // applies no such filter and returns every child.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const engine::GameObject* row : list->children())
            if (!row->IsPendingDestroy()) out.push_back(LabelOf(row));
        return out;
    }
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (const engine::GameObject* n : notices->children()) out.push_back(LabelOf(n));
        return out;
    }

    engine::GameObject *list = nullptr, *rowTemplate = nullptr, *notices = nullptr, *noticeTemplate = nullptr;
    ObjectiveEvent* fusesEvent = nullptr;
    int fusesEventRuns = 0;
    engine::AudioSource* sounds = nullptr;
    std::shared_ptr<engine::AudioClip> newClip, doneClip;
};

TEST_F(ObjectiveManagerTest, StepsShowOnTheRowUntilTheLastCompletesIt) {
    auto* m = MakeManager();
    m->AddObjective(Fuses, 3, true);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Find the fuses 0/3"}));
    EXPECT_EQ(sounds->oneShotCount(), 1);
    Step();
    EXPECT_TRUE(list->activeSelf());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Find the fuses 0/3"}));

    // Two of the three steps: the row moves from 0/3 to 2/3 and the objective stays open.
    m->CompleteObjective(Fuses, true);
    m->CompleteObjective(Fuses, true);
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Find the fuses 2/3"}));
    EXPECT_EQ(Notices().size(), 1u) << "a step that does not complete shows no notice";
    EXPECT_FALSE(m->CheckObjective(Fuses));
    EXPECT_EQ(fusesEventRuns, 0);

    // The third step reaches the required 3, so the event, the notice and the removal of the row
    // all follow from this one call.
    m->CompleteObjective(Fuses, true);
    EXPECT_TRUE(m->CheckObjective(Fuses));
    EXPECT_TRUE(m->ContainsObjective(Fuses)) << "completed objectives stay listed";
    EXPECT_EQ(fusesEventRuns, 1);
    EXPECT_EQ(Notices().back(), "Objective Updated");
    Step();
    EXPECT_TRUE(Rows().empty()) << "the row is destroyed";
    EXPECT_FALSE(list->activeSelf()) << "nothing open: the list hides";

    m->CompleteObjective(Fuses, true);
    EXPECT_EQ(fusesEventRuns, 1) << "a completed objective does not complete again";
}

TEST_F(ObjectiveManagerTest, PreCompletionCountsBeforeTheObjectiveIsGiven) {
    auto* m = MakeManager();
    // Exit takes a single completion, so this finishes it before it was ever given.
    m->PreCompleteObjective(Exit);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Objective Pre-Completed"}));
    m->AddObjective(Exit, 3, true);
    EXPECT_EQ(Notices().size(), 1u) << "a pre-completed objective is never given";
    EXPECT_FALSE(m->ContainsObjective(Exit));

    // Fuses takes three, so one pre-completion is only stored; the objective then starts at 1/3
    // when it is given below.
    m->PreCompleteObjective(Fuses);
    EXPECT_EQ(Notices().size(), 1u) << "a partial pre-completion shows nothing";
    m->AddObjective(Fuses, 3, false);
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Find the fuses 1/3"}));

    m->allowPreCompleteText = false;
    m->PreCompleteObjective(Radio);
    // The two are Exit's pre-completion and the giving of Fuses. Radio takes one completion and
    // would have announced itself as Exit did, had the switch stayed on.
    EXPECT_EQ(Notices().size(), 2u);
}

TEST_F(ObjectiveManagerTest, NewObjectiveTriggersAddWhatIsNotActiveYet) {
    auto* m = MakeManager();
    m->AddObjective(Exit, 3, false);

    // Exit is already active, so Generator and Radio are what is added; with two new ones the
    // general notice appears instead of either text.
    auto* many = MakeTrigger(Trigger::NewObjective, 0, {Exit, Generator, Radio});
    many->OnTrigger();
    EXPECT_TRUE(many->isTriggered);
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Find a way off the deck", "Start the generator", "Call for help"}));
    EXPECT_EQ(Notices().back(), "You have new objectives, press [Inventory] to check it.");

    // Exit and Generator are active by now, which leaves Fuses alone.
    auto* last = MakeTrigger(Trigger::NewObjective, 0, {Exit, Generator, Fuses});
    last->UseObject();
    EXPECT_EQ(Notices().back(), "Find the fuses 0/3") << "one left: its own notice";
    // Reset by hand so that the trigger can fire again, this time with all three of its objectives
    // active.
    last->isTriggered = false;
    last->UseObject();
    EXPECT_EQ(Rows().size(), 4u) << "nothing left to add";
}

TEST_F(ObjectiveManagerTest, CompleteTriggersWaitForTheirObjectiveUnlessPreCompleting) {
    auto* m = MakeManager();
    auto* complete = MakeTrigger(Trigger::Complete, Generator, {});
    complete->UseObject();
    EXPECT_FALSE(complete->isTriggered) << "neither active nor pre-completing: can fire later";
    EXPECT_FALSE(m->CheckObjective(Generator));

    m->AddObjective(Generator, 3, false);
    // The same trigger fires now, because its first use did not mark it as triggered.
    complete->UseObject();
    EXPECT_TRUE(complete->isTriggered);
    EXPECT_TRUE(m->CheckObjective(Generator));

    // Radio takes one completion, so firing early finishes it, and giving it afterwards is
    // refused.
    auto* early = MakeTrigger(Trigger::Complete, Radio, {});
    early->preComplete = true;
    early->UseObject();
    EXPECT_TRUE(early->isTriggered);
    m->AddObjective(Radio, 3, false);
    EXPECT_FALSE(m->ContainsObjective(Radio));
}

TEST_F(ObjectiveManagerTest, CompleteAndNewAddsAfterCompletingOrWhenAllowed) {
    struct Case {
        // The first three are the setup of a case, the two below them the expected outcome.
        bool active, preComplete, newWhenContains;
        bool triggered, added;
    };
    // The last two cases differ only in newWhenContains. Without it the new objectives are added
    // although Exit is neither active nor pre-completed, and the trigger stays unfired; with it
    // nothing is added.
    const Case cases[] = {
        {true, false, true, true, true},
        {false, true, true, true, true},
        {false, false, false, false, true},
        {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.preComplete << c.newWhenContains);
        auto* m = MakeManager();
        // Every round has its own manager and the previous one is destroyed, so the static
        // reference is pointed at the current one.
        ObjectiveManager::Reference = m;
        if (c.active) m->AddObjective(Exit, 3, false);
        auto* t = MakeTrigger(Trigger::CompleteAndNew, Exit, {Generator, Radio});
        t->preComplete = c.preComplete;
        t->newWhenContains = c.newWhenContains;
        // The audio source is shared by all rounds, so only the difference from this count belongs
        // to the case.
        int oneShots = sounds->oneShotCount();
        t->OnTrigger();
        EXPECT_EQ(t->isTriggered, c.triggered);
        EXPECT_EQ(m->ContainsObjective(Generator) && m->ContainsObjective(Radio), c.added);
        if (c.active) {
            EXPECT_TRUE(m->CheckObjective(Exit));
        }
        // Two objectives can be added here, so a sound for each would give at least 2.
        EXPECT_LE(sounds->oneShotCount() - oneShots, 1) << "objectives added here play no sound";
        // The manager and its rows are removed and the step lets that take effect, so the next
        // round starts with an empty list.
        engine::Destroy(&m->gameObject());
        for (engine::GameObject* row : list->children()) engine::Destroy(row);
        Step();
    }
}

TEST_F(ObjectiveManagerTest, AnInteractiveItemFiresOnlyThroughItsPickUp) {
    auto* m = MakeManager();
    auto* t = MakeTrigger(Trigger::NewObjective, 0, {Radio}, true);
    engine::GameObject* player = Spawn("Player");
    // The tag is what sets this object apart from the crate below, which has the same kind of
    // collider.
    player->SetTag("Player");
    auto* body = player->AddComponent<engine::BoxCollider>();
    // Neither touching the trigger nor using it directly fires it while it sits on an interactive
    // item; the item's own event does.
    t->OnTriggerEnter(*body);
    t->UseObject();
    EXPECT_FALSE(m->ContainsObjective(Radio));
    t->OnItemEvent();
    EXPECT_TRUE(m->ContainsObjective(Radio));

    auto* plain = MakeTrigger(Trigger::NewObjective, 0, {Generator});
    engine::GameObject* crate = Spawn("Crate");
    plain->OnTriggerEnter(*crate->AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(m->ContainsObjective(Generator)) << "only the player sets it off";
    plain->OnTriggerEnter(*body);
    EXPECT_TRUE(m->ContainsObjective(Generator));
}

TEST_F(ObjectiveManagerTest, AddingLooksObjectivesUpByIdentifierAndRefusesRepeats) {
    auto* m = MakeManager();
    // The rows follow the order of the request, not that of the table, where Generator comes
    // before Radio.
    m->AddObjectives({Radio, Generator}, 3, false);
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Call for help", "Start the generator"}));
    // 0 and 1 are valid positions in the table (Exit and Fuses) but no objective's identifier, and
    // 99 is neither. They are skipped without logging an error.
    m->AddObjectives({0, 1, 99}, 3, false);
    EXPECT_EQ(Rows().size(), 2u) << "positions are not identifiers";

    m->AddObjective(Radio, 3, true);
    m->AddObjectives({Radio, Generator}, 3, true);
    EXPECT_EQ(Rows().size(), 2u) << "an active objective is not given twice";
    m->CompleteObjective(Radio, false);
    EXPECT_TRUE(m->CheckObjective(Radio));
    // Radio is left out although it is completed, because completed objectives stay listed; the
    // second Exit is dropped as a repeat.
    EXPECT_EQ(m->ReturnNonExistObjectives({Exit, Radio, Exit, Fuses}), (std::vector<int>{Exit, Fuses}));
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(ObjectiveManagerTest, NoRowOrNoticeShowsThePlaceholders) {
    auto* m = MakeManager();
    m->AddObjective(Exit, 3, false);
    // One of three steps is stored ahead, so Fuses appears as 1/3. Exit is active, which makes
    // Fuses the only new objective in the next call.
    m->PreCompleteObjective(Fuses);
    m->AddObjectives({Exit, Fuses}, 3, false);  // one of them new: its own text is the notice
    EXPECT_EQ(Notices().back(), "Find the fuses 1/3");
    EXPECT_EQ(Rows().back(), "Find the fuses 1/3") << "before the list's first refresh too";
}

TEST_F(ObjectiveManagerTest, AListInsideItsOwnRowTemplateIsRefusedAndThePlayGoesOn) {
    // One wrong reference in a scene: the list points into the row template it copies from.
    auto* m = MakeManager();
    // Both lists now point at the single child of their own template. A copy placed there would
    // become part of what the next copy is made from.
    m->ObjectivesUI = rowTemplate->children().front();
    m->PushObjectivesUI = noticeTemplate->children().front();
    m->AddObjective(Exit, 3, false);
    // Several steps, so that a failure in a later refresh would show as well.
    Step(3);
    EXPECT_EQ(rowTemplate->children().size(), 1u) << "nothing was copied into the template";
    EXPECT_EQ(noticeTemplate->children().size(), 1u);
    EXPECT_FALSE(logs.Errors().empty());
    EXPECT_TRUE(m->ContainsObjective(Exit)) << "the objective is still given, only its row is missing";
}

TEST_F(ObjectiveManagerTest, TextsWithStrayBracesShowAsWritten) {
    auto table = Table();
    // This takes 2 completions, so {0}/{1} turns into 0/2, while {red} and the stray braces stay
    // as they are.
    table->Objectives.push_back({"Odd", "", "Open the {red} door {0}/{1} }{", 2, 20, ""});
    table->Objectives.push_back({"Odd2", "", "Say {", 1, 21, ""});
    auto* m = MakeManager(table);
    m->AddObjective(20, 3, false);
    m->AddObjective(21, 3, false);
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Open the {red} door 0/2 }{", "Say {"}));
    // With 1 done of 2, {0} becomes 1 and {1} becomes 2; {2} has no value and the last brace is
    // never closed, so both are kept.
    EXPECT_EQ(ObjectiveManager::FormatProgress("{0}{1}{2}{", 1, 2), "12{2}{");
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(ObjectiveManagerTest, ARestoreKeepsCompletedObjectivesKnown) {
    auto* m = MakeManager();
    // One objective restored as completed and one at 2 of 3 steps, which should come back as the
    // row text 2/3.
    ObjectiveModel done(Exit, 0, true, {});
    done.completion = 1;
    ObjectiveModel partial(Fuses, 0, false, {});
    partial.completion = 2;
    m->AddObjectiveModel(done);
    m->AddObjectiveModel(partial);
    // The table has no objective 77, so this one adds no row.
    m->AddObjectiveModel(ObjectiveModel(77, 1, false, {}));
    EXPECT_TRUE(Notices().empty()) << "a restore shows nothing";
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Find the fuses 2/3"}));
    EXPECT_TRUE(m->CheckObjective(Exit));

    m->AddObjective(Exit, 3, true);
    // A direct call and a trigger both try to give Exit again; the single row that remains is
    // Fuses.
    auto* again = MakeTrigger(Trigger::NewObjective, 0, {Exit});
    again->OnTrigger();
    Step();
    EXPECT_EQ(Rows().size(), 1u) << "a restored completed objective is not given again";

    // The restored count was 2 of 3, so one more completion is enough to run the event.
    m->CompleteObjective(Fuses, false);
    EXPECT_EQ(fusesEventRuns, 1) << "the restored objective keeps its event";
}

TEST_F(ObjectiveManagerTest, ShowObjectivesHidesTheListWhateverItHolds) {
    auto* m = MakeManager();
    m->AddObjective(Exit, 3, false);
    Step();
    EXPECT_TRUE(list->activeSelf());
    // An objective is still open, so the list would stay visible but for this call. The step lets
    // a refresh run, which must not show it again.
    m->ShowObjectives(false);
    Step();
    EXPECT_FALSE(list->activeSelf());
    m->ShowObjectives(true);
    Step();
    EXPECT_TRUE(list->activeSelf());
}

TEST_F(ObjectiveManagerTest, AManagerWithoutAnAssetLogsAndDoesNothing) {
    // The null replaces the default table, and the message is expected as soon as the manager has
    // been activated.
    auto* m = MakeManager(nullptr);
    EXPECT_TRUE(logs.Contains("Please assign the objectives asset first!"));
    // Each of these calls would leave a row or a notice behind, or look the objective up, if there
    // were a table.
    m->AddObjective(Exit, 3, true);
    m->CompleteObjective(Exit, true);
    m->PreCompleteObjective(Exit);
    m->AddObjectiveModel(ObjectiveModel(Exit, 1, false, {}));
    Step();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ObjectiveManagerTest, AWrongTypeInTheTableIsOneErrorAndTheRestLoads) {
    // The first entry has text where completeCount needs a number; the second is well formed and
    // has to load in spite of it.
    const auto fields = engine::JsonValue::parse(R"({"Objectives": [
        {"shortName": "Exit", "objectiveText": "Find a way off the deck", "completeCount": "one", "objectiveID": 10},
        {"shortName": "Fuses", "objectiveText": "Find the fuses {0}/{1}", "completeCount": 3, "objectiveID": 11}]})");
    auto table = std::make_shared<ObjectivesScriptable>();
    engine::LoadContext ctx;
    // Serves only to name the source in error messages, as the data comes from the text above.
    ctx.file = "Tables/Objectives.json";
    engine::Assets::ReadFields(*table, fields, ctx);
    ASSERT_EQ(ctx.errors.size(), 1u);
    // The message must give the file, the index of the entry and the field, so that the wrong
    // value can be found in a long table.
    EXPECT_NE(ctx.errors.front().find("Tables/Objectives.json, field \"Objectives[0].completeCount\""), std::string::npos) << ctx.errors.front();
    ASSERT_EQ(table->Objectives.size(), 2u);
    EXPECT_EQ(table->Objectives[0].completeCount, 1) << "the bad value keeps its default";

    // The default count of 1 lets Exit complete at the first call, so the table stays usable after
    // the error.
    auto* m = MakeManager(table);
    m->AddObjective(Exit, 3, false);
    m->CompleteObjective(Exit, false);
    EXPECT_TRUE(m->CheckObjective(Exit));
    m->AddObjective(Fuses, 3, false);
    EXPECT_EQ(Notices().back(), "Find the fuses 0/3");
}

TEST_F(ObjectiveManagerTest, TheShippedTableLoads) {
    auto table = engine::Assets::Load<ObjectivesScriptable>("Tables/Objectives");
    ASSERT_NE(table, nullptr);
    // Guards the access to index 3 below; a shorter table would otherwise be read past its end.
    ASSERT_GE(table->Objectives.size(), 4u);
    auto* m = MakeManager(table);
    // Takes the identifier from the fourth entry instead of fixing it here. The expected text does
    // depend on that entry, so rewording, moving or recounting it in the asset means changing this
    // test too.
    m->AddObjective(table->Objectives[3].objectiveID, 3, false);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Find the engines in the base 0/2"}));
}

}  // namespace
