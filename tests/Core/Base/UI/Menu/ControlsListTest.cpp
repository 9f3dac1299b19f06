/*
 * Drives the pause menu's list of control rows over a real input facade and checks what the rows,
 * the duplicate question and the apply button show. Build makes the objects and sends the first
 * input update, which fills the list; UseKeyboard changes the device and fills it again. From
 * there a test starts a rebind on a row, offers a control, and ends the rebind by answering,
 * cancelling, closing the menu or rebuilding. Frames are stepped by hand between these moves,
 * because listening and the removal of old rows need a frame to take effect.
 */
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Menu/InputActionProperties.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Engine/Core/Observations.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::TextData;
using Vorlun::Systems::TextsSource;

// The pause menu's controls list over the real input facade: the row template, the rows' parent,
// the duplicate prompt and an options panel with a controls tab.
class ControlsListTest : public InputHandlerTest {
protected:
    // The listeners capture this fixture, while the rebind events are static and outlive it, so
    // they must be removed before the fixture goes. A zero observer_ means that Build did not get
    // as far as adding one.
    void TearDown() override {
        if (observer_) engine::RemoveObservationListener(observer_);
        MenuController::OnBeforeRebind.Unsubscribe(lockToken_);
        MenuController::OnAfterRebind.Unsubscribe(unlockToken_);
        InputHandlerTest::TearDown();
    }

    // With applyManually a finished rebind stays prepared in the facade until ApplyChanges;
    // without it the override is written as soon as the rebind ends. Call this first, since the
    // helpers below use the pointers it sets.
    void Build(bool applyManually = false) {
        facade = ReadyFacade("Default", applyManually);
        Spawn("EventSystem")->AddComponent<engine::EventSystem>();

        // The object stays inactive until the table is assigned, so the texts are in place when it
        // becomes active. The game manager below is handled in the same way.
        auto* textsObject = Spawn("Texts");
        textsObject->SetActive(false);
        auto* texts = textsObject->AddComponent<TextsSource>();
        auto table = std::make_shared<Vorlun::Systems::TextTableScriptable>();
        table->textTables = {TextData{"MenuUI.PCActionDuplicate", "{action} already uses this key. Bind it anyway?", false},
                             TextData{"MenuUI.ConActionDuplicate", "{action} already uses this button. Share it?", false}};
        texts->textTableAsset = table;
        textsObject->SetActive(true);

        auto* managerObject = Spawn("GameManager");
        managerObject->SetActive(false);
        options = managerObject->AddComponent<OptionsController>();
        // Only the second tab is marked as the controls tab. The first stays as a contrast: its
        // FirstOption must remain empty after the list is built.
        options->optionTabs.resize(2);
        options->optionTabs[1].IsControls = true;
        menu = managerObject->AddComponent<MenuController>();

        engine::GameObject* row = Spawn("Row");
        auto* properties = row->AddComponent<InputActionProperties>();
        properties->actionNameText = Spawn("Name", row)->AddComponent<engine::Text>();
        // The object's name matters: observed screen texts are prefixed with it, as in "Control:
        // Button North". The rows are made from this template, so a line does not tell which row
        // it came from.
        properties->displayText = Spawn("Control", row)->AddComponent<engine::Text>();
        properties->displaySprite = Spawn("Glyph", row)->AddComponent<engine::Image>();
        properties->controlBtn = Spawn("Button", row)->AddComponent<engine::Button>();
        row->SetActive(false);
        menu->ControlTemplate = row;
        menu->ControlsParent = Spawn("Controls");

        prompt = Spawn("DuplicatePanel");
        promptText = Spawn("DuplicateText", prompt)->AddComponent<engine::Text>();
        // A marker text that no test expects to see. The question must come from the table above,
        // with {action} filled in, for example "Examine already uses this button. Share it?".
        promptText->SetText("{action} is taken");
        menu->DuplicateInputText = promptText;
        menu->DuplicateFirstButton = Spawn("DuplicateAcceptButton", prompt)->AddComponent<engine::Button>();
        prompt->SetActive(false);
        menu->DuplicateInputPanel = prompt;
        apply = Spawn("ApplyButton")->AddComponent<engine::Button>();
        // Buttons in this list are locked while a rebind is pending. The apply button stands for
        // them in the tests.
        menu->DuplicateRestrict.emplace_back(apply);

        managerObject->SetActive(true);
        lockToken_ = MenuController::OnBeforeRebind.Subscribe([this] { ++locks; });
        unlockToken_ = MenuController::OnAfterRebind.Subscribe([this] { ++unlocks; });
        // This event makes the menu build its rows; the step lets the build settle before a test
        // looks at them.
        InputHandler::SendInputUpdateEvent();
        Step();
        // Added after the first build, so hud holds just the texts that change later. Texts shown
        // while the list was first filled would spoil the counts.
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Hud) hud.push_back(text);
        });
    }

    // The mask and the active device are set before the event, because the rebuild it triggers
    // lists the bindings that are current at that moment. Rows fetched earlier must be looked up
    // again afterwards.
    void UseKeyboard() {
        engine::Input().AddDevice(engine::InputDeviceClass::Keyboard);
        Step();
        facade->Asset()->SetBindingMask("PC");
        facade->activeDevice = Device::MouseKeyboard;
        InputHandler::SendInputUpdateEvent();
        Step();
    }

    // Looks the row up afresh by its displayed name, as a rebuild replaces the row objects.
    // Callers use the result at once, so the name has to be in the list; a miss is recorded as a
    // test failure.
    InputActionProperties* Row(const std::string& name) const {
        for (const auto& ref : menu->actionProperties)
            if (InputActionProperties* p = ref.Get(); p && p->ActionName() == name) return p;
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    // An inactive label gives a marker in place of its text, so a leftover text on a hidden label
    // cannot pass for a shown one.
    static std::string Shown(const InputActionProperties* row) {
        const engine::Text* text = row->displayText.Get();
        return text->gameObject().activeSelf() ? text->text() : "<hidden>";
    }
    static bool Unlocked(const InputActionProperties* row) { return row->controlBtn->interactable(); }

    // Starts a rebind from the row and offers `control`, as a player would.
    void RebindRow(const std::string& name, const std::string& control) {
        Row(name)->StartRebind();
        // The facade needs this frame to begin listening; the control is offered after it.
        Step();
        Offer(control);
    }
    // Press and release get a frame of their own, so the control is at rest again before the next
    // offer.
    void Offer(const std::string& control) {
        engine::Input().Press(control);
        Step();
        engine::Input().Release(control);
        Step();
    }
    int Lines(const std::string& line) const { return static_cast<int>(std::count(hud.begin(), hud.end(), line)); }

    InputHandler* facade = nullptr;
    OptionsController* options = nullptr;
    MenuController* menu = nullptr;
    engine::GameObject* prompt = nullptr;
    engine::Text* promptText = nullptr;
    engine::Button* apply = nullptr;
    int locks = 0;
    int unlocks = 0;
    std::vector<std::string> hud;

private:
    int observer_ = 0;
    int lockToken_ = 0;
    int unlockToken_ = 0;
};

