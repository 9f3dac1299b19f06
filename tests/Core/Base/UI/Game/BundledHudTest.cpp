/*
 * Checks the HUD of the real ship scene through the lines it reports and the colors of its
 * widgets. An observation listener appends text to lines as "kind: text", and the tests count
 * exact matches or search for fragments. SetUp has a fixed order: listen, load the scene, spend
 * its own hints, wait for the input handler, then clear lines so that loading leaves no trace.
 * OnPause acts as a toggle, so a test calls it twice to hide and reveal the HUD.
 */
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Triggers/TriggerHint.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Input/InputActionContext.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kestrane::Input::InputHandler;
using Vorlun::Systems::Vorlun_GameManager;

// The ship scene as it ships, with the HUD lines a player would read collected. Its own hint
// trigger is spent first, so that only the test's hints show.
class BundledHudTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The callback captures this fixture, so TearDown has to remove it before the object goes
        // away.
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        engine::Runtime& rt = engine::Runtime::Get();
        engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
        ASSERT_TRUE(rt.LoadSceneNow("ShipStartScene"));
        for (auto* hint : rt.FindObjectsOfType<Vorlun::Systems::TriggerHint>(true)) hint->SetTrigger(true);
        // The input handler finishes reading after the scene has loaded, so the tests must not
        // start before isReaded is set.
        RunUntil([] { return InputHandler::HasReference() && InputHandler::Reference->isReaded; }, 30, "input ready");
        manager = Vorlun_GameManager::Instance();
        lines.clear();
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer_);
        EngineTest::TearDown();
    }
    // Compares whole lines, including the kind prefix, so a line with different wording or case is
    // not counted.
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    // A context holding the value 1 stands for a pressed button; OnPause is called with it
    // directly, without a device event.
    static engine::InputActionContext Pressed() {
        engine::InputActionContext context;
        context.value = engine::InputValue::Scalar(1);
        return context;
    }

    Vorlun_GameManager* manager = nullptr;
    std::vector<std::string> lines;

private:
    int observer_ = 0;
};

TEST_F(BundledHudTest, TheHintsKeyRowsFadeWithTheHintPanel) {
    ASSERT_NE(manager, nullptr);
    const std::vector<Vorlun::Systems::InteractiveItem::MessageTip> tips = {{"Use", "Open", "", false}};
    manager->ShowHintPopup("Open the hatch", 1, &tips);
    // Early enough that the hint is still fading in, so equal alphas mean more than two finished
    // fades at 1.
    Step(10);
    ASSERT_EQ(manager->HintTipsList.size(), 1u);
    engine::GameObject* row = manager->HintTipsList[0].Get();
    // A tip row holds its key image as child 0 and its label as child 1; a changed row layout
    // breaks these lookups.
    auto* glyph = row->GetChild(0)->GetComponent<engine::Image>();
    auto* label = row->GetChild(1)->GetComponent<engine::Text>();
    const float hintAlpha = manager->userInterface.HintText->color.a;
    EXPECT_LT(hintAlpha, 0.5f) << "still fading in";
    // The row takes over the alpha of the hint text, so both stay in step during the fade.
    EXPECT_FLOAT_EQ(label->color.a, hintAlpha);
    EXPECT_FLOAT_EQ(glyph->color.a, hintAlpha);

    RunUntil([&] { return !manager->gamePanels.HintMessagePanel->activeSelf(); }, 60 * 5, "hint gone");
    // Checks the hierarchy and not the panel's own flag, because a hidden parent also hides the
    // tips.
    EXPECT_FALSE(manager->gamePanels.HintTipsPanel->activeInHierarchy());
}

TEST_F(BundledHudTest, EachHudLineIsPrintedOnceWhenItShows) {
    manager->OnPause(Pressed());  // the HUD is hidden under the pause panel
    manager->ShowQuickMessage("Picked up", "");
    manager->ShowHintPopup("Press to open", 3);
    Step(5);
    // Both messages were requested during the pause, but neither may be reported while the player
    // cannot see it.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("PICKED UP"), std::string::npos) << line;
        EXPECT_EQ(line.find("Press to open"), std::string::npos) << line;
    }
    manager->OnPause(Pressed());
    Step(5);
    // The line is held until the HUD returns and then reported once. Quick messages are reported
    // in upper case, while the hint keeps its spelling.
    EXPECT_EQ(Count("hud: QuickMessage: PICKED UP"), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(Count("popup: Hint: Press to open"), 1) << ::testing::PrintToString(lines);

    manager->ShowQuickMessage("Door locked", "");
    Step();
    EXPECT_EQ(Count("hud: QuickMessage: DOOR LOCKED"), 1) << "a visible message prints at once";
}

}  // namespace
