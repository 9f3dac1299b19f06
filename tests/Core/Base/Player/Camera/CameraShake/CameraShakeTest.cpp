/*
 * Drives camera shakes at two levels, as single instances stepped by hand and as instances listed
 * by a shaker on a camera object that sits under a player. Instances stepped by hand fade in their
 * nominal time, while those run by the shaker fade in half of it, so the frame counts differ
 * between the two groups. The zero-time cases check that fades of no length, also with time
 * stopped, end at once and leave finite transforms. The remaining tests cover what surrounds a
 * shake: the head-bob being switched off and on, lookup of shakers by object name, and a vector
 * helper.
 */
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShakePresets.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShaker.h"
#include "Core/Base/Player/Camera/CameraShake/CameraUtilities.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/PlayerLookTypes.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/Time.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Vorlun::Player::CameraShakeInstance;
using Vorlun::Player::CameraShaker;
using Vorlun::Player::CameraShakePresets;
using State = Vorlun::Player::CameraShakeState;

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A shaker on the camera object under a player with its controller; one frame has run, so the
// frame delta is the host's 1/60 s also for instances stepped by hand.
class CameraShakeTest : public testhost::EngineTest {
protected:
    // The shaker goes on a child of the player that holds the controller, because the head-bob
    // test reads the controller's shakeCamera flag after the shaker has changed it.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudStandInTypes();
        RegisterPlayerLookTypes();
        player = Spawn("Player");
        controller = player->AddComponent<Vorlun::Player::PlayerController>();
        camera = Spawn("PlayerCamera", player);
        shaker = camera->AddComponent<CameraShaker>();
        Step();
    }

    // Frames of 1/60 s that one instance takes, stepped once a frame, until `done` holds.
    static int FramesUntil(CameraShakeInstance& shake, bool (*done)(const CameraShakeInstance&)) {
        int frames = 0;
        // The cap, about 1667 s of frames, turns a shake that never reaches the state into a
        // failed duration check instead of an endless loop.
        while (!done(shake) && frames < 100000) {
            shake.UpdateShake();
            ++frames;
        }
        return frames;
    }

    engine::GameObject* player = nullptr;
    Vorlun::Player::PlayerController* controller = nullptr;
    engine::GameObject* camera = nullptr;
    CameraShaker* shaker = nullptr;
};

// One preset with the values it must carry. The make pointer returns a fresh instance by value, so
// stepping it in one case leaves the others untouched. Both fade times are in seconds.
struct PresetCase {
    const char* name;
    CameraShakeInstance (*make)();
    float magnitude, roughness, fadeIn, fadeOut;
    engine::Vector3 position, rotation;
};

class CameraShakePresetTest : public CameraShakeTest, public ::testing::WithParamInterface<PresetCase> {};

