/*
 * Drives the manager's HUD calls and checks what they put on screen: quick messages, hint pop-ups,
 * key and help rows, the stamina bar, the save icon, the examine name and the console cursor. The
 * tests call the manager directly, run frames with Step, StepSeconds or RunUntil, and then read
 * panels, labels, glyphs and alpha from the scene that the fixture built. Fades and removals
 * advance only while frames run, so the order of call, step and check matters. Speeds are measured
 * as the slope between two samples, which keeps a late first frame from spoiling the figure.
 */
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Core/Helpers/Fader.h"

#include "Engine/Core/Time.h"

#include <algorithm>

#include <optional>
#include <vector>

using Vorlun::Systems::HelpButton;
using Tip = Vorlun::Systems::InteractiveItem::MessageTip;

class GameManagerHudTest : public GameManagerTest {
protected:
    // Counts rows that are still alive rather than the length of Notifications. An entry whose
    // object is gone, or is already marked for destruction, is skipped, so the result does not
    // depend on when the manager trims its list.
    int MessagesOnScreen() const {
        int n = 0;
        for (const auto& row : manager->Notifications)
            if (row.Get() && !row->IsPendingDestroy()) ++n;
        return n;
    }
    // Asks the sprite table for the expected glyph instead of naming a sprite, so the tests follow
    // the table if its art changes. It matches a row only while the manager shows glyphs for the
    // Xbox gamepad.
    std::string Xbox(const char* path) const {
        return InputHandler::GetSprites()->GetSprite(path, Device::XboxGamepad);
    }
};

TEST_F(GameManagerHudTest, QuickMessageWithAnIdOnScreenIsDropped) {
    manager->ShowQuickMessage("Door locked", "door");
    manager->ShowQuickMessage("Door locked", "door");
    EXPECT_EQ(MessagesOnScreen(), 1);
    // The two calls with an empty id each add a row: 1 + 2 = 3.
    manager->ShowQuickMessage("Hello", "");
    manager->ShowQuickMessage("Hello", "");
    EXPECT_EQ(MessagesOnScreen(), 3);  // an empty id is never dropped

    // New rows go to the back of the list, so the front one is still the first "door" message.
    auto* note = manager->Notifications.front()->GetComponent<Vorlun::UI::Notification>();
    EXPECT_EQ(note->id, "door");
    RunUntil([&] { return MessagesOnScreen() == 0; }, 60 * 10, "messages gone");
    manager->ShowQuickMessage("Door locked", "door");
    EXPECT_EQ(MessagesOnScreen(), 1);  // shown again once the first is gone
}

