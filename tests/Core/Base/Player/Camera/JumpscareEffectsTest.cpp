/*
 * Builds a camera rig and plays jump scares on it, checking that one call reaches the shaker, the
 * breathing source, the screen effects and a flashlight held in the hands. The rig is put together
 * while inactive and then switched on, so the components start with their references already set.
 * A scare must still do the rest of its work when the shaker or the breathing source is absent,
 * and log what it lacks. A parameterised group builds rigs with one piece left out and expects
 * exactly one error at start.
 */
#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShakePresets.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShaker.h"
#include "Core/Base/Player/Camera/JumpscareEffects.h"
#include "Core/Base/Player/PlayerLookTypes.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ChromaticAberration.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/Vignette.h"
#include "Engine/Rendering/Volume.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Vorlun::Player::CameraShaker;
using Vorlun::Player::JumpscareEffects;

// The camera rig: registry, scare effects and the shaker on the main camera; the arms camera
// carries the post-processing volume; the breathing source hangs under the player.
class JumpscareEffectsTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudManagerTypes();
        RegisterHudStandInTypes();
        RegisterPlayerLookTypes();
        BuildRig(true, true, true, true);
    }

    // Each flag leaves out one piece of the rig. Without a volume the chromatic and vignette flags
    // have no effect, as there is no profile to add them to.
    void BuildRig(bool volume, bool chromatic, bool vignette, bool breathSource) {
        auto* player = Spawn("Player");
        rig = Spawn("CameraRig", player);
        // Kept inactive until all components and fields are in place, because their creation would
        // otherwise run with ArmsCamera and PlayerBreath still unset.
        rig->SetActive(false);
        auto* scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        auto* armsObject = Spawn("ArmsCamera", rig);
        scripts->ArmsCamera = armsObject->AddComponent<engine::Camera>();
        if (volume) {
            auto profile = engine::PostProcessProfile::Create("ArmsProfile");
            if (chromatic) profile->AddSettings<engine::ChromaticAberration>();
            if (vignette) profile->AddSettings<engine::Vignette>();
            armsObject->AddComponent<engine::Volume>()->sharedProfile = profile;
        }
        Spawn("Hands", rig)->AddComponent<Vorlun::Player::ItemSwitcher>();
        shaker = Spawn("MainCamera", rig)->AddComponent<CameraShaker>();
        scare = rig->AddComponent<JumpscareEffects>();
        if (breathSource) {
            // The source hangs under the player beside the rig, not inside it, so it has to be
            // handed over through the PlayerBreath field.
            breath = Spawn("Breath", Spawn("Body", player))->AddComponent<engine::AudioSource>();
            // This is the volume found at start, to which a scare returns before the breathing
            // plays.
            breath->volume = 0.8f;
            breath->clip = Clip();
            scare->PlayerBreath = breath;
        }
        // Switching the rig on lets the creation of its components run, and the frame after it
        // completes the start that the tests rely on.
        rig->SetActive(true);
        Step();
    }

    // Makes a new clip on each call, so comparing pointers can tell the clip of a scare from the
    // one the source began with.
    std::shared_ptr<engine::AudioClip> Clip() { return engine::AudioClip::Create("Scared", 10); }

    engine::GameObject* rig = nullptr;
    CameraShaker* shaker = nullptr;
    JumpscareEffects* scare = nullptr;
    engine::AudioSource* breath = nullptr;
};

// Follows one scare through time: at 0.6 s the effects are over and the breath is still full, at
// 1.1 s the breath is fading, and at 2.1 s it has stopped.
TEST_F(JumpscareEffectsTest, ScareShakesBreathesFullThenFadesAndEndsItsEffects) {
    // A complete rig must start without errors, which also gives the cases with missing pieces
    // their baseline.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    auto shake = std::make_shared<Vorlun::Player::CameraShakeInstance>(Vorlun::Player::CameraShakePresets::Scare());
    auto clip = Clip();
    // Lowered on purpose, so that the check for 0.8 shows a real reset and not an untouched value.
    breath->volume = 0.3f;
    scare->Scare(shake, 0.5f, 0.4f, 1.0f, 0.5f, clip);
    ASSERT_EQ(shaker->ShakeInstances().size(), 1u);
    // The same object must be listed, not a copy, so the caller can go on steering the shake
    // through its pointer.
    EXPECT_EQ(shaker->ShakeInstances()[0], shake);
    EXPECT_EQ(breath->clip, clip);
    EXPECT_TRUE(breath->isPlaying());
    EXPECT_FLOAT_EQ(breath->volume, 0.8f);  // back to its volume at start
    EXPECT_TRUE(scare->effectsEnabled());

    StepSeconds(0.6);
    EXPECT_FALSE(scare->effectsEnabled());
    EXPECT_FLOAT_EQ(breath->volume, 0.8f);  // full for the whole scared breath

    StepSeconds(0.5);
    EXPECT_LT(breath->volume, 0.8f);
    EXPECT_TRUE(breath->isPlaying());
    // From 0.8 down to 0.05 at 1 per second takes 0.75 s. The fade had begun by 1.1 s, so it is
    // finished before this second is over.
    StepSeconds(1.0);  // fades at 1 per second down to 0.05
    EXPECT_FALSE(breath->isPlaying());
    EXPECT_LE(breath->volume, 0.05f);
}

