/*
 * Exercises the small menu widgets one at a time: button colouring, slider rounding, list
 * auto-scroll, spinner, tint and panel faders, and background blur. The fixtures and tests build
 * real UI objects with authored values and step the engine so the components can set themselves
 * up. They then call events, change the selection or let time pass, and read colours, positions,
 * angles or material values back. The order matters: fields are filled before the step that first
 * uses them, and results that appear over frames are read after further steps.
 */
#include "Core/Base/UI/Menu/BlurController.h"
#include "Core/Base/UI/Menu/FadePanelControl.h"
#include "Core/Base/UI/Menu/GraphicFader.h"
#include "Core/Base/UI/Menu/MenuEvents.h"
#include "Core/Base/UI/Menu/ScrollRectAutoScroll.h"
#include "Core/Base/UI/Menu/SliderValue.h"
#include "Core/Base/UI/Menu/Spinner.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Material.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "tests/Engine/UI/UIFixture.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Color;
using namespace Vorlun::UI;

// Exact, with no tolerance, so it suits colours that are copied or parsed without rounding.
bool Same(Color a, Color b) { return engine::ExactlyEqual(a, b); }

// ---- MenuEvents ----------------------------------------------------------------------------------

// A button whose child image carries the colouring, with a label under the image.
class MenuEventsTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        button = Rect("Button", nullptr, {0, 0}, {200, 50})->gameObject().AddComponent<engine::Button>();
        image = Picture("Image", &button->gameObject(), {0, 0}, {200, 50});
        // Each state has its own colour, so a check can tell which one was painted. The starting
        // colours of image and label are the ones MenuEvents has to capture as normal.
        image->color = Color{0.2f, 0.2f, 0.2f, 1};
        label = Rect("Label", &image->gameObject(), {0, 0}, {200, 50})->gameObject().AddComponent<engine::Text>();
        label->color = Color{0.9f, 0.9f, 0.9f, 1};
        // The component sits on the image, so it has to find the button above it and the label
        // below it.
        events = image->gameObject().AddComponent<MenuEvents>();
        events->ButtonHover = Color{0, 0, 1, 1};
        events->HoverColor = Color{1, 1, 0, 1};
        events->ButtonPressed = Color{0, 1, 0, 1};
        events->PressedColor = Color{1, 0, 1, 1};
        events->ButtonHold = Color{1, 0, 0, 1};
        events->HoldColor = Color{0, 0, 0, 1};
        Step();
    }
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
    MenuEvents* events = nullptr;
};