// The instance is never given to a shaker, so the nominal fade times hold. For Scare the rise of
// 0.1 s takes about 6 frames and the fall of 2 s about 120.
TEST_P(CameraShakePresetTest, HasItsValuesAndFades) {
    const PresetCase& c = GetParam();
    CameraShakeInstance shake = c.make();
    EXPECT_FLOAT_EQ(shake.Magnitude, c.magnitude);
    EXPECT_FLOAT_EQ(shake.Roughness, c.roughness);
    EXPECT_EQ(shake.PositionInfluence, c.position);
    EXPECT_EQ(shake.RotationInfluence, c.rotation);
    EXPECT_TRUE(shake.DeleteOnInactive);

    const float dt = engine::Time::deltaTime();
    ASSERT_FLOAT_EQ(dt, 1.0f / 60.0f);
    // A preset without a fade-in, such as Explosion, has no rising stage to count: it must be at
    // full strength as soon as it is made.
    if (c.fadeIn > 0) {
        EXPECT_EQ(shake.CurrentState(), State::FadingIn);
        EXPECT_FLOAT_EQ(shake.NormalizedFadeTime(), 0);
        const int rise = FramesUntil(shake, [](const CameraShakeInstance& s) { return !s.IsFadingIn(); });
        // One and a half frames, 0.025 s, leave room for the fade to end a frame early or late
        // through rounding.
        EXPECT_NEAR(rise * dt, c.fadeIn, 1.5f * dt);
    } else {
        EXPECT_FLOAT_EQ(shake.NormalizedFadeTime(), 1);
    }
    // No sustained stage lies between: the frame that ends the rise already leaves the shake
    // fading out, so the count for the fall starts here.
    EXPECT_EQ(shake.CurrentState(), State::FadingOut);
    const int fall = FramesUntil(shake, [](const CameraShakeInstance& s) { return !s.IsShaking(); });
    EXPECT_NEAR(fall * dt, c.fadeOut, 1.5f * dt);
    EXPECT_EQ(shake.CurrentState(), State::Inactive);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CameraShakePresetTest,
    ::testing::Values(
        PresetCase{"Scare", CameraShakePresets::Scare, 3, 3, 0.1f, 2, {0.15f, 0.15f, 0}, {1, 1, 1}},
        PresetCase{"Bump", CameraShakePresets::Bump, 2.5f, 4, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1, 1, 1}},
        PresetCase{"Explosion", CameraShakePresets::Explosion, 5, 10, 0, 1.5f, {0.25f, 0.25f, 0.25f}, {4, 1, 1}},
        PresetCase{"Earthquake", CameraShakePresets::Earthquake, 0.6f, 3.5f, 2, 10, {0.25f, 0.25f, 0.25f}, {1, 1, 4}},
        PresetCase{"BadTrip", CameraShakePresets::BadTrip, 10, 0.15f, 5, 10, {0, 0, 0.15f}, {2, 1, 4}},
        PresetCase{"HandheldCamera", CameraShakePresets::HandheldCamera, 1, 0.25f, 5, 10, {0, 0, 0}, {1, 0.5f, 0.5f}},
        PresetCase{"Vibration", CameraShakePresets::Vibration, 0.4f, 20, 2, 2, {0, 0.15f, 0}, {1.25f, 0, 4}},
        PresetCase{"RoughDriving", CameraShakePresets::RoughDriving, 1, 2, 1, 1, {0, 0, 0}, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// The nominal fade of 1 s lasts 0.5 s under the shaker, which is 30 frames. The checks stand on
// both sides of that, at frame 28 and at frame 33.
TEST_F(CameraShakeTest, ShakeOnceWithoutFadeInStartsFullAndFadesOutInHalfItsTime) {
    auto shake = shaker->ShakeOnce(2, 5, 0, 1);
    EXPECT_FLOAT_EQ(shake->NormalizedFadeTime(), 1);
    // No influences were passed, so the shake must take the shaker's own maximum values.
    EXPECT_EQ(shake->PositionInfluence, shaker->MaxPositionShake);
    EXPECT_EQ(shake->RotationInfluence, shaker->MaxRotationShake);
    Step(28);  // 0.47 s
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_NE(camera->transform().localPosition(), engine::Vector3());
    Step(5);   // 0.55 s: faded at twice the nominal speed, then dropped
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_FALSE(shaker->IsShaking());
    // The shake deletes itself when inactive, so the list is empty and the camera is back at
    // exactly zero, not merely close to it.
    EXPECT_TRUE(shaker->ShakeInstances().empty());
    EXPECT_EQ(camera->transform().localPosition(), engine::Vector3());
}

// A started shake has no end of its own. It holds its strength through 600 frames, 10 s, until a
// fade-out is asked for.
TEST_F(CameraShakeTest, StartShakeLastsUntilFadedOut) {
    // Position is influenced on x alone and rotation on z alone, which is what lets the y and z
    // positions be checked for zero below.
    auto shake = shaker->StartShake(1, 1, 0, {1, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(shake->NormalizedFadeTime(), 1);
    EXPECT_EQ(shake->CurrentState(), State::Sustained);
    Step(600);
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_EQ(shake->CurrentState(), State::Sustained);
    // Only the influenced axes move.
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().z, 0);

    shake->StartFadeOut(0.5f);
    EXPECT_EQ(shake->CurrentState(), State::FadingOut);
    // A nominal 0.5 s at double speed is 0.25 s, or 15 frames, so 18 frames leave three to spare.
    Step(18);  // 0.3 s
    EXPECT_FALSE(shaker->IsShaking());

    auto rising = shaker->StartShake(1, 1, 1);
    EXPECT_EQ(rising->CurrentState(), State::FadingIn);
    Step(32);  // twice the nominal speed: full after 0.5 s
    EXPECT_EQ(rising->CurrentState(), State::Sustained);
}

// Fade times in seconds with the time scale they run under. A scale of 0 is a paused game, where
// the frame delta is zero as well.
struct ZeroCase {
    const char* name;
    float fadeIn, fadeOut;
    float timeScale;
    bool sustainedThenCut;  // a StartShake faded out with 0
};

class CameraShakeZeroTimeTest : public CameraShakeTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(CameraShakeZeroTimeTest, ZeroFadesFinishAtOnceAndNothingNonFiniteReachesTheTransform) {
    const ZeroCase& c = GetParam();
    // With both the scale and a fade time at 0, a plain division of delta by duration would be
    // 0/0, which is not a number and would spread into the transform.
    engine::Time::SetTimeScale(c.timeScale);
    std::shared_ptr<CameraShakeInstance> shake;
    if (c.sustainedThenCut) {
        shake = shaker->StartShake(3, 3, c.fadeIn);
        // With time stopped a rise of 2 s cannot have finished in these frames, so that case cuts
        // a shake which is still on its way up.
        Step(2);
        shake->StartFadeOut(c.fadeOut);
    } else {
        shake = shaker->ShakeOnce(3, 3, c.fadeIn, c.fadeOut);
    }
    Step();
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_FLOAT_EQ(shake->NormalizedFadeTime(), 0);
    EXPECT_TRUE(Finite(camera->transform().localPosition()));
    EXPECT_TRUE(Finite(camera->transform().localEulerAngles()));
    // The shaker gets one more frame in which the shake is already inactive, so that it can drop
    // it and put the camera back.
    Step();
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(camera->transform().localPosition(), engine::Vector3());
}

INSTANTIATE_TEST_SUITE_P(
    Fades, CameraShakeZeroTimeTest,
    ::testing::Values(ZeroCase{"once 0 0", 0, 0, 1, false}, ZeroCase{"once 0 0 paused", 0, 0, 0, false},
                      ZeroCase{"started then cut", 0, 0, 1, true}, ZeroCase{"started then cut paused", 0, 0, 0, true},
                      ZeroCase{"rising then cut paused", 2, 0, 0, true}),
    [](const ::testing::TestParamInfo<ZeroCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// Being listed is what counts, not being in motion: a shake that has faded out but is kept still
// holds the head-bob off.
TEST_F(CameraShakeTest, HeadBobStopsWhileAnyShakeIsListedAndComesBackAfter) {
    // The shaker finds the head-bob when it is created.
    auto* bob = camera->AddComponent<engine::Animation>();
    // The old shaker has to be gone before the new one is added, since a second shaker under the
    // same object name is refused.
    engine::Destroy(shaker);
    Step();
    shaker = camera->AddComponent<CameraShaker>();
    // An offset other than zero shows that the camera returns to this offset and not to the
    // origin.
    shaker->ResetPositionOffset = {0, 0.5f, 0};
    Step();

    auto kept = shaker->ShakeOnce(1, 1, 0, 0.2f);
    // The fade is over after 0.1 s, 6 frames, but with this flag off the shaker keeps the finished
    // shake in its list.
    kept->DeleteOnInactive = false;
    Step(30);
    EXPECT_FALSE(kept->IsShaking());
    ASSERT_EQ(shaker->ShakeInstances().size(), 1u);
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_TRUE(controller->shakeCamera);
    EXPECT_FALSE(bob->enabled());

    // The flag is read again on later frames, so setting it on a shake that is already inactive
    // removes it at the next one.
    kept->DeleteOnInactive = true;
    Step();
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_FALSE(controller->shakeCamera);
    EXPECT_TRUE(bob->enabled());
    EXPECT_EQ(camera->transform().localPosition(), engine::Vector3(0, 0.5f, 0));
}

TEST_F(CameraShakeTest, ShakersAreFoundByObjectNameAndAMissingNameIsLogged) {
    EXPECT_EQ(CameraShaker::GetInstance("PlayerCamera"), shaker);
    EXPECT_EQ(CameraShaker::Instance.Get(), shaker);

    EXPECT_EQ(CameraShaker::GetInstance("Nowhere"), nullptr);
    EXPECT_EQ(logs.Count("CameraShake Nowhere not found!"), 1);

    // The newcomer has the same object name and is turned away with a message, leaving the first
    // shaker registered.
    auto* twin = Spawn("PlayerCamera")->AddComponent<CameraShaker>();
    EXPECT_TRUE(logs.Contains("A CameraShaker named PlayerCamera already exists")) << logs.Dump();
    EXPECT_EQ(CameraShaker::GetInstance("PlayerCamera"), shaker);
    engine::Destroy(&twin->gameObject());
    Step();
    EXPECT_EQ(CameraShaker::GetInstance("PlayerCamera"), shaker);  // the refused twin took nothing with it

    engine::Destroy(camera);
    Step();
    // Clears the messages so that the count below belongs to this lookup alone.
    logs.Clear();
    EXPECT_EQ(CameraShaker::GetInstance("PlayerCamera"), nullptr);
    EXPECT_EQ(logs.Count("CameraShake PlayerCamera not found!"), 1);
}

// Traced by component: 1 * 4 = 4, -2 * 0.5 = -1 and 3 * -1 = -3.
TEST_F(CameraShakeTest, MultiplyVectorsIsComponentWise) {
    EXPECT_EQ(Vorlun::Tools::CameraUtilities::MultiplyVectors({1, -2, 3}, {4, 0.5f, -1}), engine::Vector3(4, -1, -3));
}

}  // namespace