// ---- Building the list --------------------------------------------------------------------------

TEST_F(ControlsListTest, AFourPartCompositeGivesOneNamedRowPerPart) {
    Build();
    UseKeyboard();
    // Guards the indexing below: the four Move parts must be there with at least one row after
    // them.
    ASSERT_GE(menu->actionProperties.size(), 5u);
    const char* parts[] = {"Move Up", "Move Down", "Move Left", "Move Right"};
    const char* keys[] = {"W", "S", "A", "D"};
    for (int i = 0; i < 4; ++i) {
        InputActionProperties* row = menu->actionProperties[static_cast<size_t>(i)].Get();
        EXPECT_EQ(row->ActionName(), parts[i]);
        EXPECT_EQ(row->actionNameText->text(), parts[i]);
        // The parts share one real action, so the action name alone cannot tell them apart; the
        // binding index does.
        EXPECT_EQ(row->realActionName, "Move");
        // Parts begin at index 1, so Move Up has 1 and Move Right has 4. Index 0 is not a part and
        // gets no row here.
        EXPECT_EQ(row->bindingIndex, i + 1);
        EXPECT_EQ(Shown(row), keys[i]);
        EXPECT_EQ(row->controlBtn->gameObject().name(), std::string("Rebind ") + parts[i]);
    }
    InputActionProperties* use = Row("Use");
    EXPECT_EQ(use->controlBtn->gameObject().name(), "Rebind Use");
    EXPECT_EQ(Shown(use), "F");
    // Keyboard rows: the four parts, fourteen plain actions and the four shortcuts.
    EXPECT_EQ(menu->actionProperties.size(), 22u);
    // The two lists run in parallel, one row object for each properties component.
    EXPECT_EQ(menu->allControls.size(), menu->actionProperties.size());
    EXPECT_FALSE(Row("Pause")->controlBtn->interactable());  // not rebindable
}

