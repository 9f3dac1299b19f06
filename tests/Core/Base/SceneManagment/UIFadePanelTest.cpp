/*
 * Drives a UIFadePanel through fading in, fading back and clearing at scene start, watching its
 * image's alpha, touch blocking and active state. MakePanel puts the panel and its image on one
 * object; the tests then call the fade methods and run frames until IsFadedIn, IsFadedOut or the
 * hidden state is reported. The image's alpha at creation matters, since a signalled fade returns
 * to it and not to zero.
 */
#include "Core/Base/SceneManagment/UIFadePanel.h"

#include "Engine/UI/Image.h"
#include "tests/Host/TestHost.h"

#include "Engine/Core/Time.h"

namespace {

class UIFadePanelTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
    }
    // A panel on its own image, created inactive so the editor fields are set before creation.
    UIFadePanel* MakePanel(float startAlpha, bool startFadeOut = false) {
        engine::GameObject* object = Spawn("FadePanel");
        object->SetActive(false);
        image = object->AddComponent<engine::Image>();
        // Set before the object is activated, so the panel can take this alpha as its start value.
        image->SetAlpha(startAlpha);
        auto* panel = object->AddComponent<UIFadePanel>();
        panel->FadeImage = image;
        panel->FadeInSpeed = 2;   // half a second to opaque
        panel->FadeOutSpeed = 4;
        panel->startFadeOut = startFadeOut;
        object->SetActive(true);
        return panel;
    }
    engine::Image* image = nullptr;
};

TEST_F(UIFadePanelTest, FadeInBlocksTouchesReachesOpaqueOnRealTimeAndStays) {
    UIFadePanel* panel = MakePanel(0);
    EXPECT_FALSE(image->raycastTarget);  // a clear panel never catches touches
    engine::Time::SetTimeScale(0);       // a paused game still fades
    panel->FadeIn(false);
    EXPECT_TRUE(image->raycastTarget);
    RunUntil([&] { return panel->IsFadedIn(); }, 40, "faded in");
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // FadeIn(false) asks for no return, so the alpha must still be 1 a second after arriving.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FALSE(panel->IsFadedOut());
}

TEST_F(UIFadePanelTest, SignalledFadeInReturnsToItsStartAlphaOnlyWhenToldTo) {
    UIFadePanel* panel = MakePanel(0.25f);
    panel->FadeIn(true);
    RunUntil([&] { return panel->IsFadedIn(); }, 40, "faded in");
    StepSeconds(1);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);  // waits for the signal
    panel->FadeOutManually();
    // Touches are let through as soon as the fade-out is requested, before any frame has lowered
    // the alpha.
    EXPECT_FALSE(image->raycastTarget);
    RunUntil([&] { return panel->IsFadedOut(); }, 40, "faded back");
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
}

TEST_F(UIFadePanelTest, FadeOutAtSceneStartClearsAndHidesTheImageAndTheNextFadeShowsIt) {
    UIFadePanel* panel = MakePanel(1, true);
    Step();
    RunUntil([&] { return !image->gameObject().activeSelf(); }, 60, "hidden");
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(image->raycastTarget);
    // Panel and image share the object that was just hidden, so FadeIn is called on an inactive
    // object and must have activated it by the time it returns.
    panel->FadeIn(false);
    EXPECT_TRUE(image->gameObject().activeSelf());
    RunUntil([&] { return panel->IsFadedIn(); }, 40, "faded in again");
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

}  // namespace
