/*
 * Checks two small camera motions, the sway of the arms against the look movement and the switch
 * between two breathing clips. For the sway, a look delta goes in through the stick, MouseLook and
 * DelayEffect sit together on the arms object, and the tests read the arms' local position after
 * enough frames to settle. For the breathing, a virtual mouse button decides which of two looping
 * clips must be playing. Each half also removes what its component depends on and expects one
 * message over several frames, not one per frame.
 */
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Camera/BreathAnim.h"
#include "Core/Base/Player/Camera/DelayEffect.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/PlayerLookTypes.h"
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Platform/Cursor.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Lock = engine::Cursor::LockMode;

// The arms on the look object, which rests at (0.1, -0.2, 0.3); the pitch is opened wide so that
// a large delta keeps its value.
class DelayEffectTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudManagerTypes();
        RegisterHudStandInTypes();
        RegisterPlayerLookTypes();
        stick = Spawn("LookStick")->AddComponent<Root::Input::LookJoystickController>();
        Spawn("Rig")->AddComponent<Vorlun::Systems::ScriptManager>();
        auto* player = Spawn("Player");
        player->SetTag("Player");
        arms = Spawn("Arms", player);
        // The rest position is in place before DelayEffect is added and before the first frame, so
        // every later offset is measured from it.
        arms->transform().SetLocalPosition(rest);
        look = arms->AddComponent<Vorlun::Player::MouseLook>();
        sway = arms->AddComponent<Vorlun::Player::DelayEffect>();
        // The sway needs a locked cursor, so the lock is set here for all tests and lifted only
        // where a free cursor is the subject.
        engine::Cursor::Instance().SetLockState(Lock::Locked);
        Step();
    }

    const engine::Vector3 rest{0.1f, -0.2f, 0.3f};
    Root::Input::LookJoystickController* stick = nullptr;
    engine::GameObject* arms = nullptr;
    Vorlun::Player::MouseLook* look = nullptr;
    Vorlun::Player::DelayEffect* sway = nullptr;
};

// A look delta and the offset from rest at which the arms must settle. The offset has the opposite
// sign to the delta on both axes.
struct SwayCase {
    const char* name;
    engine::Vector2 delta;
    engine::Vector2 offset;
};

class DelayEffectSwayTest : public DelayEffectTest, public ::testing::WithParamInterface<SwayCase> {};

// The expected offset is -0.02 per degree, held within 0.03 either way. A delta of 1 gives -0.02,
// while 10 would give -0.2 and is capped at -0.03.
TEST_P(DelayEffectSwayTest, ArmsSettleAgainstTheLookDeltaWithinTheCap) {
    const SwayCase& c = GetParam();
    // One call is enough for the whole run: the delta stays in effect, and the arms are still held
    // off their rest position after 60 frames.
    stick->MovePointer(c.delta);
    Step(60);
    const engine::Vector3 p = arms->transform().localPosition();
    EXPECT_NEAR(p.x, rest.x + c.offset.x, 1e-4f);
    EXPECT_NEAR(p.y, rest.y + c.offset.y, 1e-4f);
    // Depth takes no part in the sway, hence the much tighter tolerance than on x and y.
    EXPECT_NEAR(p.z, rest.z, 1e-6f);
}

// The third case shows that the cap works on each axis by itself: x is held at 0.03 while y, at
// 0.5 degrees, keeps its uncapped -0.01.
INSTANTIATE_TEST_SUITE_P(
    Deltas, DelayEffectSwayTest,
    ::testing::Values(SwayCase{"10 degrees capped at -0.03", {10, 0}, {-0.03f, 0}},
                      SwayCase{"1 degree gives -0.02", {1, -1}, {-0.02f, 0.02f}},
                      SwayCase{"-10 degrees capped at 0.03", {-10, 0.5f}, {0.03f, -0.01f}},
                      SwayCase{"still", {0, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<SwayCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// The same delta is pending in all three phases, so the last one proves that the cursor and the
// switch held the arms still, not a lack of input.
TEST_F(DelayEffectTest, FreeCursorOrSwitchedOffArmsDoNotSway) {
    engine::Cursor::Instance().SetLockState(Lock::None);
    stick->MovePointer({10, 10});
    Step(30);
    // Compared exactly, as the arms must not have moved at all.
    EXPECT_EQ(arms->transform().localPosition(), rest);

    engine::Cursor::Instance().SetLockState(Lock::Locked);
    sway->isEnabled = false;
    Step(30);
    EXPECT_EQ(arms->transform().localPosition(), rest);

    sway->isEnabled = true;
    Step(60);
    EXPECT_NEAR(arms->transform().localPosition().x, rest.x - 0.03f, 1e-4f);
}

// The object has no parent and no MouseLook of its own. Three frames pass, so a message repeated
// each frame would fail the count.
TEST_F(DelayEffectTest, WithoutAMouseLookTheArmsStayAndItIsLoggedOnce) {
    auto* lone = Spawn("LoneArms")->AddComponent<Vorlun::Player::DelayEffect>();
    Step(3);
    EXPECT_EQ(logs.Count("[DelayEffect] No MouseLook on LoneArms"), 1) << logs.Dump();
    EXPECT_EQ(lone->transform().localPosition(), engine::Vector3());
}

class BreathAnimTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlayerLookTypes();
        // The aim button is pressed through this device's right button, so the device must exist
        // before the tests press it.
        engine::Input().AddDevice(engine::InputDeviceClass::Mouse);
        auto* camera = Spawn("Camera");
        clips = camera->AddComponent<engine::Animation>();
        // Nothing may start by itself, otherwise a playing clip would not prove that BreathAnim
        // chose it.
        clips->playAutomatically = false;
        for (const char* name : {"Breath", "BreathIdle"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->length = 2;
            // Looping keeps the chosen clip playing however many frames pass before the check.
            clip->wrapMode = engine::WrapMode::Loop;
            clips->AddClip(clip, name);
        }
        breath = camera->AddComponent<Vorlun::Player::BreathAnim>();
        breath->anim = clips;
    }
    engine::Animation* clips = nullptr;
    Vorlun::Player::BreathAnim* breath = nullptr;
};

// Half a second after each press and release leaves time for the change of clip, and the release
// must bring the first clip back.
TEST_F(BreathAnimTest, BreathesUnlessTheAimButtonIsHeld) {
    Step();
    EXPECT_TRUE(clips->IsPlaying("Breath"));
    engine::Input().Press("<Mouse>/rightButton");
    Step(30);
    EXPECT_TRUE(clips->IsPlaying("BreathIdle"));
    engine::Input().Release("<Mouse>/rightButton");
    Step(30);
    EXPECT_TRUE(clips->IsPlaying("Breath"));
}

// The animation is taken away before the first frame has run, so the component never sees one.
TEST_F(BreathAnimTest, MissingAnimationIsLoggedOnce) {
    breath->anim = nullptr;
    Step(3);
    EXPECT_EQ(logs.Count("[BreathAnim] No animation set on Camera"), 1) << logs.Dump();
}

}  // namespace
