/*
 * Checks which colors a tab button gives its image and label as the pointer enters, presses,
 * clicks and leaves, and how a click holds the tab until it is released. The fixture gives the
 * states different colors, so a comparison tells which state was applied last. A second test
 * raises the menu's static rebind events and expects the button to be locked between them.
 */
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/UITabButton.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

namespace {

const engine::Color Normal{0.1f, 0.1f, 0.1f, 1};
const engine::Color Hover{0.2f, 0.2f, 0.2f, 1};
const engine::Color Pressed{0.3f, 0.3f, 0.3f, 1};
const engine::Color Hold{0.4f, 0.4f, 0.4f, 1};
const engine::Color TextNormal{0.5f, 0.5f, 0.5f, 1};
const engine::Color TextHover{0.6f, 0.6f, 0.6f, 1};
const engine::Color TextHold{0.8f, 0.8f, 0.8f, 1};

class UITabButtonTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = Spawn("GameTab");
        // Kept inactive until the image, the label child and the colors are in place, so
        // activation finds them all. The label is never assigned; the tab has to find it itself.
        object->SetActive(false);
        tab = object->AddComponent<UITabButton>();
        image = object->AddComponent<engine::Image>();
        label = Spawn("Label", object)->AddComponent<engine::Text>();
        tab->ButtonImage = image;
        tab->useTextColor = true;
        tab->NormalColor = Normal;
        tab->HoverColor = Hover;
        tab->PressedColor = Pressed;
        tab->HoldColor = Hold;
        tab->TextNormalColor = TextNormal;
        tab->TextHoverColor = TextHover;
        // Pressed text shares the hover color, so the label alone cannot tell these two states
        // apart.
        tab->TextPressedColor = TextHover;
        tab->TextHoldColor = TextHold;
        tab->OnClick.AddListener([this] {
            ++clicks;
            // Records the label's color at the moment of the click, which lets a test check the
            // order of steps inside the click.
            textAtClick = label->color;
        });
        object->SetActive(true);
    }
    UITabButton* tab = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
    engine::PointerEventData pointer;
    int clicks = 0;
    engine::Color textAtClick;
};

TEST_F(UITabButtonTest, AHeldTabIgnoresHoverExitAndPressUntilReleased) {
    EXPECT_EQ(tab->ButtonText.Get(), label);  // the first child's text
    EXPECT_EQ(label->color, TextNormal);
    tab->OnPointerEnter(pointer);
    EXPECT_EQ(image->color, Hover);
    EXPECT_EQ(label->color, TextHover);

    tab->OnPointerClick(pointer);
    EXPECT_TRUE(tab->holdColor);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(textAtClick, TextHover);  // the click is raised between the image and the text
    EXPECT_EQ(image->color, Hold);
    EXPECT_EQ(label->color, TextHold);
    // Each of these three would recolor a tab that is not held.
    tab->OnPointerExit(pointer);
    tab->OnPointerEnter(pointer);
    tab->OnPointerDown(pointer);
    EXPECT_EQ(image->color, Hold);
    EXPECT_EQ(label->color, TextHold);

    tab->Unhold();
    EXPECT_FALSE(tab->holdColor);
    EXPECT_EQ(image->color, Normal);
    // The press colors the image again, which shows that releasing the tab also ended the ignoring
    // of pointer events.
    tab->OnPointerDown(pointer);
    EXPECT_EQ(image->color, Pressed);
    tab->Select();
    EXPECT_EQ(image->color, Hold);
}

TEST_F(UITabButtonTest, ARebindPromptLocksTheTabUntilItEnds) {
    // Raised on the static event, so it reaches the tab without the test connecting the two.
    MenuController::OnBeforeRebind.Invoke();
    EXPECT_FALSE(tab->interactable);
    tab->OnPointerClick(pointer);
    tab->Select();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(tab->holdColor);
    // Still white, not the normal color: neither activation nor the two refused calls have touched
    // the image.
    EXPECT_EQ(image->color, engine::Color::White());

    MenuController::OnAfterRebind.Invoke();
    EXPECT_TRUE(tab->interactable);
    tab->OnPointerClick(pointer);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
