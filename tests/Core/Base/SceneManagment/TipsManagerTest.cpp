/*
 * Checks what TipsManager writes to its text component and when. The fixture extends the input
 * handler's because tips may name an action in braces, which becomes a control once the input
 * facade is ready. MakeTips wires a manager to a fresh text, and a test then either calls
 * ChangeTip directly, to look at choice and formatting, or steps frames and lets the manager's own
 * routine fade and swap the tips. The routine test depends on order: nothing may appear until
 * ReadyFacade has run.
 */
#include "Core/Base/SceneManagment/TipsManager.h"

#include "Core/Base/SceneManagment/SceneManagmentTypes.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Engine/UI/Text.h"

#include <string>
#include <vector>

namespace {

using Vorlun::Systems::TipsManager;

class TipsManagerTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        RegisterSceneManagmentTypes();
    }
    // Repoints the shared `text` at the newest manager's component, so a test that builds two
    // managers has to finish checking the first before it makes the second.
    TipsManager* MakeTips(std::vector<std::string> messages, std::string prefix = {}, bool fade = false) {
        engine::GameObject* object = Spawn("Tips");
        // Kept inactive until the tips, text and timings are filled in, so the manager does not
        // start with empty fields.
        object->SetActive(false);
        text = Spawn("TipsText", object)->AddComponent<engine::Text>();
        auto* tips = object->AddComponent<TipsManager>();
        for (std::string& m : messages) tips->Tips.push_back({std::move(m), ""});
        tips->TipsText = text;
        tips->TipPrefix = std::move(prefix);
        tips->TipTime = 2;
        tips->TipChangeFade = fade;
        tips->TipFadeInSpeed = 2;
        tips->TipFadeOutSpeed = 2;
        object->SetActive(true);
        return tips;
    }
    engine::Text* text = nullptr;
};

TEST_F(TipsManagerTest, TwoTipsAlternateStrictlyAndASingleTipRepeats) {
    TipsManager* two = MakeTips({"First", "Second"});
    std::string previous;
    for (int i = 0; i < 8; ++i) {
        two->ChangeTip();
        // The first pass compares with an empty string and so proves just that a tip was written;
        // from the second on, two tips that must differ from the last one can only alternate.
        EXPECT_NE(text->text(), previous) << "change " << i;
        previous = text->text();
    }
    TipsManager* one = MakeTips({"Only"});
    for (int i = 0; i < 3; ++i) {
        one->ChangeTip();
        EXPECT_EQ(text->text(), "Only");
    }
}

TEST_F(TipsManagerTest, AnActionInBracesShowsItsControlInSquareBracketsOnceInputIsReady) {
    TipsManager* tips = MakeTips({"Press {Use} to pick items up."});
    tips->ChangeTip();
    EXPECT_EQ(text->text(), "Press {Use} to pick items up.");  // no facade yet: unchanged
    ReadyFacade();
    auto use = InputHandler::CompositeOf("Use", "Default");
    ASSERT_TRUE(use.has_value());
    // Without this guard an empty display string would let "Press []" pass below.
    ASSERT_FALSE(use->displayString.empty());
    tips->ChangeTip();
    EXPECT_EQ(text->text(), "Press [" + use->displayString + "] to pick items up.");
}

TEST_F(TipsManagerTest, APrefixStandsBeforeTheTipWithAColonAndASpace) {
    TipsManager* tips = MakeTips({"Stay quiet near zombies."}, "Tip");
    tips->ChangeTip();
    EXPECT_EQ(text->text(), "Tip: Stay quiet near zombies.");
}

TEST_F(TipsManagerTest, TheRoutineWaitsForInputThenFadesEachTipInHoldsItAndFadesItOut) {
    MakeTips({"First", "Second"}, "", true);
    Step(10);
    EXPECT_EQ(text->text(), "");  // no input layer yet
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    ReadyFacade();
    RunUntil([&] { return !text->text().empty(); }, 5, "first tip");
    const std::string first = text->text();
    RunUntil([&] { return text->color.a >= 1.0f; }, 40, "faded in");
    // 1.9 s stays just under the 2 s TipTime, so the fade-out must not have begun.
    StepSeconds(1.9);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);  // fully shown for the tip time
    EXPECT_EQ(text->text(), first);
    RunUntil([&] { return text->text() != first; }, 120, "next tip");
    EXPECT_LT(text->color.a, 0.1f);  // the next tip starts from clear

    text->gameObject().SetActive(false);  // hidden by the loader: the routine ends
    // A running routine would need about 3 s per tip (half a second in, 2 s held, half a second
    // out), so ten seconds leave room for several changes.
    StepSeconds(10);
    const std::string shown = text->text();
    text->gameObject().SetActive(true);
    StepSeconds(10);
    EXPECT_EQ(text->text(), shown);  // nothing starts it again
}

}  // namespace
