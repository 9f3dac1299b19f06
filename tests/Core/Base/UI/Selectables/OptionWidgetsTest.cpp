/*
 * Drives slider, dropdown, toggle and select widgets with a simulated gamepad stick and with their
 * text or index setters, then reads back the control or label behind each. The fixture brings the
 * input facade up first, because the widgets read the stick through it. A stick value takes effect
 * on the next Step, so a push is set, stepped and then checked, and a release needs a Step of its
 * own. The dropdown link tests rely on change events instead of frames.
 */
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/UI/Selectables/DropdownEvents.h"
#include "Core/Base/UI/Selectables/DropdownLink.h"
#include "Core/Base/UI/Selectables/DropdownUI.h"
#include "Core/Base/UI/Selectables/SelectUI.h"
#include "Core/Base/UI/Selectables/SliderUI.h"
#include "Core/Base/UI/Selectables/ToggleUI.h"

#include "Engine/Core/Time.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/TextLabel.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrane::Input::InputHandler;

// An Xbox pad and the input facade over the bundled actions, so "Navigate" of map "UI" reads the
// left stick.
class OptionWidgetsTest : public testhost::EngineTest {
protected:
    // The facade stays inactive until its asset and map are named, so that its start-up finds
    // both. Becoming ready can take several frames, hence the wait; a test starting sooner would
    // push the stick before the input is ready.
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
        Step();
        auto* object = Spawn("InputHandler");
        object->SetActive(false);
        auto* facade = object->AddComponent<InputHandler>();
        facade->inputActionAsset = "Input/InputActions";
        facade->defaultMapString = "Default";
        object->SetActive(true);
        RunUntil([] { return InputHandler::InputIsInitialized(); }, 10, "input ready");
        Step();
    }
    void Stick(float x) { engine::Input().SetControl("<Gamepad>/leftStick", engine::Vector2{x, 0}); }

    engine::Dropdown* MakeDropdown(const std::string& name, int entries, int value = 0) {
        auto* d = Spawn(name)->AddComponent<engine::Dropdown>();
        std::vector<std::string> texts;
        for (int i = 0; i < entries; ++i) texts.push_back(name + std::to_string(i));
        d->AddOptions(texts);
        d->SetValueWithoutNotify(value);
        return d;
    }
    // The range and mode are set before the value, so a start value such as 3 is placed in the
    // final 0 to 10 range. The start value is silent and the listener comes last, so the count
    // holds just what the test causes. The counter is captured by reference and must outlive any
    // change of the slider.
    engine::Slider* MakeSlider(float min, float max, bool whole, float value, int& changes) {
        auto* s = Spawn("Slider")->AddComponent<engine::Slider>();
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->SetWholeNumbers(whole);
        s->SetValueWithoutNotify(value);
        s->onValueChanged.AddListener([&changes](float) { ++changes; });
        return s;
    }
};

// ---- SliderUI ----------------------------------------------------------------------------------

TEST_F(OptionWidgetsTest, AHeldStickMovesTheSliderOnceThenRepeatsOnUnscaledTimeWhilePaused) {
    // With frames of 0.1 s, the 0.25 s delay is first passed at 0.3 s and the 0.15 s gap at 0.2 s.
    // Three moves of 0.5 take the slider from 1 to 2.5. The time scale is 0, so a timer on scaled
    // time would stand still and no repeat would come.
    int changes = 0;
    engine::Slider* control = MakeSlider(0, 10, false, 1, changes);
    auto* widget = control->gameObject().AddComponent<SliderUI>();
    widget->slider = control;
    widget->moveValue = 0.5f;
    widget->repeatAfter = 0.25f;
    widget->repeatEvery = 0.15f;
    widget->isSelected = true;
    frameDelta = 0.1f;
    engine::Time::SetTimeScale(0);
    Stick(1);
    Step();  // first move
    EXPECT_EQ(changes, 1);
    Step(5);  // 0.3 s of waiting, then the repeat timer starts
    EXPECT_EQ(changes, 1);
    Step();
    EXPECT_EQ(changes, 2);
    Step(3);
    EXPECT_EQ(changes, 3);
    EXPECT_FLOAT_EQ(control->value(), 2.5f);

    // Releasing clears the timers; the next push moves at once again.
    Stick(0);
    Step();
    // If either timer field survived the release, the opposite push would count as part of the old
    // hold and wait, instead of moving from 2.5 to 2 at once.
    EXPECT_FALSE(widget->repeat);
    EXPECT_EQ(widget->time, 0);
    Stick(-1);
    Step();
    EXPECT_EQ(changes, 4);
    EXPECT_FLOAT_EQ(control->value(), 2);
}