// The null clip shows as well that a scare can be called without a breathing clip.
TEST_F(JumpscareEffectsTest, ScareWithEmptyHandsMakesNoFlashlightFlicker) {
    // A flashlight in the rig that is not in the hands is left alone.
    auto* light = Spawn("Flashlight", rig)->AddComponent<Vorlun::Player::FlashlightItem>();
    // Guards the premise: an index of -1 means that no item is in the hands.
    ASSERT_EQ(rig->GetComponentInChildren<Vorlun::Player::ItemSwitcher>(true)->currentItem, -1);
    scare->Scare(std::make_shared<Vorlun::Player::CameraShakeInstance>(Vorlun::Player::CameraShakePresets::Scare()), 1,
                 1, 1, 1, nullptr);
    Step();
    EXPECT_FALSE(light->scare);
}

// Builds a flashlight with a playable animation, puts it in the hands and expects the flicker to
// start within the call itself, as no frame is stepped before the checks.
TEST_F(JumpscareEffectsTest, ScareFlickersTheFlashlightInTheHands) {
    auto* switcher = rig->GetComponentInChildren<Vorlun::Player::ItemSwitcher>(true);
    engine::GameObject* item = Spawn("Flashlight", &switcher->gameObject());
    item->SetActive(false);  // its fields are set before its creation runs
    engine::GameObject* model = Spawn("Model", item);
    auto* animation = model->AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 0.5f;
    // The name has to match ScareAnim below, since the flashlight starts its animation by that
    // name.
    animation->clips = {{"Scare", clip}};
    auto* light = item->AddComponent<Vorlun::Player::FlashlightItem>();
    light->FlashlightGO = model;
    light->ScareAnim = "Scare";
    item->SetActive(true);
    // The item must be in the list before it is activated, as activation picks it by its index
    // there.
    switcher->ItemList.push_back(item);
    switcher->ActivateItem(0);
    ASSERT_EQ(switcher->currentItem, 0);
    scare->Scare(std::make_shared<Vorlun::Player::CameraShakeInstance>(Vorlun::Player::CameraShakePresets::Scare()), 1,
                 1, 1, 1, nullptr);
    EXPECT_TRUE(light->scare);
    EXPECT_TRUE(animation->IsPlaying("Scare"));
}

TEST_F(JumpscareEffectsTest, ScareWithoutAShakerStillBreathesAndLogs) {
    // The whole camera object goes, and the frame after it lets the removal take effect before the
    // scare looks for a shaker.
    engine::Destroy(&shaker->gameObject());
    Step();
    scare->Scare(std::make_shared<Vorlun::Player::CameraShakeInstance>(1, 1, 0, 1), 0, 0, 0.1f, 0.1f, nullptr);
    EXPECT_TRUE(logs.Contains("[JumpscareEffects] No CameraShaker in the scene")) << logs.Dump();
    EXPECT_TRUE(breath->isPlaying());
}

// The source is taken away only after start, so the check made at start has passed and the scare
// itself has to notice and report the gap.
TEST_F(JumpscareEffectsTest, ScareWithoutABreathSourceStillShakesAndLogs) {
    scare->PlayerBreath = nullptr;
    scare->Scare(std::make_shared<Vorlun::Player::CameraShakeInstance>(1, 1, 0, 1), 0, 0, 0.1f, 0.1f, Clip());
    EXPECT_TRUE(logs.Contains("[JumpscareEffects] No PlayerBreath source; the scare plays no breathing.")) << logs.Dump();
    EXPECT_EQ(shaker->ShakeInstances().size(), 1u);
    // The effects must run out on their own, even though no breathing plays beside them.
    StepSeconds(0.5);
    EXPECT_FALSE(scare->effectsEnabled());
}

// Which pieces the rig gets, in the order of the BuildRig parameters, and the one error expected
// for that choice.
struct SetupCase {
    const char* name;
    bool volume, chromatic, vignette, breath;
    const char* error;
};

class JumpscareEffectsSetupTest : public JumpscareEffectsTest, public ::testing::WithParamInterface<SetupCase> {
protected:
    void SetUp() override {
        // Calls the host's set-up directly and passes over the parent's, which would already have
        // built a complete rig before the test builds its own.
        testhost::EngineTest::SetUp();
        RegisterHudManagerTypes();
        RegisterHudStandInTypes();
        RegisterPlayerLookTypes();
    }
};

TEST_P(JumpscareEffectsSetupTest, MissingPiecesAreLoggedAtStart) {
    const SetupCase& c = GetParam();
    // The total of one error matters as much as the text: a missing volume must not also bring
    // complaints about the two effects it would have held.
    BuildRig(c.volume, c.chromatic, c.vignette, c.breath);
    EXPECT_EQ(logs.Count(c.error), 1) << logs.Dump();
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Rig, JumpscareEffectsSetupTest,
    ::testing::Values(
        SetupCase{"no volume", false, false, false, true,
                  "[PostProcessing] There is no PostProcessVolume script added to a ArmsCamera!"},
        SetupCase{"no chromatic aberration", true, false, true, true,
                  "[PostProcessing] Please add Chromatic Aberration Effect to a ArmsCamera profile in order to use "
                  "Jumpscare Effects!"},
        SetupCase{"no vignette", true, true, false, true,
                  "[PostProcessing] Please add Vignette Effect to a ArmsCamera profile in order to use Jumpscare Effects!"},
        SetupCase{"no breath source", true, true, true, false, "[JumpscareEffects] No PlayerBreath source set on CameraRig"}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
