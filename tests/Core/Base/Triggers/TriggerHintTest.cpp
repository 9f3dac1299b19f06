/*
 * Drives TriggerHint by calling its entry handler directly and reading the result from isShown,
 * the log and the shared hintText. SetUp configures one hint volume while it is inactive,
 * activates it, steps once and then empties hintText, so a later empty text means that no hint was
 * written. The tests rely on the hint being spent once shown: a second entry stays silent until
 * SetTrigger(false) or a loaded block rearms it. Tests that need a sound or a missing input
 * handler build a second volume of their own.
 */
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Core/Base/Triggers/TriggerHint.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"

using Vorlun::Systems::TriggerHint;

class TriggerHintTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        body = player->AddComponent<engine::BoxCollider>();
        auto* volume = Spawn("HintVolume");
        // Fields are set while the volume is inactive, so whatever the trigger does on activation
        // already sees the final Hint and TimeShow.
        volume->SetActive(false);
        volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
        hint = volume->AddComponent<TriggerHint>();
        hint->Hint = "Press {Use} to open";
        hint->TimeShow = 2;
        volume->SetActive(true);
        Step();
        hintText->SetText("");
    }
    // Passes the player's collider straight to the handler, so no physics overlap is needed and
    // the result can be checked without a step.
    void Enter() { hint->OnTriggerEnter(*body); }

    engine::BoxCollider* body = nullptr;
    TriggerHint* hint = nullptr;
};

TEST_F(TriggerHintTest, ShowsOnceWithTheBoundControlText) {
    Enter();
    EXPECT_TRUE(hint->isShown);
    const std::string shown = hintText->text();
    EXPECT_EQ(shown.find('{'), std::string::npos);
    // rfind with position 0 can match at index 0 alone, which makes this a prefix check.
    EXPECT_EQ(shown.rfind("Press ", 0), 0u);
    EXPECT_EQ(hint->Hint, shown);  // the replaced text is kept

    // Emptied again so that a second showing would be visible as new text.
    hintText->SetText("");
    Enter();
    EXPECT_EQ(hintText->text(), "");
}

TEST_F(TriggerHintTest, TextsWithoutAPairOfBracesStayAsWritten) {
    // No braces, an unclosed brace, and a complete pair that names no known action: the text comes
    // out unchanged in all three.
    for (const char* text : {"Plain hint", "Only {open", "{NoSuchAction} here"}) {
        SCOPED_TRACE(text);
        // Rearms the hint on each pass; otherwise the first text would spend it and the second
        // would not be written.
        hint->SetTrigger(false);
        hint->Hint = text;
        Enter();
        EXPECT_EQ(hintText->text(), text);
    }
}

TEST_F(TriggerHintTest, OnlyThePlayerTriggersIt) {
    auto* other = Spawn("Crate")->AddComponent<engine::BoxCollider>();
    hint->OnTriggerEnter(*other);
    EXPECT_FALSE(hint->isShown);
}

TEST_F(TriggerHintTest, DelayedHintRunsOnRealTimeThroughAPause) {
    hint->ShowAfter = 2;
    Enter();
    EXPECT_FALSE(hint->isShown);
    // One second at normal speed plus 1.05 s at time scale 0 makes 2.05 s, just past ShowAfter =
    // 2. A delay on scaled time would still stand at 1 s and the last checks would fail.
    StepSeconds(1);
    manager->OnPause(Pressed());  // time scale 0
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(hint->isShown);
    StepSeconds(1.05);
    EXPECT_TRUE(hint->isShown);
    EXPECT_EQ(hintText->text().rfind("Press ", 0), 0u);
}

TEST_F(TriggerHintTest, DisablingSpendsIt) {
    // Switching off and on again leaves the hint spent although nobody entered, so the entry below
    // writes nothing.
    hint->SetEnabled(false);
    hint->SetEnabled(true);
    Enter();
    EXPECT_EQ(hintText->text(), "");
}

TEST_F(TriggerHintTest, SaveBlockRoundTrip) {
    std::optional<nlohmann::ordered_json> block = hint->OnSave();
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ((*block)["enabled"], true);
    EXPECT_EQ((*block)["isShown"], false);

    hint->OnLoad(nlohmann::ordered_json{{"enabled", false}, {"isShown", true}});
    EXPECT_FALSE(hint->enabled());
    EXPECT_TRUE(hint->isShown);

    // Loading isShown as false rearms the hint, which the next entry proves by showing it.
    hint->OnLoad(nlohmann::ordered_json{{"enabled", true}, {"isShown", false}});
    EXPECT_TRUE(hint->enabled());
    Enter();
    EXPECT_TRUE(hint->isShown);
    EXPECT_NE(hintText->text(), "");

    // An array instead of an object is refused with a log entry, and isShown keeps the true value
    // from the entry above.
    hint->OnLoad(nlohmann::ordered_json::parse("[1, 2]"));
    EXPECT_TRUE(logs.Contains("[TriggerHint] The saved block of"));
    EXPECT_TRUE(hint->isShown);

    // A member of the wrong type: one error, and the trigger stays as it is.
    hint->OnLoad(nlohmann::ordered_json{{"enabled", false}, {"isShown", "no"}});
    EXPECT_EQ(logs.Count("[TriggerHint] The saved block of"), 2);
    EXPECT_TRUE(hint->isShown);
    // The block's enabled value was readable, yet it was not applied: one bad member rejects the
    // whole block. The count of 2 is the array above plus this block.
    EXPECT_TRUE(hint->enabled());
}

TEST_F(TriggerHintTest, SoundNeedsAnAudioSource) {
    auto* volume = Spawn("Sounding");
    volume->SetActive(false);
    auto* noisy = volume->AddComponent<TriggerHint>();
    noisy->HintSound = std::make_shared<engine::AudioClip>();
    volume->SetActive(true);
    Step();
    EXPECT_TRUE(logs.Contains("[TriggerHint] HintSound require an a AudioSource Component!"));
    noisy->OnTriggerEnter(*body);  // an empty hint plays only the sound, and still spends it
    EXPECT_TRUE(noisy->isShown);
}

TEST_F(TriggerHintTest, WithoutAnInputFacadeItStaysInert) {
    // The step lets the destruction finish before the late volume looks for the handler.
    engine::Destroy(&InputHandler::Instance()->gameObject());
    Step();
    auto* volume = Spawn("Late");
    // This volume is active when the component is added, so the message is logged before the next
    // step.
    auto* late = volume->AddComponent<TriggerHint>();
    late->Hint = "Never";
    EXPECT_TRUE(logs.Contains("Late: Cannot find Input handler script!"));
    Step();
    late->OnTriggerEnter(*body);
    EXPECT_FALSE(late->isShown);
}

TEST_F(TriggerHintTest, SoundPlaysTwoDimensionallyOnItsOwnSource) {
    auto* volume = Spawn("Sounding");
    volume->SetActive(false);
    auto* source = volume->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // Starts at 1 so that the 0 read after the start shows the trigger changed it.
    source->spatialBlend = 1;
    auto* noisy = volume->AddComponent<TriggerHint>();
    noisy->Hint = "Listen";
    noisy->HintSound = std::make_shared<engine::AudioClip>();
    noisy->HintSound->length = 2;
    volume->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(source->spatialBlend, 0);
    noisy->OnTriggerEnter(*body);
    EXPECT_EQ(source->clip, noisy->HintSound);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(hintText->text(), "Listen");
}