TEST_F(OptionWidgetsTest, ADeflectionOfATenthChangesNothingButKeepsTheTimersRunning) {
    int changes = 0;
    engine::Slider* control = MakeSlider(0, 1, false, 0.5f, changes);
    auto* widget = control->gameObject().AddComponent<SliderUI>();
    widget->slider = control;
    widget->repeatAfter = 0.2f;
    widget->repeatEvery = 0.1f;
    widget->isSelected = true;
    Stick(0.1f);
    Step(40);
    EXPECT_EQ(changes, 0);
    // A deflection of 0.1 counts as held, not released, so 40 frames carry the widget past
    // repeatAfter and into its repeat phase without one change event.
    EXPECT_TRUE(widget->repeat);
    EXPECT_GT(widget->time, 0);

    // Not selected: the stick is not read at all.
    widget->isSelected = false;
    Stick(1);
    Step(3);
    EXPECT_EQ(changes, 0);
}

// One row is one push: slider mode and start, the widget's step settings, stick value x, and the
// value expected after a single frame. The range is 0 to 10 when whole is set and 0 to 1
// otherwise, so start and expected must fit it.
struct SliderMoveCase {
    const char* name;
    bool whole;
    float moveValue;
    bool round;
    float start;
    float x;
    float expected;
};

class SliderMoveTest : public OptionWidgetsTest, public ::testing::WithParamInterface<SliderMoveCase> {};

TEST_P(SliderMoveTest, OneMoveStepsByTheRightAmountAndStaysInRange) {
    const SliderMoveCase& c = GetParam();
    int changes = 0;
    engine::Slider* control = MakeSlider(0, c.whole ? 10.0f : 1.0f, c.whole, c.start, changes);
    auto* widget = control->gameObject().AddComponent<SliderUI>();
    widget->slider = control;
    widget->moveValue = c.moveValue;
    widget->roundValue = c.round;
    widget->isSelected = true;
    Stick(c.x);
    Step();
    EXPECT_FLOAT_EQ(control->value(), c.expected);
}