TEST_F(ControlsListTest, ADeviceChangeRebuildsTheRowsAndTheControlsTabFollows) {
    Build();
    // Move takes one row here in place of four, which with the fourteen plain actions makes 15.
    ASSERT_EQ(menu->actionProperties.size(), 15u);  // the pad's stick is one binding; no shortcuts
    engine::GameObject* padFirst = menu->allControls.front().Get();
    EXPECT_EQ(menu->actionProperties.front()->ActionName(), "Move");
    EXPECT_EQ(options->optionTabs[1].FirstOption.Get(), padFirst->GetComponentInChildren<engine::Selectable>(true));
    EXPECT_EQ(options->optionTabs[0].FirstOption.Get(), nullptr);

    UseKeyboard();
    EXPECT_EQ(menu->actionProperties.size(), 22u);
    engine::GameObject* keyboardFirst = menu->allControls.front().Get();
    // A different object shows that the first row was made anew and not relabelled.
    EXPECT_NE(keyboardFirst, padFirst);
    EXPECT_EQ(options->optionTabs[1].FirstOption->gameObject().name(), "Rebind Move Up");
    EXPECT_EQ(engine::Runtime::Get().Find("GameManager")->GetComponent<MenuController>(), menu);
    // Rows left behind by the first build would give 15 + 22 = 37 children here.
    EXPECT_EQ(menu->ControlsParent->childCount(), 22);  // the pad's rows are gone
}

// ---- Rebinding ----------------------------------------------------------------------------------

// The pad lets both actions keep the control; the keyboard takes it from the other action.
struct DuplicateCase {
    const char* name;
    bool keyboard;
    const char* row;
    const char* control;
    const char* prompt;
    const char* rowShows;
    const char* examineShows;
    // An empty text means that no override is set. The text "null" is an override that unbinds the
    // action, which its row then shows as "None".
    const char* examineOverride;
};

class DuplicateAnswerTest : public ControlsListTest, public ::testing::WithParamInterface<DuplicateCase> {};

