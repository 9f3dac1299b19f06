/*
 * Checks that a JumpscareTrigger starts an animation, a scream and, when effects are enabled, a
 * camera shake on the player's first entry. The fixture hangs the shaker and effects on a camera
 * under the player and hands them to the trigger, whose entries the tests then call directly. The
 * isPlayed flag links the tests: it blocks repeats, and the IsPlayed method can set or clear it.
 */
#include "Core/Base/Triggers/Jumpscare/JumpscareTrigger.h"

#include "Core/Base/Player/Camera/CameraShake/CameraShaker.h"
#include "Core/Base/Player/Camera/JumpscareEffects.h"

#include "Engine/Audio/AudioSource.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"

namespace {

using Vorlun::Player::CameraShaker;
using Vorlun::Player::JumpscareEffects;
using Vorlun::Systems::JumpscareTrigger;

class JumpscareTriggerTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        auto* camera = Spawn("Camera", player);
        shaker = camera->AddComponent<CameraShaker>();
        effects = camera->AddComponent<JumpscareEffects>();
        auto* breathObject = Spawn("Breath", player);
        breathObject->SetActive(false);
        effects->PlayerBreath = breathObject->AddComponent<engine::AudioSource>();
        breathObject->SetActive(true);
        figure = Spawn("Figure");
        animation = Animated(*figure, "Lunge", 1, true);
        scare = Volume("Scare")->AddComponent<JumpscareTrigger>();
        scare->effects = effects;
        scare->AnimationObject = animation;
        scare->JumpscareSound = Clip("Scream");
        // Lets the components run their start code before the log is cleared, so messages from
        // startup are gone when a test begins.
        Step();
        logs.Clear();  // the bare rig lacks the post-processing the effects look for at start
    }

    CameraShaker* shaker = nullptr;
    JumpscareEffects* effects = nullptr;
    engine::GameObject* figure = nullptr;
    engine::Animation* animation = nullptr;
    JumpscareTrigger* scare = nullptr;
};

TEST_F(JumpscareTriggerTest, TheFirstEntryPlaysTheClipTheSoundAndAShakeOfItsOwn) {
    scare->OnTriggerEnter(*body);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(Played("Scream"), 1);
    EXPECT_TRUE(effects->effectsEnabled());
    EXPECT_TRUE(scare->isPlayed);
    const auto shakes = shaker->ShakeInstances();
    // Asserted rather than expected, because the checks below read the first element.
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0]->Magnitude, 3);
    EXPECT_FLOAT_EQ(shakes[0]->Roughness, 3);
    // These influences belong to the trigger's shake: a small sideways offset and none along z.
    EXPECT_FLOAT_EQ(shakes[0]->PositionInfluence.x, 0.15f);
    EXPECT_FLOAT_EQ(shakes[0]->PositionInfluence.z, 0);

    // With the clip stopped, a second entry that played it again would be noticed.
    animation->Stop();
    scare->OnTriggerEnter(*body);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(Played("Scream"), 1);
    EXPECT_EQ(shaker->ShakeInstances().size(), 1u);
}

TEST_F(JumpscareTriggerTest, WithoutEffectsOnlyTheClipAndSoundPlayAndIsPlayedArmsItAgain) {
    scare->enableEffects = false;
    // Marked as played beforehand, so the next entry must do nothing and the single scream counted
    // at the end comes from the entry after the flag is cleared.
    scare->IsPlayed(true);
    scare->OnTriggerEnter(*body);
    EXPECT_FALSE(animation->isPlaying());
    scare->IsPlayed(false);
    scare->OnTriggerEnter(*body);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(Played("Scream"), 1);
    EXPECT_TRUE(shaker->ShakeInstances().empty());
    EXPECT_FALSE(effects->effectsEnabled());
}

}  // namespace