TEST_F(MenuEventsTest, HoldColoursSurviveThePointerLeavingAPressAlonePaintsButDoesNotHold) {
    EXPECT_EQ(events->btn.Get(), button);
    EXPECT_TRUE(Same(events->BtnNormalColor, Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(Same(events->TxtNormalColor, Color{0.9f, 0.9f, 0.9f, 1}));

    // The hold is set while the pointer is over the button and outlasts the leave event, which
    // would otherwise repaint both parts with their normal colours.
    events->ButtonHoverEvent();
    events->ButtonHoldEvent(true);
    events->ButtonNormalEvent();  // the pointer leaves
    EXPECT_TRUE(Same(image->color, events->ButtonHold));
    EXPECT_TRUE(Same(label->color, events->HoldColor));

    // Ending the hold repaints at once, without another pointer event.
    events->ButtonHoldEvent(false);
    EXPECT_TRUE(Same(image->color, events->BtnNormalColor));

    events->ButtonHoverEvent();
    events->ButtonPressedEvent();
    EXPECT_TRUE(Same(image->color, events->ButtonPressed));
    EXPECT_TRUE(Same(label->color, events->PressedColor));
    // The press has painted its colours but left pressed false, and the leave event below then
    // restores the normal ones.
    EXPECT_FALSE(events->pressed);
    events->ButtonNormalEvent();
    EXPECT_TRUE(Same(image->color, events->BtnNormalColor)) << "a press is not a hold";
    EXPECT_TRUE(Same(label->color, events->TxtNormalColor));
}

struct ColorCase {
    const char* name;
    const char* text;
    bool interactable;
    Color expected;
};

class MenuEventsColorTest : public MenuEventsTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(MenuEventsColorTest, ParsesHtmlColoursAndPaintsADisabledButtonBlack) {
    const ColorCase& c = GetParam();
    // Set before the colour calls because it decides their result: a disabled button gives opaque
    // black whatever the text says.
    button->SetInteractable(c.interactable);
    events->ChangeImageColor(c.text);
    events->ChangeTextColor(c.text);
    EXPECT_TRUE(Same(image->color, c.expected));
    EXPECT_TRUE(Same(label->color, c.expected));
}

// In eight digits the last pair is alpha, so 00 gives green with alpha 0. Unreadable text gives 0
// in all four channels instead of keeping the old colour. On a disabled button even unreadable
// text ends as black with alpha 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, MenuEventsColorTest,
    ::testing::Values(ColorCase{"six digits", "#FF0000", true, Color{1, 0, 0, 1}},
                      ColorCase{"eight digits", "#00FF0000", true, Color{0, 1, 0, 0}},
                      ColorCase{"a name", "blue", true, Color{0, 0, 1, 1}},
                      ColorCase{"unreadable", "#12", true, Color{0, 0, 0, 0}},
                      ColorCase{"not interactable", "#FFFFFF", false, Color{0, 0, 0, 1}},
                      ColorCase{"not interactable unreadable", "nonsense", false, Color{0, 0, 0, 1}}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- SliderValue ---------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    float value;
    float expected;
    const char* shown;
};

class SliderValueTest : public UIFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValueTest, RoundsToTwoDecimalsHalvesToEvenAndShowsTheValue) {
    auto* slider = Rect("Volume", nullptr, {0, 0}, {200, 20})->gameObject().AddComponent<engine::Slider>();
    auto* text = Rect("VolumeText", nullptr, {0, 40}, {200, 20})->gameObject().AddComponent<engine::Text>();
    auto* shown = slider->gameObject().AddComponent<SliderValue>();
    shown->ValueText = text;
    slider->SetValue(GetParam().value);
    Step();
    // The rounded value is written back to the slider, not just shown: 0.456 becomes 0.46 in the
    // slider, the component and the text.
    EXPECT_FLOAT_EQ(slider->value(), GetParam().expected);
    EXPECT_FLOAT_EQ(shown->value, GetParam().expected);
    EXPECT_EQ(text->text(), GetParam().shown);
}

// 0.125 is exact in binary, so it is a true tie between 0.12 and 0.13. Half to even picks 0.12,
// where rounding halves up would give 0.13. Whole values are shown without decimals.
INSTANTIATE_TEST_SUITE_P(Values, SliderValueTest,
                         ::testing::Values(SliderCase{"half to even down", 0.125f, 0.12f, "0.12"},
                                           SliderCase{"plain round", 0.456f, 0.46f, "0.46"},
                                           SliderCase{"whole", 1.0f, 1.0f, "1"}, SliderCase{"zero", 0, 0, "0"}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- ScrollRectAutoScroll ------------------------------------------------------------------------

// A 200 px view over ten 50 px entries (500 px of content) hanging from its top.
class AutoScrollTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Build(10);
    }
    void Build(int entries) {
        view = Rect("List", nullptr, {0, 0}, {200, 200});
        // Ten entries make 500 px of content, which leaves a scroll range of 500 - 200 = 300 px.
        content = Rect("Content", &view->gameObject(), {0, 0}, {200, 50.0f * static_cast<float>(entries)});
        // With anchors and pivot at the top centre, the content's top is y = 0 and the rows below
        // it have negative offsets.
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        rows.clear();
        // A row's position is its centre. Row 5 is centred at -25 - 250 = -275 and spans -250 to
        // -300.
        for (int i = 0; i < entries; ++i) {
            engine::RectTransform* row =
                Rect("Row" + std::to_string(i), &content->gameObject(), {0, -25.0f - 50.0f * static_cast<float>(i)}, {200, 50});
            row->SetAnchors({0.5f, 1}, {0.5f, 1});
            rows.push_back(&row->gameObject());
        }
        outside = &Rect("Outside", nullptr, {400, 0}, {50, 50})->gameObject();
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->content = content;
        // Added once the rows exist; after the step its contents must hold as many entries as
        // there are rows.
        auto_ = view->gameObject().AddComponent<ScrollRectAutoScroll>();
        Step();
    }
    // Steps after changing the selection, so the scroll position is up to date when the caller
    // reads it.
    void Select(engine::GameObject* o) {
        eventSystem->SetSelectedGameObject(o);
        Step();
    }
    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<engine::GameObject*> rows;
    engine::GameObject* outside = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollRectAutoScroll* auto_ = nullptr;
};

TEST_F(AutoScrollTest, ScrollsToAnEntryOutOfViewWithTheMarginAndLeavesVisibleOnesAlone) {
    ASSERT_EQ(auto_->contents.size(), rows.size());
    // Normalized position 1 is the top of the list and 0 the bottom. Row 1 spans -50 to -100,
    // inside the visible 0 to -200, so nothing moves.
    Select(rows[1]);  // in view
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    Select(rows[5]);  // bottom at -300: the view's bottom goes one row lower, to -350
    // The position is the distance from the view's bottom to the content's bottom over the scroll
    // range: (500 - 350) / 300 = 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), (500.0f - 350.0f) / 300.0f, 1e-5);

    Select(rows[0]);  // top at 0, above the view: target 0 - 200 + 50, clamped to the top
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    // Without a margin the last row's bottom at -500 meets the view's bottom, and (500 - 500) /
    // 300 is exactly 0.
    auto_->scrollMargin = 0;
    Select(rows[9]);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(AutoScrollTest, LeavingTheListMovesNothingAndTheSameEntryScrollsAgainAfterAnother) {
    Select(rows[5]);
    const float there = scroll->verticalNormalizedPosition();
    Select(outside);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), there);
    // Row 5 stays the remembered entry while the selection is outside the list, which is why
    // coming back to it below does not count as a new entry.
    EXPECT_EQ(auto_->oldSelected.Get(), rows[5]);

    scroll->SetVerticalNormalizedPosition(1);  // the player scrolled back up by hand
    Select(rows[5]);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the same entry again: no move";
    // Row 1 is already in view and moves nothing, but it takes row 5's place as the last entry, so
    // selecting row 5 scrolls again.
    Select(rows[1]);
    Select(rows[5]);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), there);
}