TEST_F(GameManagerHudTest, QuickMessageShowsInCapitalsForThreeSecondsWithTheWarningIcon) {
    // The text and icon are added to the prefab before any message is shown, because the row takes
    // both from this template.
    engine::GameObject* prefab = manager->popups.QuickMessagePrefab.Get();
    auto* note = prefab->GetComponent<Vorlun::UI::Notification>();
    note->Graphic = Spawn("Graphic", prefab);
    note->Graphic->AddComponent<engine::Text>();
    note->IconSprite = Spawn("Icon", prefab)->AddComponent<engine::Image>();
    manager->QMWarningSprite = std::make_shared<engine::Sprite>();

    manager->ShowQuickMessage("Door locked", "", true);
    // Held as a Ref because the row is destroyed during the test; a raw pointer could not be asked
    // later whether it is still valid.
    engine::Ref<engine::GameObject> row = manager->Notifications.back();
    auto* shown = row->GetComponent<Vorlun::UI::Notification>();
    auto* text = shown->Graphic->GetComponent<engine::Text>();
    engine::Image* icon = shown->IconSprite.Get();
    EXPECT_EQ(text->text(), "DOOR LOCKED");
    EXPECT_EQ(icon->sprite, manager->QMWarningSprite);

    StepSeconds(0.25);  // fading in at 2 per second, the icon at full alpha throughout
    EXPECT_NEAR(text->color.a, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(icon->color.a, 1);
    // The two steps add up to 3.5 s, which is 0.5 s of fade-in (1 / 2) plus the 3 s hold, so alpha
    // is still 1 here. The fade-out takes 1 / 5 = 0.2 s, well inside the next half second.
    StepSeconds(3.25);  // held for 3 seconds once faded in
    ASSERT_TRUE(row.IsValid());
    EXPECT_FLOAT_EQ(text->color.a, 1);
    StepSeconds(0.5);  // then out at 5 per second, and gone
    EXPECT_FALSE(row.IsValid());

    // The template's icon has no sprite, so a null sprite here also shows that the earlier warning
    // changed its own row and not the prefab.
    manager->ShowQuickMessage("Picked up", "");
    EXPECT_EQ(manager->Notifications.back()->GetComponent<Vorlun::UI::Notification>()->IconSprite->sprite, nullptr)
        << "a plain message keeps the template's icon";
}

TEST_F(GameManagerHudTest, HintFadesInHoldsAndFadesOutAtItsSpeedsUnderItsCaps) {
    auto* backdrop = Spawn("Backdrop", manager->gamePanels.HintMessagePanel.Get())->AddComponent<engine::Image>();
    manager->ShowHintPopup("Press to open", 2);
    float imageMax = 0;
    // Returns the text's alpha and keeps the highest image alpha seen so far. The peak is read
    // only at the end of each step, so the hold is sampled frame by frame.
    auto sample = [&](double seconds) {
        StepSeconds(seconds);
        imageMax = std::max(imageMax, backdrop->color.a);
        return hintText->color.a;
    };
    // At 1.2 per second each quarter second adds 0.3, so the samples are near 0.3 and 0.6. Both
    // must stay below 1, or the clamp at full alpha would flatten the slope.
    const float a1 = sample(0.25), a2 = sample(0.25);
    EXPECT_NEAR((a2 - a1) / 0.25f, 1.2f, 0.05f) << "fade-in speed";
    int heldFrames = 0;
    // The test for zero held frames carries the loop through the rest of the fade-in. Once the
    // text has reached 1, the loop counts frames and ends at the first one below 1.
    while (hintText->color.a >= 1 || heldFrames == 0) {
        if (hintText->color.a >= 1) ++heldFrames;
        sample(frameDelta);
        ASSERT_LT(heldFrames, 600);
    }
    EXPECT_NEAR(heldFrames * frameDelta, 2, 0.05) << "hold time";
    EXPECT_FLOAT_EQ(imageMax, 0.8f) << "images stay under their cap";
    // At 2.5 per second the whole fade-out lasts 0.4 s, and each 0.1 s takes off 0.25, so both
    // samples fall before the text reaches 0.
    const float b1 = sample(0.1), b2 = sample(0.1);
    EXPECT_NEAR((b1 - b2) / 0.1f, 2.5f, 0.05f) << "fade-out speed";
    RunUntil([&] { return !Active(manager->gamePanels.HintMessagePanel); }, 60, "hint panel disabled");
}

TEST_F(GameManagerHudTest, AtMostThreeQuickMessagesStayTheNewest) {
    // The ids differ so that no message is dropped as a repeat. Of m0 to m4, the rows for m2, m3
    // and m4 must remain, in that order.
    for (int i = 0; i < 5; ++i) manager->ShowQuickMessage("m" + std::to_string(i), "id" + std::to_string(i));
    std::vector<engine::Ref<engine::GameObject>> newest(manager->Notifications.end() - 3, manager->Notifications.end());
    Step(3);  // several physics steps
    ASSERT_EQ(manager->Notifications.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->Notifications[static_cast<size_t>(i)], newest[static_cast<size_t>(i)]);
}

TEST_F(GameManagerHudTest, HintPopupSpawnsRowsOnlyForNamedActions) {
    // Only "Use" names an action. The "?" and the empty name give no row, so there can be fewer
    // rows than tips.
    const std::vector<Tip> tips = {{"Use", "Pick up", "", false}, {"?", "Shortcut", "", false}, {"", "Nothing", "", false}};
    manager->ShowHintPopup("Press to pick up", 2, &tips);
    EXPECT_EQ(hintText->text(), "Press to pick up");
    ASSERT_EQ(manager->HintTipsList.size(), 1u);
    engine::GameObject* row = manager->HintTipsList[0].Get();
    EXPECT_EQ(Label(row), "Pick up");
    EXPECT_EQ(Glyph(row), Xbox("<Gamepad>/buttonWest"));  // the glyph of the device in use
    EXPECT_TRUE(row->activeSelf());
    EXPECT_TRUE(Active(manager->gamePanels.HintTipsPanel));
    EXPECT_TRUE(Active(manager->gamePanels.HintMessagePanel));
    engine::Ref<engine::GameObject> rowRef(row);

    // A new pop-up replaces text and rows; without tips the tip panel hides.
    manager->ShowHintPopup("Second", 2, nullptr);
    // The old row's destruction completes during a frame, so rowRef is checked only after this
    // step.
    Step();
    EXPECT_EQ(hintText->text(), "Second");
    EXPECT_TRUE(manager->HintTipsList.empty());
    EXPECT_FALSE(rowRef.IsValid());
    EXPECT_FALSE(Active(manager->gamePanels.HintTipsPanel));
    EXPECT_TRUE(Active(manager->gamePanels.HintMessagePanel));
}

TEST_F(GameManagerHudTest, HintRowsGoWithTheFadeOut) {
    const std::vector<Tip> tips = {{"Use", "Pick up", "", false}};
    manager->ShowHintPopup("Text", 0.5f, &tips);
    ASSERT_EQ(manager->HintTipsList.size(), 1u);
    RunUntil([&] { return !Active(manager->gamePanels.HintMessagePanel); }, 60 * 10, "hint faded out");
    EXPECT_TRUE(manager->HintTipsList.empty());
}

TEST_F(GameManagerHudTest, KeyRowsFollowTheirRule) {
    engine::GameObject* row1 = manager->interactUI.KeyboardButton1.Get();
    engine::GameObject* row2 = manager->interactUI.KeyboardButton2.Get();
    // Starts with the interact panel and both rows hidden, so what appears below comes from the
    // calls under test.
    manager->HideSprites(0);

    // Numbers 1 and 2 pick a row. With 3 the panel still comes on, but neither row does.
    manager->ShowInteractSprite(3, "Use", "<Gamepad>/buttonWest");
    EXPECT_TRUE(Active(manager->gamePanels.InteractPanel));
    EXPECT_FALSE(row1->activeSelf());
    EXPECT_FALSE(row2->activeSelf());

    manager->ShowInteractSprite(2, "Open", "<Gamepad>/buttonSouth");
    EXPECT_TRUE(row2->activeSelf());
    EXPECT_EQ(Label(row2), "Open");
    EXPECT_EQ(Glyph(row2), Xbox("<Gamepad>/buttonSouth"));

    manager->ShowInteractSprite(2, "Gone", "");
    EXPECT_FALSE(row2->activeSelf());  // an empty path hides the row whatever its label
    EXPECT_EQ(Label(row2), "Gone");

    // This call gives the row a known glyph first; the unknown path that follows must log and
    // leave that glyph in place.
    manager->ShowInteractSprite(1, "Use", "<Gamepad>/buttonWest");
    manager->ShowInteractSprite(1, "Odd", "<Gamepad>/noSuchControl");
    EXPECT_TRUE(logs.Contains("[Control Sprite] The specified sprite was not found!"));
    EXPECT_TRUE(row1->activeSelf());
    EXPECT_EQ(Glyph(row1), Xbox("<Gamepad>/buttonWest"));  // keeps its old glyph

    manager->ShowInteractInfo("Drawer");
    EXPECT_TRUE(Active(manager->interactUI.InteractInfoText));
    EXPECT_EQ(manager->interactUI.InteractInfoText->GetComponent<engine::Text>()->text(), "Drawer");
    manager->HideSprites(0);
    EXPECT_FALSE(row1->activeSelf());
    EXPECT_FALSE(Active(manager->interactUI.InteractInfoText));
    EXPECT_FALSE(Active(manager->gamePanels.InteractPanel));
}

TEST_F(GameManagerHudTest, HelpRowsForExamineGrabAndPaper) {
    // The glyphs below are compared with the Xbox table, so that pad has to be the current device
    // first.
    manager->OnInputsUpdated(Device::XboxGamepad, {});
    engine::GameObject* rows[] = {manager->helpUI.HelpButton1.Get(), manager->helpUI.HelpButton2.Get(),
                                  manager->helpUI.HelpButton3.Get(), manager->helpUI.HelpButton4.Get()};

    // The panel does not follow its rows: it comes on even when all four are switched off.
    manager->ShowExamineSprites(false, false, false, false);
    for (auto* r : rows) EXPECT_FALSE(r->activeSelf());
    EXPECT_TRUE(Active(manager->gamePanels.HelpKeysPanel));

    manager->ShowExamineSprites(true, true, true, true, "", "Use It");
    EXPECT_EQ(Label(rows[0]), "Put Away");
    EXPECT_EQ(Label(rows[1]), "Use It");
    EXPECT_EQ(Label(rows[2]), "Rotate");
    EXPECT_EQ(Label(rows[3]), "Show Cursor");
    EXPECT_EQ(Glyph(rows[1]), Xbox("<Gamepad>/buttonWest"));

    // Examine, grab and paper share the same four rows, so each set has to overwrite the labels
    // and hide the rows that the previous one left behind.
    manager->ShowGrabSprites();
    EXPECT_EQ(Label(rows[2]), "Throw");
    EXPECT_FALSE(rows[3]->activeSelf());

    manager->ShowPaperExamineSprites("<Gamepad>/buttonSouth", false, true);
    EXPECT_EQ(Label(rows[1]), "Examine");
    EXPECT_TRUE(rows[1]->activeSelf());
    EXPECT_FALSE(rows[2]->activeSelf());

    // The end of a grab or examination takes the help keys away.
    manager->HideSprites(1);
    EXPECT_FALSE(Active(manager->gamePanels.HelpKeysPanel));
    for (auto* r : rows) EXPECT_FALSE(r->activeSelf());

    // An entry without a value hides its row.
    manager->ShowHelpButtons(HelpButton("Exit Ladder", "<Gamepad>/buttonSouth"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(Active(manager->gamePanels.HelpKeysPanel));
    EXPECT_TRUE(rows[0]->activeSelf());
    EXPECT_EQ(Label(rows[0]), "Exit Ladder");
    EXPECT_FALSE(rows[1]->activeSelf());
}

TEST_F(GameManagerHudTest, StaminaBarFadesInAndFollowsItsValue) {
    auto* group = stamina->gameObject().GetComponent<engine::CanvasGroup>();
    manager->ShowStaminaUI(0.8f);
    EXPECT_TRUE(stamina->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(stamina->value(), 0.8f);
    StepSeconds(1);
    EXPECT_NEAR(group->alpha, 1, 1e-4);

    // Index 1 reaches the stamina bar. Index 0 must leave it at 0.4, which shows that the index
    // chooses the slider.
    manager->UpdateSliderValue(1, 0.4f);
    EXPECT_FLOAT_EQ(stamina->value(), 0.4f);
    manager->UpdateSliderValue(0, 0.1f);
    EXPECT_FLOAT_EQ(stamina->value(), 0.4f);

    // The object is switched off only once alpha has run down to 0; doing it earlier would cut the
    // fade short.
    manager->ShowStaminaUI(1, false);
    RunUntil([&] { return !stamina->gameObject().activeSelf(); }, 120, "stamina hidden");
    EXPECT_NEAR(group->alpha, 0, 1e-4);
}

TEST_F(GameManagerHudTest, StaminaBarFadesOnRealTimeAtItsSpeeds) {
    auto* group = stamina->gameObject().GetComponent<engine::CanvasGroup>();
    engine::Time::SetTimeScale(0);  // a paused game still fades the bar
    manager->ShowStaminaUI(1);
    // At 1.5 per second, 0.2 s adds 0.3, and the full fade-in needs about 0.67 s, so the later
    // one-second step ends at full alpha. Fading out at 3 per second, 0.1 s takes off 0.3. The
    // samples stay clear of both ends.
    StepSeconds(0.1);
    const float a1 = group->alpha;
    StepSeconds(0.2);
    EXPECT_NEAR((group->alpha - a1) / 0.2f, 1.5f, 0.05f) << "fade-in speed";
    StepSeconds(1);
    manager->ShowStaminaUI(1, false);
    StepSeconds(0.05);
    const float b1 = group->alpha;
    StepSeconds(0.1);
    EXPECT_NEAR((b1 - group->alpha) / 0.1f, 3.0f, 0.05f) << "fade-out speed";
    // The time scale is static and outlives this manager, so it is put back to normal speed.
    engine::Time::SetTimeScale(1);
}

TEST_F(GameManagerHudTest, SaveIconShowsThenFadesAway) {
    manager->saveShowTime = 0.5f;
    manager->ShowSaveIcon();
    EXPECT_TRUE(saveIcon->gameObject().activeSelf());
    RunUntil([&] { return saveIcon->alpha >= 1; }, 60, "icon in");
    RunUntil([&] { return !saveIcon->gameObject().activeSelf(); }, 180, "icon out");
}

TEST_F(GameManagerHudTest, ExamineNameStaysUntilHidden) {
    manager->ShowExamineName(true, "Old key");
    EXPECT_EQ(manager->userInterface.ExamineText->text(), "Old key");
    EXPECT_TRUE(Active(manager->gamePanels.ExaminePanel));
    // No timer hides the name; it goes only when the manager is told to hide it.
    StepSeconds(5);
    EXPECT_TRUE(Active(manager->gamePanels.ExaminePanel));
    manager->ShowExamineName(false, "");
    RunUntil([&] { return !Active(manager->gamePanels.ExaminePanel); }, 120, "examine name hidden");
}

TEST_F(GameManagerHudTest, LabelsComeFromTheTextTable) {
    // No text source in the scene: the callback ran at once with the defaults.
    EXPECT_EQ(manager->PutAwayText, "Put Away");
    EXPECT_EQ(manager->ShowCursorText, "Show Cursor");
}

TEST_F(GameManagerHudTest, ConsoleCursorMovesOnlyWhileShown) {
    auto* cursor = Panel("ConsoleCursor", false)->AddComponent<engine::Image>();
    // The image is not the manager's cursor yet, so this move must not touch it.
    manager->MoveConsoleCursor(engine::Vector2(1, 0));
    EXPECT_FLOAT_EQ(cursor->transform().position().x, 0);
    // Moved off centre so that the reset done by showing the cursor can be seen.
    cursor->transform().SetLocalPosition(engine::Vector3(5, 5, 0));
    manager->userInterface.ConsoleCursor = cursor;
    manager->ShowConsoleCursor(true);
    EXPECT_TRUE(cursor->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(cursor->transform().localPosition().x, 0);
    // Each unit of input moves the cursor by 7, with the sign kept: (1, -2) gives (7, -14).
    manager->MoveConsoleCursor(engine::Vector2(1, -2));
    EXPECT_FLOAT_EQ(cursor->transform().position().x, 7);
    EXPECT_FLOAT_EQ(cursor->transform().position().y, -14);
    manager->ShowConsoleCursor(false);
    // Hiding puts the cursor back to 0 and the move is then ignored. If either failed, x would be
    // 7.
    manager->MoveConsoleCursor(engine::Vector2(1, 0));
    EXPECT_FLOAT_EQ(cursor->transform().position().x, 0);
}