// Offering a control that another action uses does not rebind yet: the question opens and the row
// and apply button stay locked. Answering true completes the change and releases them.
TEST_P(DuplicateAnswerTest, AcceptingRebindsAndUnbindsTheOtherOnlyOnTheKeyboard) {
    const DuplicateCase& c = GetParam();
    Build();
    // The device has to change before the rebind starts, since the rebuild that follows a device
    // change would end it.
    if (c.keyboard) UseKeyboard();
    RebindRow(c.row, c.control);
    ASSERT_TRUE(prompt->activeSelf());
    EXPECT_EQ(promptText->text(), c.prompt);
    EXPECT_TRUE(menu->rebindPending);
    EXPECT_FALSE(Unlocked(Row(c.row)));
    EXPECT_FALSE(apply->interactable());

    menu->ManageDuplicateBinding(true);
    EXPECT_FALSE(menu->rebindPending);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(Unlocked(Row(c.row)));
    EXPECT_TRUE(apply->interactable());
    EXPECT_EQ(Shown(Row(c.row)), c.rowShows);
    EXPECT_EQ(Shown(Row("Examine")), c.examineShows);
    EXPECT_EQ(InputHandler::CompositeOf("Examine")->overridePath, c.examineOverride);
    // The question is part of the same rebind, so the lock event is raised once and not again when
    // the answer comes.
    EXPECT_EQ(locks, 1);
    EXPECT_GE(unlocks, 1);  // the tab buttons follow
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// On the pad Use and Examine both end on "Button North" and Examine gets no override. On the
// keyboard Use takes X and Examine is left with "None".
INSTANTIATE_TEST_SUITE_P(
    Devices, DuplicateAnswerTest,
    ::testing::Values(DuplicateCase{"Pad", false, "Use", "<Gamepad>/buttonNorth",
                                    "Examine already uses this button. Share it?", "Button North", "Button North", ""},
                      DuplicateCase{"Keyboard", true, "Use", "<Keyboard>/x",
                                    "Examine already uses this key. Bind it anyway?", "X", "None", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancelled rebind shows what the row showed before it, also a prepared, unapplied change.
struct CancelCase {
    const char* name;
    bool preparedFirst;
    // The text before the cancelled rebind: the binding itself, or the prepared change if there
    // was one.
    const char* shows;
};

class CancelRestoresTest : public ControlsListTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelRestoresTest, TheRowShowsItsEarlierDisplayAgain) {
    Build(/*applyManually=*/true);
    // The keyboard is added just so that escape can be pressed. The mask and active device stay as
    // they were, so the rows remain those of the pad.
    engine::Input().AddDevice(engine::InputDeviceClass::Keyboard);
    Step();
    if (GetParam().preparedFirst) {
        RebindRow("Use", "<Gamepad>/dpad/right");
        ASSERT_EQ(Shown(Row("Use")), "Dpad");
    }
    Row("Use")->StartRebind();
    Step();
    EXPECT_EQ(Shown(Row("Use")), "Press button...");
    Offer("<Keyboard>/escape");  // the facade's cancel key
    // In the prepared case the label goes from "Button West" to "Dpad", then to "Press button...",
    // and must return to "Dpad" and not to the applied binding.
    EXPECT_EQ(Shown(Row("Use")), GetParam().shows);
    EXPECT_FALSE(menu->rebindPending);
    EXPECT_EQ(menu->currentRebind.Get(), nullptr);
    EXPECT_TRUE(Unlocked(Row("Use")));
}

INSTANTIATE_TEST_SUITE_P(Displays, CancelRestoresTest,
                         ::testing::Values(CancelCase{"Bound", false, "Button West"},
                                           CancelCase{"PreparedChange", true, "Dpad"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsListTest, WhatTheRowsShowIsPrintedOncePerChange) {
    Build();
    RebindRow("Use", "<Gamepad>/buttonNorth");
    menu->ManageDuplicateBinding(true);
    Step();
    EXPECT_EQ(Lines("Control: Press button..."), 1) << testing::PrintToString(hud);
    EXPECT_EQ(Lines("DuplicateText: Examine already uses this button. Share it?"), 1);
    EXPECT_EQ(Lines("Control: Button North"), 1);  // the Use row's new control; Examine's is no news
    // Further frames without a change must print nothing, so the count stays at 1.
    Step(3);
    EXPECT_EQ(Lines("Control: Button North"), 1);
}

// ---- Leaving and rebuilding while a rebind runs -------------------------------------------------

// The player leaves the menu while the row listens, or while the duplicate question waits.
struct LeaveCase {
    const char* name;
    const char* control;  // offered before leaving; empty: still listening
};

class LeaveDuringRebindTest : public ControlsListTest, public ::testing::WithParamInterface<LeaveCase> {};

// Closing the menu has to end the rebind on both sides: the rows and buttons are released, and the
// facade drops its operation. Both stages must end in the same state.
TEST_P(LeaveDuringRebindTest, ClosingTheMenuCancelsItInTheFacade) {
    Build(/*applyManually=*/true);
    RebindRow("Jump", "<Gamepad>/dpad/right");  // a prepared change on another row
    ASSERT_EQ(Shown(Row("Jump")), "Dpad");
    Row("Use")->StartRebind();
    Step();
    // Reads the first character: an empty text skips the offer, so the row is still listening when
    // the menu closes.
    if (*GetParam().control) Offer(GetParam().control);
    ASSERT_TRUE(menu->rebindPending);
    ASSERT_FALSE(Unlocked(Row("Use")));
    // The earlier rebind of Jump may already have raised unlock events, so the check below
    // compares against this count.
    const int unlocksBefore = unlocks;

    menu->ResetPanels();
    EXPECT_EQ(facade->rebindOperation, nullptr);
    // An operation left running or actions left disabled would outlast the closed menu, so the
    // facade is checked as well as the rows.
    EXPECT_TRUE(facade->Asset()->IsEnabled());
    EXPECT_FALSE(menu->rebindPending);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(Unlocked(Row("Use")));
    EXPECT_TRUE(apply->interactable());
    EXPECT_EQ(Shown(Row("Use")), "Button West");
    EXPECT_GT(unlocks, unlocksBefore);  // the tab buttons follow

    // The facade listens no more: the next press is a press.
    Offer("<Gamepad>/buttonNorth");
    // Button North belongs to Examine, so a facade that still listened for Use would open the
    // question again.
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Stages, LeaveDuringRebindTest,
                         ::testing::Values(LeaveCase{"Listening", ""}, LeaveCase{"DuplicateQuestion", "<Gamepad>/buttonNorth"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsListTest, ClosingTheMenuKeepsAPreparedChangeOnItsRow) {
    Build(/*applyManually=*/true);
    RebindRow("Jump", "<Gamepad>/dpad/right");
    Row("Use")->StartRebind();
    Step();
    menu->ResetPanels();
    EXPECT_EQ(Shown(Row("Jump")), "Dpad");
    EXPECT_EQ(Shown(Row("Use")), "Button West");
    menu->ApplyChanges();
    // The control was offered as a general gamepad path; the override names the layout of the
    // connected pad. It also shows that closing the menu kept the prepared change until it was
    // applied.
    EXPECT_EQ(InputHandler::CompositeOf("Jump")->overridePath, "<XInputController>/dpad/right");
    EXPECT_TRUE(menu->isInputApplied);
}

TEST_F(ControlsListTest, ARebuildDuringARebindEndsItCleanly) {
    Build();
    Row("Use")->StartRebind();
    Step();
    ASSERT_TRUE(menu->rebindPending);

    InputHandler::SendInputUpdateEvent();
    // Checked before the next step: the pending rebind must end within the event itself, while the
    // row that started it may still exist.
    EXPECT_FALSE(menu->rebindPending);
    EXPECT_EQ(menu->currentRebind.Get(), nullptr);
    EXPECT_EQ(facade->rebindOperation, nullptr);
    EXPECT_TRUE(apply->interactable());
    Step();  // the old rows go
    // Old rows are destroyed with the frame, so the count is right after the step. Keeping both
    // sets would give 30.
    EXPECT_EQ(menu->ControlsParent->childCount(), 15);
    EXPECT_EQ(Shown(Row("Use")), "Button West");
    EXPECT_TRUE(Unlocked(Row("Use")));

    Offer("<Gamepad>/buttonNorth");
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Refusing drops every prepared rebind in the facade, so no row may keep showing one.
TEST_F(ControlsListTest, AfterARefusedDuplicateEveryRowShowsWhatTheFacadeHolds) {
    Build(/*applyManually=*/true);
    RebindRow("Jump", "<Gamepad>/dpad/right");
    ASSERT_EQ(Shown(Row("Jump")), "Dpad");
    RebindRow("Use", "<Gamepad>/buttonNorth");
    ASSERT_TRUE(prompt->activeSelf());

    menu->ManageDuplicateBinding(false);
    // The refusal concerns Use, but the earlier change for Jump is dropped too, so its row must
    // fall back from "Dpad" to "Button South".
    EXPECT_TRUE(facade->preparedRebinds.empty());
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(Shown(Row("Jump")), "Button South");
    EXPECT_EQ(Shown(Row("Use")), "Button West");
    EXPECT_EQ(Shown(Row("Examine")), "Button North");

    // Nothing earlier comes back when the menu closes unapplied.
    menu->ResetPanels();
    EXPECT_EQ(Shown(Row("Jump")), "Button South");
    menu->ApplyChanges();
    // Applying now has nothing to write for Jump, which confirms that the dropped change did not
    // survive in the facade or the menu.
    EXPECT_EQ(InputHandler::CompositeOf("Jump")->overridePath, "");
}

TEST_F(ControlsListTest, AMissingPromptTextIsLoggedAndLeavingStillEndsTheQuestion) {
    Build();
    // Cleared after the build, so the question meets the empty reference when it tries to set its
    // text. The rebind still waits for an answer then, and closing the menu must end it.
    menu->DuplicateInputText = {};
    RebindRow("Use", "<Gamepad>/buttonNorth");
    EXPECT_TRUE(logs.Contains("The DuplicateInputText variable is not assigned!"));
    menu->ResetPanels();
    EXPECT_FALSE(menu->rebindPending);
    EXPECT_TRUE(Unlocked(Row("Use")));
    EXPECT_EQ(InputHandler::CompositeOf("Use")->overridePath, "");
}

}  // namespace
