/*
 * Tests layout elements and their helpers on documents built from markup strings. Most tests build
 * a parent of known size around the element, step the engine so that layout runs, and compare the
 * resulting style or layout with a value worked out by hand. Labels also read translations and
 * fonts from files written into a temporary assets root, so those files and the current language
 * must be set before the document is built. The remaining tests drive style tweens over time,
 * remove classes, and map an element's centre into a camera's world. Zero and negative inputs
 * appear throughout, as sizes and percentages are divided or clamped.
 */
#include "Sdk/Language/LanguageManager.h"
#include "Sdk/UI/Documents/AnimationsExtensions.h"
#include "Sdk/UI/Documents/AutoTranslateLabel.h"
#include "Sdk/UI/Documents/RatioPanel.h"
#include "Sdk/UI/Documents/ScaledPanel.h"
#include "Sdk/UI/Documents/UIDocumentPositionsHelper.h"
#include "Sdk/UI/Documents/UIElementExtensions.h"

#include "Engine/Rendering/Camera.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UIDocument/Font.h"
#include "tests/Engine/UIDocument/UIDocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::AutoTranslateLabel;
using Brisel::Sdk::LanguageCode;
using Brisel::Sdk::LanguageManager;
using Brisel::Sdk::RatioPanel;
using Brisel::Sdk::ScaledPanel;

// Layouts and translations in a temporary assets root; documents on the 1920×1080 screen.
class LayoutElementsTest : public UIDocumentFixture {
protected:
    // The two languages differ on purpose: "Quit" exists only in English, which exercises the
    // fallback, and "Blank" is present but empty, which must count as missing.
    void SetUp() override {
        UIDocumentFixture::SetUp();
        Write("translations/Eng.txt", R"({"Menu": {"Play": "Play", "Quit": "Quit", "Blank": ""}})");
        Write("translations/Deu.txt", R"({"Menu": {"Play": "Spielen"}})");
    }
    // Creates the folders on the way, since the stream would not. Binary mode keeps the text byte
    // for byte on each platform.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assetsRoot / path).parent_path());
        std::ofstream(assetsRoot / path, std::ios::binary) << text;
    }
    // A laid-out document holding `inner` inside an element named "Parent" of the given size.
    engine::UIDocument* InParent(float width, float height, const std::string& inner) {
        auto* doc = Document("<VisualElement name=\"Parent\" style=\"width: " + std::to_string(width) +
                             "px; height: " + std::to_string(height) + "px\">" + inner + "</VisualElement>");
        // Sizes are known only after this step, so callers can read layout results as soon as the
        // document is returned.
        Step();
        return doc;
    }
    template <typename T>
    static T& Get(engine::UIDocument* doc, const std::string& name) {
        // A missing name or another element type throws, which fails the test with the name in the
        // message and avoids binding a reference to null.
        T* e = doc->rootVisualElement().Find<T>(name);
        if (!e) throw std::runtime_error("no " + name);
        return *e;
    }
};

struct ScaleCase {
    const char* name;
    float parentWidth, parentHeight;
    float width, height;
    const char* attributes;
    float expected;  // the drawn scale after layout; 1 when it must stay as authored
};

class ScaledPanelScaleTest : public LayoutElementsTest, public ::testing::WithParamInterface<ScaleCase> {};