// In whole-number mode 3 goes to 4, a step of 1 in place of 0.26. Rounding turns 0 + 0.26 into
// 0.3, and 0.95 + 0.1 stops at 1 instead of reaching 1.05.
INSTANTIATE_TEST_SUITE_P(
    Steps, SliderMoveTest,
    ::testing::Values(SliderMoveCase{"whole numbers ignore move value", true, 0.26f, true, 3, 1, 4},
                      SliderMoveCase{"by move value", false, 0.25f, false, 0.5f, 1, 0.75f},
                      SliderMoveCase{"rounded to one decimal", false, 0.26f, true, 0, 1, 0.3f},
                      SliderMoveCase{"down", false, 0.1f, false, 0.5f, -1, 0.4f},
                      SliderMoveCase{"clamped at the top", false, 0.1f, false, 0.95f, 1, 1}),
    [](const ::testing::TestParamInfo<SliderMoveCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(OptionWidgetsTest, SliderValueTextUsesAPointAndRefusesWhatIsNoNumber) {
    int changes = 0;
    engine::Slider* control = MakeSlider(0, 1, false, 0, changes);
    auto* widget = control->gameObject().AddComponent<SliderUI>();
    widget->slider = control;
    EXPECT_TRUE(widget->SetValue("0.5"));
    EXPECT_EQ(widget->GetValue(), "0.5");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(widget->SetValue("0,7"));
    EXPECT_TRUE(widget->SetValueWithoutNotify("0.25"));
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(control->value(), 0.25f);
}

// ---- DropdownUI and ToggleUI -------------------------------------------------------------------

TEST_F(OptionWidgetsTest, DropdownValuesAreIndicesOrEntryNamesAndAnIndexPastTheEntriesChangesNothing) {
    engine::Dropdown* control = MakeDropdown("Quality", 3, 1);
    auto* holder = Spawn("QualityUI");
    // The widget checks for a missing dropdown once it is active, so it is assigned while the
    // holder is inactive. The Bare object below provokes that check.
    holder->SetActive(false);
    auto* widget = holder->AddComponent<DropdownUI>();
    widget->dropdown = control;
    holder->SetActive(true);
    EXPECT_EQ(widget->GetValue(), "1");
    EXPECT_TRUE(widget->SetValue("2"));
    EXPECT_EQ(control->value(), 2);
    // Three entries give the indices 0 to 2, so "3" is refused, and so is a word while
    // useOptionName is off. Both leave entry 2 selected.
    EXPECT_FALSE(widget->SetValue("3"));
    EXPECT_FALSE(widget->SetValue("two"));
    EXPECT_EQ(control->value(), 2);
    widget->useOptionName = true;
    EXPECT_EQ(widget->GetValue(), "Quality2");
    EXPECT_TRUE(widget->SetValue("Quality0"));
    EXPECT_FALSE(widget->SetValue("Quality9"));
    EXPECT_EQ(control->value(), 0);

    Spawn("Bare")->AddComponent<DropdownUI>();
    EXPECT_TRUE(logs.Contains("Dropdown Component in \"Bare\" is not assigned!"));
}

TEST_F(OptionWidgetsTest, ToggleFlipsOnASidewaysNavigateOnlyWhileSelected) {
    auto* label = Spawn("Label")->AddComponent<engine::TextLabel>();
    auto* toggle = Spawn("Toggle")->AddComponent<ToggleUI>();
    toggle->ToggleText = label;
    Step();
    EXPECT_EQ(label->text(), "Disabled");
    Stick(1);
    Step();
    EXPECT_FALSE(toggle->isOn);

    // The stick rests for a frame before the toggle is selected, so the flip comes from the new
    // push and not from the one still held. A left push turns it on here: the direction does not
    // pick the state.
    Stick(0);
    Step();
    toggle->isSelected = true;
    Stick(-1);
    Step();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(label->text(), "Enabled");
    EXPECT_EQ(toggle->GetValue(), "True");

    EXPECT_TRUE(toggle->SetValue("fAlSe"));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(toggle->SetValue("off"));
    EXPECT_FALSE(toggle->isOn);
    toggle->gameObject().SetActive(false);
    EXPECT_FALSE(toggle->isSelected);
}

// ---- DropdownLink ------------------------------------------------------------------------------

class DropdownLinkTest : public OptionWidgetsTest {
protected:
    // The preset has one entry more than the members: its indices 0 to 3 pair with theirs, while 4
    // is the different entry and has no partner. The group starts in agreement on 1, and the link
    // becomes active after its dropdowns are assigned.
    void SetUp() override {
        OptionWidgetsTest::SetUp();
        preset = MakeDropdown("Preset", 5, 1);  // Low, Medium, High, Ultra, Custom
        textures = MakeDropdown("Textures", 4, 1);
        shadows = MakeDropdown("Shadows", 4, 1);
        auto* object = Spawn("QualityLink");
        object->SetActive(false);
        link = object->AddComponent<DropdownLink>();
        link->dropdown = preset;
        link->linkedDropdowns = {textures, shadows};
        link->differentValue = 4;
        object->SetActive(true);
    }
    engine::Dropdown *preset = nullptr, *textures = nullptr, *shadows = nullptr;
    DropdownLink* link = nullptr;
};

TEST_F(DropdownLinkTest, APresetSetsTheGroupAndAHandMovedMemberShowsTheDifferentEntry) {
    preset->SetValue(2);
    EXPECT_EQ(textures->value(), 2);
    EXPECT_EQ(shadows->value(), 2);
    // The mark must be cleared once the preset's change is done, or the link would take the next
    // hand move for its own work and leave the preset as it is.
    EXPECT_FALSE(link->mainChange);

    textures->SetValue(0);
    EXPECT_EQ(preset->value(), 4);
    EXPECT_EQ(shadows->value(), 2);  // the different entry is not fed back
    EXPECT_FALSE(link->linkedChange);

    // Choosing the different entry itself drives the group to its last entries.
    preset->SetValue(0);
    // The preset already stood on 4, so the step through 0 makes this a real change. Index 4 lies
    // past the members' 0 to 3, and both end on 3.
    preset->SetValue(4);
    EXPECT_EQ(textures->value(), 3);
    EXPECT_EQ(shadows->value(), 3);
}

TEST_F(DropdownLinkTest, APresetTheGroupAlreadyShowsDoesNotLatchTheLink) {
    // The group now holds 2 and 1, which no preset matches. The next move makes it 2 and 2, yet a
    // hand move leaves the preset on 4; Refresh is what maps an equal group back to its preset.
    textures->SetValue(2);  // the preset goes to the different entry
    shadows->SetValue(2);
    ASSERT_EQ(preset->value(), 4);
    preset->SetValue(2);  // the group already shows 2: no report comes back
    // Members already on 2 raise no event, so a mark that waited for their reports to clear it
    // would stay set and block the hand move below.
    EXPECT_FALSE(link->mainChange);
    shadows->SetValue(3);  // a later hand move still switches the preset
    EXPECT_EQ(preset->value(), 4);
}

TEST_F(DropdownLinkTest, RefreshMirrorsTheGroupWithoutDrivingIt) {
    // Silent setters bypass the link, so the preset is stale until Refresh compares the members: 2
    // and 2 give 2, while 2 and 0 give 4.
    textures->SetValueWithoutNotify(2);
    shadows->SetValueWithoutNotify(2);
    link->Refresh();
    EXPECT_EQ(preset->value(), 2);
    shadows->SetValueWithoutNotify(0);
    link->Refresh();
    EXPECT_EQ(preset->value(), 4);
    EXPECT_EQ(textures->value(), 2);
    EXPECT_EQ(shadows->value(), 0);
}

// ---- DropdownEvents and SelectUI ---------------------------------------------------------------

TEST_F(OptionWidgetsTest, DropdownEventsTellWhenTheListOpensAndCloses) {
    auto* object = Spawn("List");
    object->SetActive(false);
    auto* events = object->AddComponent<DropdownEvents>();
    int shown = 0, hidden = 0;
    // Activation itself raises OnShow, so listeners added after it would miss the event.
    events->OnShow.AddListener([&] { ++shown; });
    events->OnHide.AddListener([&] { ++hidden; });
    object->SetActive(true);
    EXPECT_EQ(shown, 1);
    engine::Destroy(object);
    Step();
    EXPECT_EQ(hidden, 1);
}

TEST_F(OptionWidgetsTest, SelectUIWrapsAtBothEndsAndTakesItsLastItemBySetValue) {
    auto* label = Spawn("Label")->AddComponent<engine::TextLabel>();
    auto* select = Spawn("Select")->AddComponent<SelectUI>();
    select->Items = {"Easy", "Normal", "Hard"};
    select->itemsText = label;
    Step();
    EXPECT_EQ(label->text(), "Easy");
    select->isSelected = true;
    Stick(-1);
    Step();
    EXPECT_EQ(select->index, 2);
    EXPECT_EQ(label->text(), "Hard");
    Stick(0);
    Step();
    Stick(1);
    Step();
    EXPECT_EQ(select->index, 0);
    select->SetValue(2);
    EXPECT_EQ(label->text(), "Hard");
    // Stick moves wrap, from 0 to 2 and from 2 to 0, but the setter does not: 3 is past the last
    // index and is ignored.
    select->SetValue(3);
    EXPECT_EQ(select->index, 2);
    select->isSelected = false;
    Stick(0);
    Step();
    Stick(1);
    Step();
    EXPECT_EQ(select->index, 2);
}

}  // namespace