class ShortListTest : public AutoScrollTest {
protected:
    // Calls UIFixture's SetUp and not AutoScrollTest's, which would also build the list of ten.
    void SetUp() override {
        UIFixture::SetUp();
        // Three rows are 150 px in a 200 px view, so there is no distance to scroll.
        Build(3);
    }
};

TEST_F(ShortListTest, ContentThatFitsNeverMoves) {
    Select(rows[2]);
    Select(rows[0]);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // With no scroll range, a position calculated by dividing by that range could become NaN, and
    // this would catch it.
    EXPECT_FALSE(std::isnan(content->anchoredPosition().y));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

// ---- Spinner, faders and blur --------------------------------------------------------------------

class MenuWidgetTest : public UIFixture {};

TEST_F(MenuWidgetTest, SpinnerTurnsClockwiseOnRealTimeAlsoWhilePaused) {
    auto* glyph = Rect("Spinner", nullptr, {0, 0}, {50, 50})->gameObject().AddComponent<Spinner>();
    glyph->RotateSpeed = 90;
    Step();
    EXPECT_TRUE(glyph->isSpinning);
    const float before = glyph->transform().localEulerAngles().z;
    // A time scale of 0 is the pause. A spinner driven by scaled time would stand still during the
    // next second.
    engine::Time::SetTimeScale(0);
    StepSeconds(1.0);
    engine::Time::SetTimeScale(1);
    // Clockwise lowers z, so the turn is before minus after. Adding 360 and taking the remainder
    // handles the wrap: from 10 to 280 is 10 - 280 + 360 = 90.
    const float turned = std::fmod(before - glyph->transform().localEulerAngles().z + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 90, 1.0);
}

TEST_F(MenuWidgetTest, GraphicFaderTintsBySelectionAndFadesToDisabled) {
    auto* button = Rect("Tab", nullptr, {0, 0}, {100, 40})->gameObject().AddComponent<engine::Button>();
    engine::Image* glow = Picture("Glow", &button->gameObject(), {0, 0}, {100, 40});
    auto* fader = button->gameObject().AddComponent<GraphicFader>();
    fader->ParentSelectable = button;
    fader->FadeObject = glow;
    // With no duration the tint reaches its target at once, so the selection checks below need no
    // steps.
    fader->fadeDuration = 0;
    fader->Selected = Color{1, 0, 0, 1};
    fader->Disabled = Color{0.5f, 0.5f, 0.5f, 0.5f};
    fader->Normal = Color{0, 0, 1, 1};
    Step();
    eventSystem->SetSelectedGameObject(&button->gameObject());
    EXPECT_TRUE(fader->isSelected);
    EXPECT_TRUE(Same(glow->tint(), fader->Selected));
    eventSystem->SetSelectedGameObject(nullptr);
    // Deselecting brings the tint back to white, not to Normal. Normal goes to the image's own
    // color when the fader is disabled further down.
    EXPECT_TRUE(Same(glow->tint(), Color::White()));

    button->SetInteractable(false);
    // The fader needs steps to take up the button's changed state, unlike a selection change,
    // which it answers at once.
    Step(3);
    EXPECT_FALSE(fader->isInteractable);
    EXPECT_TRUE(Same(glow->tint(), fader->Disabled));
    eventSystem->SetSelectedGameObject(&button->gameObject());
    EXPECT_FALSE(fader->isSelected) << "a disabled tab ignores selection";

    // Disabling the fader sets the image's color to Normal and leaves nothing selected, although
    // the button was selected just above.
    fader->SetEnabled(false);
    EXPECT_TRUE(Same(glow->color, fader->Normal));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(MenuWidgetTest, FadePanelControlPlaysItsClipsAtItsSpeed) {
    engine::Image* fadeImage = Picture("Fade", nullptr, {0, 0}, {100, 100});
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 1;
    clip->wrapMode = engine::WrapMode::Once;
    auto* anim = fadeImage->gameObject().AddComponent<engine::Animation>();
    // Automatic play is off, so a fade in progress must have been started by FadeInPanel.
    anim->playAutomatically = false;
    anim->AddClip(clip, "PanelIn");
    engine::GameObject* holder = Spawn("Control");
    // Inactive while its fields are filled, so the control wakes with its panel set. The Lost
    // control below is active from the start, has no panel and logs the error.
    holder->SetActive(false);
    auto* control = holder->AddComponent<FadePanelControl>();
    control->fadePanel = fadeImage;
    control->FadeIn = "PanelIn";
    control->speed = 4;
    holder->SetActive(true);
    control->FadeInPanel();
    EXPECT_TRUE(control->isFading());
    // The speed goes to the state of the clip, where 4 plays the one-second clip in a quarter of a
    // second.
    EXPECT_FLOAT_EQ(anim->GetState("PanelIn")->speed, 4);

    auto* lost = Spawn("Lost")->AddComponent<FadePanelControl>();
    EXPECT_TRUE(logs.Contains("Animation component does not exist!"));
    lost->FadeOutPanel();  // nothing to play, no crash
    EXPECT_FALSE(lost->isFading());
}

class BlurControllerTest : public UIFixture {
protected:
    BlurController* Make(bool withProperty) {
        engine::Image* background = Picture("Background", nullptr, {0, 0}, {100, 100});
        shared = engine::Material::Create("MenuBlur", "Blur");
        // Setting the float is what gives the material the property, and it has to be there before
        // the component is added and stepped.
        if (withProperty) shared->SetFloat("_BlurSize", 0);
        background->material = shared;
        auto* blur = background->gameObject().AddComponent<BlurController>();
        blur->blurSpeed = 2;
        Step();
        image = background;
        return blur;
    }
    std::shared_ptr<engine::Material> shared;
    engine::Image* image = nullptr;
};

TEST_F(BlurControllerTest, MovesItsOwnMaterialTowardTheSizeOnScaledTimeAndStopsExactlyThere) {
    BlurController* blur = Make(true);
    ASSERT_TRUE(blur->canBlur);
    EXPECT_NE(image->material, shared) << "its own copy";
    frameDelta = 0.1f;
    blur->BlurMaterial(1);
    StepSeconds(0.2);
    // At speed 2 and 0.1 s a frame the blur grows by 0.2 a frame. 0.6 is three frames, and the
    // tolerance admits two to four.
    EXPECT_NEAR(image->material->GetFloat("_BlurSize"), 0.6f, 0.21f);
    EXPECT_LT(image->material->GetFloat("_BlurSize"), 1);
    // Far longer than the remaining distance needs, so an overshoot past 1 would show.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(image->material->GetFloat("_BlurSize"), 1);
    EXPECT_FLOAT_EQ(shared->GetFloat("_BlurSize"), 0) << "the shared material keeps its blur";

    blur->BlurMaterial(0);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(image->material->GetFloat("_BlurSize"), 0);
}

TEST_F(BlurControllerTest, AMaterialWithoutThePropertyIsLoggedAndNeverBlurs) {
    BlurController* blur = Make(false);
    EXPECT_TRUE(logs.Contains("Material shader does not have \"_BlurSize\" property!"));
    EXPECT_FALSE(blur->canBlur);
    // With canBlur false the call has no effect. In particular it must not create the property by
    // writing to it.
    blur->BlurMaterial(3);
    Step(5);
    EXPECT_FALSE(image->material->HasProperty("_BlurSize"));

    // An object without an Image is the other setup failure, and its log names the object.
    Spawn("Bare")->AddComponent<BlurController>();
    Step();
    EXPECT_TRUE(logs.Contains("Could not find Image component attached to the Bare"));
}

}  // namespace
