/*
 * Builds a small interact HUD by hand and checks which lines InteractWatch reports when it is
 * polled. SetUp makes the input handler with the bundled glyph table, then the game manager with
 * its panels, and last a listener for HUD lines. The tests change texts, glyphs and visibility as
 * the game would, call Poll and compare the gathered lines. Since the watcher remembers what it
 * has reported, the order of changes and polls within a test matters.
 */
#include "App/InteractWatch.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/Assets.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The HUD's title line, two key rows and examine name, quiet as in the bundled scenes, the bundled
// glyph table on a pad, and the watcher's lines.
class InteractWatchTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
        engine::GameObject* inputObject = Spawn("InputHandler");
        // Inactive while its fields are filled in, so the handler goes live with the action asset
        // and glyph table already set; the manager below is built in the same way.
        inputObject->SetActive(false);
        auto* input = inputObject->AddComponent<Kestrane::Input::InputHandler>();
        input->inputActionAsset = "Input/InputActions";
        input->inputSprites = engine::Assets::Load<Kestrane::Input::CrossPlatformSprites>("Input/CrossPlatformSprites");
        inputObject->SetActive(true);
        engine::GameObject* managerObject = Spawn("GameManager");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<Vorlun::Systems::Vorlun_GameManager>();
        manager->gamePanels.InteractPanel = Spawn("InteractPanel");
        manager->interactUI.KeyboardButton1 = Row("KeyboardButton1");
        manager->interactUI.KeyboardButton2 = Row("KeyboardButton2");
        engine::GameObject* info = Spawn("InteractInfoText", manager->gamePanels.InteractPanel.Get());
        // Keeps the text component from reporting its own changes, so that the lines gathered here
        // come from the watcher.
        info->AddComponent<engine::Text>()->observeAs = engine::ObservationKind::None;
        manager->interactUI.InteractInfoText = info;
        manager->gamePanels.ExaminePanel = Spawn("ExaminePanel");
        auto* examineText = Spawn("ExamineText", manager->gamePanels.ExaminePanel.Get())->AddComponent<engine::Text>();
        examineText->observeAs = engine::ObservationKind::None;
        manager->userInterface.ExamineText = examineText;
        managerObject->SetActive(true);
        // Registered last, so that nothing printed while the objects are being built ends up in
        // lines.
        token = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Hud) lines.push_back(text);
        });
    }
    void TearDown() override {
        engine::RemoveObservationListener(token);
        EngineTest::TearDown();
    }
    // The order of the two children is fixed: Show reaches the glyph as child 0 and the label as
    // child 1.
    engine::GameObject* Row(const std::string& name) {
        engine::GameObject* row = Spawn(name, manager->gamePanels.InteractPanel.Get());
        Spawn("Glyph", row)->AddComponent<engine::Image>();
        Spawn("Label", row)->AddComponent<engine::Text>()->observeAs = engine::ObservationKind::None;
        return row;
    }
    // As the HUD's key row shows a word with a glyph.
    static void Show(engine::GameObject* row, const std::string& word, const std::string& glyph) {
        row->GetChild(1)->GetComponent<engine::Text>()->SetText(word);
        auto sprite = std::make_shared<engine::Sprite>();
        // The picture's name is all the sprite carries; the expected lines show Xbox_X turned into
        // Button West.
        sprite->texture = glyph;
        row->GetChild(0)->GetComponent<engine::Image>()->sprite = sprite;
        row->SetActive(true);
    }

    Vorlun::Systems::Vorlun_GameManager* manager = nullptr;
    // A new watcher for each test, as it keeps the last reported text from one Poll to the next.
    InteractWatch watch;
    std::vector<std::string> lines;
    int token = 0;
};

TEST_F(InteractWatchTest, TitleAndPromptPrintOncePerChangeAndNothingWhenHidden) {
    // Starts from a hidden HUD, so the first Poll must stay silent.
    manager->HideSprites(0);
    watch.Poll();
    EXPECT_TRUE(lines.empty());

    manager->ShowInteractInfo("Broken Cable");
    Show(manager->interactUI.KeyboardButton1.Get(), "Take", "Xbox_X");
    Show(manager->interactUI.KeyboardButton2.Get(), "Examine", "Xbox_Y");
    manager->gamePanels.InteractPanel->SetActive(true);
    watch.Poll();
    // The second Poll sees the same state and must add nothing, which is why exactly two lines are
    // expected.
    watch.Poll();
    // Title and prompt are separate lines, while both key rows share the prompt, joined by a
    // comma.
    EXPECT_EQ(lines, (std::vector<std::string>{"Title: Broken Cable", "Prompt: Take [Button West], Examine [Button North]"}))
        << "the bracket names the pad's control, not its glyph picture";

    manager->HideSprites(0);
    watch.Poll();
    EXPECT_EQ(lines.size(), 2u) << "hiding prints nothing";

    manager->gamePanels.InteractPanel->SetActive(true);
    // Only the first row is shown again, so the prompt no longer mentions Examine.
    Show(manager->interactUI.KeyboardButton1.Get(), "Use", "Xbox_X");
    watch.Poll();
    EXPECT_EQ(lines.back(), "Prompt: Use [Button West]") << "a row shows again after the target changed";

    // The word stays the same and only the glyph changes, which is enough for a new prompt line.
    Show(manager->interactUI.KeyboardButton1.Get(), "Use", "Glyph_Unknown");
    watch.Poll();
    EXPECT_EQ(lines.back(), "Prompt: Use [Glyph_Unknown]") << "a glyph no control has keeps its picture's name";
}

TEST_F(InteractWatchTest, ExamineNamePrintsOncePerShownNameAndNothingWhileHidden) {
    manager->gamePanels.ExaminePanel->SetActive(false);
    // The text is set before its panel is shown, so the name may be reported only once the panel
    // is active.
    manager->userInterface.ExamineText->SetText("Broken Cable");
    watch.Poll();
    EXPECT_TRUE(lines.empty()) << "a hidden panel's text is not seen";

    manager->gamePanels.ExaminePanel->SetActive(true);
    watch.Poll();
    watch.Poll();
    EXPECT_EQ(lines, (std::vector<std::string>{"Examine name: Broken Cable"}));

    manager->gamePanels.ExaminePanel->SetActive(false);
    // Polled while hidden, so the watcher sees the panel close before it opens with the next name.
    // The final list shows that this added no line of its own.
    watch.Poll();
    manager->userInterface.ExamineText->SetText("Crowbar");
    manager->gamePanels.ExaminePanel->SetActive(true);
    watch.Poll();
    EXPECT_EQ(lines, (std::vector<std::string>{"Examine name: Broken Cable", "Examine name: Crowbar"}));
}
