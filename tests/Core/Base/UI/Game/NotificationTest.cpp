/*
 * Tests a single Notification from SetMessage to its own destruction. SetUp builds the small
 * object tree by hand and links the text and icon to the component; SetMessage then fills them and
 * creates a separate fader object, which steps fade the text in, hold it and finally remove the
 * message. The other tests check what SetMessage does at once, without any step.
 */
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Helpers/UIFade.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Vorlun::UI::Notification;

// HUD > Message (Notification) > Graphic (text) and Icon (image).
class NotificationTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudTextTypes();
        hud = Spawn("HUD");
        message = Spawn("Message", hud);
        notification = message->AddComponent<Notification>();
        engine::GameObject* graphic = Spawn("Graphic", message);
        // The text starts 40 units below its parent and slides to FadeTo, which is the parent's
        // own position.
        graphic->transform().SetLocalPosition({0, -40, 0});
        label = graphic->AddComponent<engine::Text>();
        icon = Spawn("Icon", message)->AddComponent<engine::Image>();
        notification->Graphic = graphic;
        notification->IconSprite = icon;
        notification->FadeTo = {0, 0, 0};
        // The message destroys itself, after which the raw pointers dangle; this reference can
        // still be tested.
        messageRef = message;
    }

    engine::GameObject* hud = nullptr;
    engine::GameObject* message = nullptr;
    Notification* notification = nullptr;
    engine::Text* label = nullptr;
    engine::Image* icon = nullptr;
    engine::Ref<engine::GameObject> messageRef;
};

TEST_F(NotificationTest, ShowsTheMessageWithTheIconAtFullAlphaAndGoesAway) {
    auto sprite = std::make_shared<engine::Sprite>();
    // The last argument turns the text into upper case; the test at the end passes false and gets
    // its text unchanged.
    notification->SetMessage("No inventory space!", 1, sprite, true);
    EXPECT_EQ(label->text(), "NO INVENTORY SPACE!");
    EXPECT_EQ(icon->sprite, sprite);
    EXPECT_FLOAT_EQ(label->color.a, 0) << "starts invisible";
    ASSERT_NE(Kestrane::Helpers::UIFade::FindUIFader(message), nullptr);
    // The fader is an object of its own, named after the message and looked up through it.
    EXPECT_EQ(Kestrane::Helpers::UIFade::FindUIFader(message)->gameObject().name(), "[UIFader]Message");

    Step(10);
    // Ten steps land partway through the fade, with the text between 0.2 and 0.5 while the icon is
    // already at 1.
    EXPECT_GT(label->color.a, 0.2f);
    EXPECT_LT(label->color.a, 0.5f);
    EXPECT_FLOAT_EQ(icon->color.a, 1) << "the icon does not fade";
    EXPECT_GT(label->transform().localPosition().y, -40) << "the text slides to its place";

    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(label->color.a, 1) << "faded in and holding";
    EXPECT_FLOAT_EQ(icon->color.a, 1);
    EXPECT_NEAR(label->transform().localPosition().y, 0, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return !messageRef.IsValid(); }, 120)) << "destroyed with its fader";
    // The message is gone, so its pointer must not be passed again; the lookup with null must find
    // no leftover fader.
    EXPECT_EQ(Kestrane::Helpers::UIFade::FindUIFader(nullptr), nullptr);
}

TEST_F(NotificationTest, AMessageShownUnderAHiddenHudGetsItsText) {
    // The message is then inactive through its parent, so the text has to be set within SetMessage
    // and not by a later update.
    hud->SetActive(false);  // the pause hides the HUD
    notification->SetMessage("Picked up", 1, nullptr, true);
    EXPECT_EQ(label->text(), "PICKED UP");
}

TEST_F(NotificationTest, WithoutAnIconTheImageKeepsItsSprite) {
    auto sprite = std::make_shared<engine::Sprite>();
    icon->sprite = sprite;
    notification->SetMessage("Objective Updated", 3, nullptr, false);
    EXPECT_EQ(label->text(), "Objective Updated");
    // A null sprite means no change, so the earlier sprite is kept and not cleared.
    EXPECT_EQ(icon->sprite, sprite);
    // True without a single step in this test, so the component does not wait for the next frame
    // to start.
    EXPECT_TRUE(notification->started());
}

}  // namespace
