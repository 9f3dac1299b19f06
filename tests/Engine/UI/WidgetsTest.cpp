/*
 * Exercises the slider, dropdown, toggle and styled label through their setters and through
 * simulated clicks. The value widgets share one pattern: a listener collects what onValueChanged
 * reports, and the test compares that list with the changes that really happened. Clamped repeats
 * and the WithoutNotify setters must therefore leave the list alone while the value itself stays
 * right.
 */
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextLabel.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UITestDriver.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One row of the slider table: the range, the rounding mode, the value asked for and the value
// that must come out.
struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

class SliderTest : public UIFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, ClampsAndRounds) {
    const SliderCase& c = GetParam();
    auto* slider = Spawn("Slider")->AddComponent<engine::Slider>();
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    std::vector<float> heard;
    // Added after the range is set, so that any change the limits cause is not in the list.
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.name;
    // A slider that ends at its minimum may have started there, and then there is no change to
    // hear, so such rows check only the value.
    if (c.expected != slider->minValue()) {
        EXPECT_EQ(heard, std::vector<float>{c.expected}) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SliderTest,
                         ::testing::Values(SliderCase{"inside", 0, 1, false, 0.25f, 0.25f},
                                           SliderCase{"above", 0, 1, false, 3, 1},
                                           SliderCase{"below", -5, 5, false, -9, -5},
                                           SliderCase{"whole rounds", 0, 10, true, 3.6f, 4},
                                           SliderCase{"whole clamps", 0, 10, true, 12.4f, 10},
                                           SliderCase{"nan goes to min", 2, 4, false, std::numeric_limits<float>::quiet_NaN(), 2}),
                         [](const ::testing::TestParamInfo<SliderCase>& info) {
                             // GoogleTest does not accept spaces in a test name, so "whole rounds"
                             // becomes "whole_rounds".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

class WidgetsTest : public UIFixture {};

TEST_F(WidgetsTest, SliderNotifiesOnlyRealChangesAndNotWhenToldNotTo) {
    auto* slider = Spawn("Slider")->AddComponent<engine::Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The silent call already stored 0.5, so the same value again is no change.
    slider->SetValue(0.5f);
    EXPECT_TRUE(heard.empty());
    slider->SetValue(2);  // clamps to 1: a change
    slider->SetValue(5);  // clamps to 1 again: none
    EXPECT_EQ(heard, std::vector<float>{1});
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    // Minimum and maximum are now equal, and the normalized value is defined as 0 for that.
    slider->SetMaxValue(0);  // empty range: no division by zero
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(WidgetsTest, DropdownChangesOnlyOnRealChangeAndShowsTheChoice) {
    auto* dropdown = Picture("Quality", nullptr, {0, 0}, {200, 40})->gameObject().AddComponent<engine::Dropdown>();
    auto* caption = Spawn("Label", &dropdown->gameObject())->AddComponent<engine::Text>();
    dropdown->captionText = engine::Ref<engine::Text>(caption);
    dropdown->AddOptions({"Low", "Medium", "High"});
    engine::GameObject* tmpl = Spawn("Template", &dropdown->gameObject());
    // The template stays inactive, yet the list that opens has to be active in the hierarchy.
    tmpl->SetActive(false);
    dropdown->listTemplate = engine::Ref<engine::GameObject>(tmpl);
    std::vector<int> heard;
    dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

    dropdown->SetValue(0);  // already 0
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    dropdown->SetValue(7);  // clamps to 2: no change
    // The silent setter still moves the value and the caption to "Medium"; only the listeners are
    // skipped.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text(), "Medium");

    Step();
    ASSERT_TRUE(engine::UITestDriver::Click(dropdown->gameObject()));
    ASSERT_TRUE(dropdown->IsExpanded());
    engine::GameObject* list = dropdown->list();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->activeInHierarchy());
    // Picking an option closes the dropdown at once and notifies once. The list pointer is checked
    // for null only after the next frame.
    dropdown->SelectOption(0);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
    EXPECT_EQ(caption->text(), "Low");
    Step();
    EXPECT_EQ(dropdown->list(), nullptr);

    // With no options left the value is 0 and the caption is blank, so neither points at an option
    // that is gone.
    dropdown->ClearOptions();
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndReportsChanges) {
    auto* toggle = Picture("Toggle", nullptr, {0, 0}, {40, 40})->gameObject().AddComponent<engine::Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Step();
    ASSERT_TRUE(engine::UITestDriver::Click(toggle->gameObject()));
    // The click was heard as false, so the toggle started on. This puts it back on silently, which
    // makes the SetIsOn(true) that follows no change.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(WidgetsTest, StyledLabelDropsTagsAndAutoSizes) {
    auto* rt = Rect("Label", nullptr, {0, 0}, {100, 40});
    auto* label = rt->gameObject().AddComponent<engine::TextLabel>();
    // The "<3" opens no tag, so it stays in the shown text and counts towards the 11 glyphs.
    label->SetText("<b>Hi</b> <color=#FF0000>there</color> <3");
    EXPECT_EQ(label->shownText(), "Hi there <3");
    label->autoSize = true;
    label->fontSizeMin = 8;
    label->fontSizeMax = 40;
    // 11 glyphs × 0.5 × size ≤ 100 → 18; one line × 1.2 × size ≤ 40 → 33.
    EXPECT_FLOAT_EQ(label->shownFontSize(), 18);
    // A Text whose richText was not turned on shows its tags as written.
    auto* plain = Spawn("Plain")->AddComponent<engine::Text>();
    plain->SetText("<b>x</b>");
    EXPECT_EQ(plain->shownText(), "<b>x</b>");
}

}  // namespace