// The scale is the smaller of two ratios: the allowed share of the parent divided by the panel's
// own size, once for each axis. It is applied equally to x and y, so the panel keeps its
// proportions.
TEST_P(ScaledPanelScaleTest, FitsItsParent) {
    const ScaleCase& c = GetParam();
    auto* doc = InParent(c.parentWidth, c.parentHeight,
                         "<Brisel.Sdk.ScaledPanel name=\"Panel\" " + std::string(c.attributes) + " style=\"width: " +
                             std::to_string(c.width) + "px; height: " + std::to_string(c.height) + "px\"/>");
    auto& panel = Get<ScaledPanel>(doc, "Panel");
    EXPECT_NEAR(panel.style().scale.x, c.expected, 1e-4f);
    EXPECT_NEAR(panel.style().scale.y, c.expected, 1e-4f);
    // A zero panel size would otherwise divide to infinity or NaN, so this check matters in the
    // zero-size cases.
    EXPECT_TRUE(std::isfinite(panel.style().scale.x));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// In "WidthAxisFillsItsPercent" the sides give 0.5 × 1000 / 500 = 1 and 1000 / 300 = 3.33, so 1
// wins. In "HeightAxis" both sides give 2. With the defaults both axes may be filled: 800 / 200 =
// 4 and 800 / 400 = 2, so 2 wins. A percentage of zero really scales to 0, while a zero size
// leaves the scale alone.
INSTANTIATE_TEST_SUITE_P(
    Panels, ScaledPanelScaleTest,
    ::testing::Values(
        // min(0.9 × 1000 / 500, 0.8 × 400 / 300) = min(1.8, 1.0667)
        ScaleCase{"WidthAxisCappedByHeight", 1000, 400, 500, 300,
                  R"(percent-of-parent-axis="90" parent-axis="Width" max-percent-of-another-axis="80")", 1.06667f},
        ScaleCase{"WidthAxisFillsItsPercent", 1000, 1000, 500, 300,
                  R"(percent-of-parent-axis="50" parent-axis="Width" max-percent-of-another-axis="100")", 1.0f},
        // min(1.0 × 1000 / 500, 0.5 × 400 / 100)
        ScaleCase{"HeightAxis", 1000, 400, 500, 100,
                  R"(percent-of-parent-axis="50" parent-axis="Height" max-percent-of-another-axis="100")", 2.0f},
        ScaleCase{"DefaultsFillTheParent", 800, 800, 200, 400, "", 2.0f},
        ScaleCase{"ZeroPercentHidesIt", 1000, 400, 500, 300, R"(percent-of-parent-axis="0")", 0.0f},
        ScaleCase{"NegativePercentReadsZero", 1000, 400, 500, 300, R"(percent-of-parent-axis="-90")", 0.0f},
        ScaleCase{"ZeroWidthPanelKeepsItsScale", 1000, 400, 0, 300, "", 1.0f},
        ScaleCase{"ZeroHeightPanelKeepsItsScale", 1000, 400, 500, 0, "", 1.0f},
        ScaleCase{"ZeroSizedParentKeepsItsScale", 0, 400, 500, 300, "", 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutElementsTest, ScaledPanelHasNoScaleBeforeLayoutAndFreezesWhenDisabled) {
    ScaledPanel loose;
    // A zero vector stands for "cannot be calculated" here. ApplyRatio must not write it into the
    // style, or a panel outside any layout would vanish.
    EXPECT_EQ(loose.CalculateScale(), engine::Vector3(0, 0, 0));
    loose.ApplyRatio();
    EXPECT_EQ(loose.style().scale, engine::Vector2(1, 1));

    auto* doc = InParent(1000, 400, R"(<Brisel.Sdk.ScaledPanel name="Panel" style="width: 500px; height: 200px"/>)");
    auto& panel = Get<ScaledPanel>(doc, "Panel");
    // Both axes agree at first: 1000 / 500 and 400 / 200 are 2.
    EXPECT_NEAR(panel.style().scale.x, 2.0f, 1e-4f);
    EXPECT_NEAR(panel.CalculateScale().y, 2.0f, 1e-4f);

    // A resize follows while enabled...
    Named(doc, "Parent").style().width = engine::Length::Px(500);
    Step();
    // The width now limits the panel, as 500 / 500 = 1 is less than 400 / 200 = 2.
    EXPECT_NEAR(panel.style().scale.x, 1.0f, 1e-4f);
    // ...and not once disabled, so a tween of the scale keeps its value.
    panel.IsEnabled = false;
    // Written by hand to play the part of a tween. The parent's resize below would bring the scale
    // back to 2 if the panel still followed it.
    panel.style().scale = {0.25f, 0.25f};
    Named(doc, "Parent").style().width = engine::Length::Px(1000);
    Step();
    EXPECT_EQ(panel.style().scale, engine::Vector2(0.25f, 0.25f));
    EXPECT_NEAR(panel.CalculateScale().x, 2.0f, 1e-4f);  // still answers what it would be
}

// The named axis is the side that gets computed. "Tall" takes 50 % of its 300 px width as height,
// giving 150, and "Wide", on the default axis, takes 150 % of its 200 px height as width, giving
// 300.
TEST_F(LayoutElementsTest, RatioPanelKeepsOneSideAPercentageOfTheOther) {
    auto* doc = InParent(1000, 1000,
                         R"(<Brisel.Sdk.RatioPanel name="Tall" ratio-percent="50" relative-axis="Height" style="width: 300px; height: 10px"/>)"
                         R"(<Brisel.Sdk.RatioPanel name="Wide" ratio-percent="150" style="width: 10px; height: 200px"/>)"
                         R"(<Brisel.Sdk.RatioPanel name="Negative" ratio-percent="-20" relative-axis="Height" style="width: 300px; height: 40px"/>)");
    EXPECT_FLOAT_EQ(Named(doc, "Tall").layout().height, 150);
    // The result is written into the element's own style in pixels and replaces the authored 10
    // px.
    EXPECT_EQ(Named(doc, "Tall").style().height, engine::Length::Px(150));
    EXPECT_FLOAT_EQ(Named(doc, "Wide").layout().width, 300);
    // The negative percentage is clamped in the field itself, so the height becomes 0 and not -60.
    EXPECT_FLOAT_EQ(Get<RatioPanel>(doc, "Negative").ratioPercent, 0);
    EXPECT_FLOAT_EQ(Named(doc, "Negative").layout().height, 0);
}

struct LabelCase {
    const char* name;
    const char* attributes;
    const char* expected;
};

class AutoTranslateLabelTextTest : public LayoutElementsTest, public ::testing::WithParamInterface<LabelCase> {};

// The language is chosen before the document is built because the label takes its text while being
// built; no step is needed for it to show.
TEST_P(AutoTranslateLabelTextTest, ShowsThePhraseOrItsDefault) {
    const LabelCase& c = GetParam();
    LanguageManager::SetLanguageCode(LanguageCode::Deu);
    auto* doc = Document("<Brisel.Sdk.AutoTranslateLabel name=\"L\" " + std::string(c.attributes) + "/>");
    EXPECT_EQ(Get<AutoTranslateLabel>(doc, "L").text(), c.expected);
}

// The text is sought in the current language, then in English, then in the default value. An empty
// translation falls through to the default as well. A label from a layout without a default shows
// "Label", but an explicitly empty default stays empty.
INSTANTIATE_TEST_SUITE_P(
    Labels, AutoTranslateLabelTextTest,
    ::testing::Values(LabelCase{"CurrentLanguage", R"(phrase-code="Menu.Play" default-value="x")", "Spielen"},
                      LabelCase{"EnglishFallback", R"(phrase-code="Menu.Quit" default-value="x")", "Quit"},
                      LabelCase{"MissingPhraseShowsDefault", R"(phrase-code="Menu.Gone" default-value="Gone")", "Gone"},
                      LabelCase{"EmptyPhraseShowsDefault", R"(phrase-code="Menu.Blank" default-value="Blank")", "Blank"},
                      LabelCase{"NoPhraseCodeShowsDefault", R"(default-value="Plain")", "Plain"},
                      LabelCase{"LayoutDefaultIsLabel", R"(phrase-code="Menu.Gone")", "Label"},
                      LabelCase{"EmptyDefaultStaysEmpty", R"(phrase-code="Menu.Gone" default-value="")", ""}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// A label constructed in code has no layout attributes, so its missing default reads "%none%" and
// not "Label".
TEST_F(LayoutElementsTest, ALabelMadeInCodeShowsNoneAndKeepsItsLanguage) {
    AutoTranslateLabel label;
    EXPECT_EQ(label.text(), AutoTranslateLabel::NoText);
    label.phraseCode = "Menu.Gone";
    label.UpdateLabel();
    EXPECT_EQ(label.text(), "%none%");

    label.phraseCode = "Menu.Play";
    // A new phrase code is shown through UpdateLabel. The language switch further down is not
    // followed by such a call, and the label keeps its English text.
    label.UpdateLabel();
    EXPECT_EQ(label.text(), "Play");
    LanguageManager::SetLanguageCode(LanguageCode::Deu);
    EXPECT_EQ(label.text(), "Play");  // built in English, stays so
}

// The font file is found by the language code in its name. The label without a phrase code keeps
// no font, even though the same language is active.
TEST_F(LayoutElementsTest, ALabelTakesTheLanguagesFontOnlyForAPhrase) {
    Write("SpecificLanguageFonts/Deu.json", R"({"type": "Font", "fields": {"family": "Fraktur"}})");
    LanguageManager::SetLanguageCode(LanguageCode::Deu);
    auto* doc = Document(R"(<Brisel.Sdk.AutoTranslateLabel name="Phrase" phrase-code="Menu.Play"/>)"
                         R"(<Brisel.Sdk.AutoTranslateLabel name="Plain" default-value="x"/>)");
    auto font = std::dynamic_pointer_cast<engine::Font>(Get<AutoTranslateLabel>(doc, "Phrase").style().font);
    // The cast gives null for an unset font or one of another type, so the test must stop here
    // before the name is read.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "Fraktur");
    EXPECT_EQ(Get<AutoTranslateLabel>(doc, "Plain").style().font, nullptr);
}

struct TextSizeCase {
    const char* name;
    float parentWidth, parentHeight;
    const char* label;  // attributes and style of the label
    float expected;     // font size after layout
};

class AutoTranslateLabelSizeTest : public LayoutElementsTest, public ::testing::WithParamInterface<TextSizeCase> {};

// Two more steps run after the one in InParent, because the font size depends on laid-out sizes
// and in turn changes the layout; the value is read once it has settled.
TEST_P(AutoTranslateLabelSizeTest, SizesItsText) {
    const TextSizeCase& c = GetParam();
    auto* doc = InParent(c.parentWidth, c.parentHeight, "<Brisel.Sdk.AutoTranslateLabel name=\"L\" " + std::string(c.label) + "/>");
    Step(2);
    EXPECT_NEAR(Get<AutoTranslateLabel>(doc, "L").resolvedFontSize(), c.expected, 1e-3f);
}

// Two rules meet here. A percentage sets the size from the parent, such as 5 % of 400 = 20, and is
// ignored when it, or the parent's side, is zero. Text that may not wrap is shrunk to fit: 200 px
// of text in 100 px halves 20 to 10, while "abc" needs only 30 px and stays at 20. Wrapping text
// is left alone, and so is empty text, which has no width to compare.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AutoTranslateLabelSizeTest,
    ::testing::Values(
        TextSizeCase{"FivePercentOfWidth400", 400, 100,
                     R"(default-value="Hi" text-size-percent="5" text-size-relative-axis="Width")", 20},
        // A line is 1.2 × the size high, so 20 % of 100 settles at 20 / 1.2.
        TextSizeCase{"TwentyPercentOfHeight100", 400, 100,
                     R"(default-value="Hi" text-size-percent="20" text-size-relative-axis="Height")", 20.0f / 1.2f},
        TextSizeCase{"ZeroPercentKeepsTheSize", 400, 100,
                     R"(default-value="Hi" text-size-percent="0" text-size-relative-axis="Width" style="font-size: 30px")", 30},
        TextSizeCase{"NegativePercentReadsZero", 400, 100,
                     R"(default-value="Hi" text-size-percent="-5" text-size-relative-axis="Width" style="font-size: 30px")", 30},
        TextSizeCase{"ZeroWidthParentKeepsTheSize", 0, 100,
                     R"(default-value="Hi" text-size-percent="5" text-size-relative-axis="Width" style="width: 50px; font-size: 30px")", 30},
        TextSizeCase{"ZeroHeightParentKeepsTheSize", 400, 0,
                     R"(default-value="Hi" text-size-percent="20" text-size-relative-axis="Height" style="height: 30px; font-size: 30px")", 30},
        // 20 glyphs × 20 px × 0.5 = 200 px of text in 100 px.
        TextSizeCase{"WideNoWrapTextShrinks", 400, 100,
                     R"(default-value="abcdefghijklmnopqrst" style="width: 100px; font-size: 20px; white-space: nowrap")", 10},
        TextSizeCase{"NarrowNoWrapTextNeverGrows", 400, 100,
                     R"(default-value="abc" style="width: 100px; font-size: 20px; white-space: nowrap")", 20},
        TextSizeCase{"WrappingTextIsNotShrunk", 400, 100,
                     R"(default-value="abcdefghijklmnopqrst" style="width: 100px; font-size: 20px")", 20},
        TextSizeCase{"EmptyNoWrapTextKeepsTheSize", 400, 100,
                     R"(default-value="" style="width: 100px; font-size: 20px; white-space: nowrap")", 20}),
    [](const ::testing::TestParamInfo<TextSizeCase>& info) { return std::string(info.param.name); });

// Runs several tweens on one element at once; each must touch only its own part of the style, and
// the transparency tweens only the alpha channel.
TEST_F(LayoutElementsTest, TweensDriveStylesAndKeepTheColourChannels) {
    auto* doc = InParent(1000, 1000,
                         R"(<VisualElement name="Box" style="width: 10px; height: 10px; background-color: #ff8000"/>)"
                         R"(<Label name="Text" text="t" style="color: #00ff00"/>)");
    engine::VisualElement& box = Named(doc, "Box");
    using Brisel::Sdk::AnimationsExtensions;
    auto resize = AnimationsExtensions::DoResizeInPercent(box, 0, 100, 1, Brisel::Sdk::SideType::HeightAndWidth);
    // Linear easing makes the halfway point predictable: after 0.5 s of a 1 s tween from 0 to 100
    // the width is near 50 %, with 2 allowed for the frame steps.
    resize->SetEase(engine::Ease::Linear);
    AnimationsExtensions::DoBackgroundColorTransparent(box, 1, 0, 0.5f);
    AnimationsExtensions::DoTextTransparent(Named(doc, "Text"), 0, 1, 0.5f);
    AnimationsExtensions::DoRotate(box, 0, 90, 0.5f);
    AnimationsExtensions::DoScale(box, 1, 2, 0.5f);

    StepSeconds(0.5);
    EXPECT_EQ(box.style().width.unit, engine::Length::Unit::Percent);
    EXPECT_NEAR(box.style().width.value, 50, 2);
    EXPECT_EQ(box.style().width, box.style().height);  // both sides together
    // Equal percentages give equal pixels only because the parent is square, 1000 by 1000.
    EXPECT_NEAR(box.layout().width, box.layout().height, 1e-3f);
    // The total is now 1.1 s, past the end of the longest tween, so exact end values can be
    // compared from here on.
    StepSeconds(0.6);
    EXPECT_EQ(box.style().width, engine::Length::Percent(100));
    // Red, green and blue are still those of #ff8000, where hex 80 is 128 of 255; only alpha has
    // gone from 1 to 0.
    EXPECT_EQ(box.style().backgroundColor, engine::Color(1, 128.0f / 255.0f, 0, 0));
    EXPECT_EQ(Named(doc, "Text").style().color, engine::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(box.style().rotation, 90);
    EXPECT_EQ(box.style().scale, engine::Vector2(2, 2));
}

// Names that the element does not have are skipped, and the classes left over keep the order in
// which they were added.
TEST_F(LayoutElementsTest, RemovesSeveralClassesInOrder) {
    engine::VisualElement e;
    for (const char* c : {"a", "b", "c", "d"}) e.AddToClassList(c);
    const std::vector<std::string> remove = {"c", "a", "missing"};
    Brisel::Sdk::UIElementExtensions::RemoveFromClassList(e, remove);
    EXPECT_EQ(e.classes(), (std::vector<std::string>{"b", "d"}));
}

// The centre of the element is mapped, not its corner. "Corner" has its centre at (96, 54) on the
// 1920 by 1080 screen, so x is (96 / 1920 - 0.5) × 17.78 = -8 and y is (0.5 - 54 / 1080) × 10 =
// 4.5. The y axis flips, as screen y grows downwards and world y upwards.
TEST_F(LayoutElementsTest, AnElementsCentreMapsIntoTheCamerasWorld) {
    auto* camera = Spawn("Camera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;  // sees 10 high and 10 × 16 / 9 wide around the origin
    auto* doc = Document(R"(<VisualElement name="Corner" style="position: absolute; width: 192px; height: 108px"/>)"
                         R"(<VisualElement name="Middle" style="position: absolute; left: 910px; top: 490px; width: 100px; height: 100px"/>)");
    Step();
    using Brisel::Sdk::UIDocumentPositionsHelper;
    auto corner = UIDocumentPositionsHelper::GetPositionInWorldScene2D(Named(doc, "Corner"), *camera);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x, -8.0f, 1e-3f);
    EXPECT_NEAR(corner->y, 4.5f, 1e-3f);
    // 910 + 50 = 960 and 490 + 50 = 540 is the middle of the screen, which falls on the camera's
    // origin.
    auto middle = UIDocumentPositionsHelper::GetPositionInWorldScene2D(Named(doc, "Middle"), *camera);
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->x, 0, 1e-3f);
    EXPECT_NEAR(middle->y, 0, 1e-3f);

    // An element outside any document has no place on a screen, so the result is empty and a
    // message is logged; callers must test the result before using it.
    engine::VisualElement loose;
    EXPECT_FALSE(UIDocumentPositionsHelper::GetPositionInWorldScene2D(loose, *camera));
    EXPECT_TRUE(logs.Contains("[UIDocumentPositionsHelper]"));
    logs.Clear();
}

}  // namespace
