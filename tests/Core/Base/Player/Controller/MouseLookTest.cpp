/*
 * Steps the camera look through whole frames and reads the result from two transforms: yaw turns
 * the player body, pitch turns the pivot below it that carries the look. Input comes from a touch
 * stick or from angles set directly, and both take effect on the next frame. The cursor's lock
 * state is shared by the whole engine, so a test that needs a free cursor sets it itself.
 * Steering, locking, restored angles and start-up behaviour are checked on the same pair of
 * objects.
 */
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/PlayerLookTypes.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/Cursor.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Vorlun::Player::MouseLook;
using Lock = engine::Cursor::LockMode;

// The player body with the look on its camera pivot, and the touch look stick.
class MouseLookTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudStandInTypes();
        RegisterPlayerLookTypes();
        stick = Spawn("LookStick")->AddComponent<Root::Input::LookJoystickController>();
        player = Spawn("Player");
        player->SetTag("Player");
        pivot = Spawn("CameraPivot", player);
        look = pivot->AddComponent<MouseLook>();
        // A free cursor holds the view, so without this lock the stick would turn nothing.
        engine::Cursor::Instance().SetLockState(Lock::Locked);
        Step();
    }

    // A turn of -10 degrees can be reported as 10 degrees about the downward axis. The sign of
    // axis.y folds that back, so the result can be compared with a signed yaw.
    float BodyYaw() const {
        float degrees = 0;
        engine::Vector3 axis;
        player->transform().localRotation().ToAngleAxis(degrees, axis);
        return axis.y < 0 ? -degrees : degrees;
    }

    Root::Input::LookJoystickController* stick = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* pivot = nullptr;
    MouseLook* look = nullptr;
};

struct YawCase {
    const char* name;
    float yaw;
    float expected;
};

class MouseLookYawTest : public MouseLookTest, public ::testing::WithParamInterface<YawCase> {};

TEST_P(MouseLookYawTest, WrapsThenClampsTheYawAndTurnsTheBody) {
    const YawCase& c = GetParam();
    // The order matters: 370 wrapped first is 10 and lies within the default limits of -60 and 60,
    // while clamping first would give 60.
    look->SetRotation({c.yaw, 0});
    Step();
    EXPECT_NEAR(look->rotationX, c.expected, 1e-4f);
    // Looser than the check above, because the angle has gone into a quaternion and back.
    EXPECT_NEAR(BodyYaw(), c.expected, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(DefaultLimits, MouseLookYawTest,
                         ::testing::Values(YawCase{"370 wraps to 10", 370, 10}, YawCase{"-60.5 clamps to -60", -60.5f, -60},
                                           YawCase{"-370 wraps to -10", -370, -10}, YawCase{"100 clamps to 60", 100, 60},
                                           YawCase{"30 stays", 30, 30}),
                         [](const ::testing::TestParamInfo<YawCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(MouseLookTest, StickTurnsYawAndPitchAndInvertedOptionFlipsPitch) {
    // The stick goes on reporting this delta in later frames, so every further Step adds or
    // subtracts another 3 degrees of pitch without a new move.
    stick->MovePointer({4, 3});
    Step();
    EXPECT_FLOAT_EQ(look->rotationX, 4);
    EXPECT_FLOAT_EQ(look->rotationY, 3);
    EXPECT_EQ(look->GetInputDelta(), engine::Vector2(4, 3));
    // Pitch turns the pivot about the left axis.
    EXPECT_TRUE(pivot->transform().localRotation() == engine::Quaternion::AngleAxis(3, {-1, 0, 0}));

    auto* options = Spawn("Options")->AddComponent<OptionsController>();
    OptionObject invert;
    invert.Prefix = "invert_look";
    invert.DefaultValue = "false";
    invert.OverrideValue = "true";
    options->GameOptions.push_back({"Controls", {invert}});
    // The look takes the option over when this event fires, so the list has to be filled before
    // it.
    OptionsController::OnOptionsUpdated.Invoke();
    Step();
    EXPECT_FLOAT_EQ(look->rotationY, 0);  // 3 - 3

    // A device mask re-reads the options too.
    options->GameOptions[0].OptionObjects[0].OverrideValue = "false";
    Kestrane::Input::InputHandler::OnDeviceMasked.Invoke(Kestrane::Input::InputHandler::Device::XboxGamepad);
    Step();
    EXPECT_FLOAT_EQ(look->rotationY, 3);
}

TEST_F(MouseLookTest, SteeringFrom350To10TurnsThrough0) {
    // The default limits of -60 and 60 would clamp the starting yaw of 350.
    look->minimumX = -360;
    look->maximumX = 360;
    look->SetRotation({350, 0});
    Step();
    look->LerpLook({10, 0}, 2, true);
    Step();
    // Held until the end of the frame in which steering was asked.
    EXPECT_FLOAT_EQ(look->rotationX, 350);
    EXPECT_TRUE(look->doLerpLook);
    for (int i = 0; i < 240; ++i) {
        Step();
        const float x = look->rotationX;
        // The short way is 20 degrees, up through 360 and on from 0 to 10. The long way runs down
        // through the values between 10 and 350, so one frame in that range fails the test.
        ASSERT_TRUE(x >= 349.9f || x <= 10.1f) << "went the long way: " << x << " after " << i << " frames";
    }
    EXPECT_NEAR(look->rotationX, 10, 0.1f);

    look->LockLook(false);
    Step();
    EXPECT_FALSE(look->doLerpLook);
}

TEST_F(MouseLookTest, AngleInterpolationTakesTheShortWay) {
    // The result is not wrapped. From 350 to 10 the short way is +20, giving 370, and half of the
    // -20 from 10 to 350 gives 0. A difference of exactly 180 stays positive, one degree more
    // turns negative.
    EXPECT_FLOAT_EQ(MouseLook::LerpAngleShort(350, 10, 1), 370);
    EXPECT_FLOAT_EQ(MouseLook::LerpAngleShort(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(MouseLook::LerpAngleShort(0, 180, 1), 180);
    EXPECT_FLOAT_EQ(MouseLook::LerpAngleShort(0, 181, 1), -179);
}

TEST_F(MouseLookTest, FreeCursorHoldsTheView) {
    engine::Cursor::Instance().SetLockState(Lock::None);
    stick->MovePointer({10, 10});
    Step(3);
    EXPECT_FLOAT_EQ(look->rotationX, 0);
    EXPECT_FLOAT_EQ(look->rotationY, 0);

    engine::Cursor::Instance().SetLockState(Lock::Confined);
    Step();
    // One frame's worth of turning: the three frames held before are not made up for.
    EXPECT_FLOAT_EQ(look->rotationX, 10);
}

TEST_F(MouseLookTest, LocalCameraHidesAndLocksTheCursorAtStart) {
    engine::Cursor::Instance().SetLockState(Lock::None);
    engine::Cursor::Instance().SetVisible(true);
    auto* other = Spawn("LocalPivot", player);
    // Kept inactive while it is built, so that isLocalCamera is already set when the component
    // starts.
    other->SetActive(false);
    other->AddComponent<MouseLook>()->isLocalCamera = true;
    other->SetActive(true);
    Step();
    EXPECT_FALSE(engine::Cursor::Instance().visible());
    EXPECT_EQ(engine::Cursor::Instance().lockState(), Lock::Locked);
}

TEST_F(MouseLookTest, ABodyOnTheLookObjectHasItsRotationFrozenAtStart) {
    auto* pivot = Spawn("BodyPivot", player);
    // Nothing on an inactive object has started yet, so the assertion below sees the body's flag
    // as it was before the look touched it.
    pivot->SetActive(false);
    auto* body = pivot->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    pivot->AddComponent<MouseLook>();
    ASSERT_FALSE(body->freezeRotation());
    pivot->SetActive(true);
    Step();
    EXPECT_TRUE(body->freezeRotation());
}

TEST_F(MouseLookTest, LockedViewDoesNotDriftOnTheLastDelta) {
    stick->MovePointer({5, 0});
    Step();
    ASSERT_FLOAT_EQ(look->rotationX, 5);
    // The stick still holds its (5, 0). Unlocked, the five frames would add 25 degrees.
    look->LockLook(true);
    Step(5);
    EXPECT_FLOAT_EQ(look->rotationX, 5);
    EXPECT_EQ(look->GetInputDelta(), engine::Vector2(0, 0));
}

TEST_F(MouseLookTest, RestoredAngleThatIsNotFiniteIsRefused) {
    look->SetRotation({20, -10});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad component refuses the whole pair, so the 0 next to a NaN is not taken either. The
    // log is cleared for each pair to count one message for each refusal.
    for (engine::Vector2 bad : {engine::Vector2(nan, 0), engine::Vector2(0, inf), engine::Vector2(-inf, nan)}) {
        logs.Clear();
        look->SetRotation(bad);
        EXPECT_EQ(look->GetRotation(), engine::Vector2(20, -10));
        EXPECT_EQ(logs.Count("[MouseLook] A look angle that is not a finite number was refused"), 1) << logs.Dump();
    }
    Step();
    EXPECT_TRUE(std::isfinite(player->transform().localRotation().w));
}

TEST_F(MouseLookTest, WithoutAStickTheViewHoldsAndTheMissingStickIsLogged) {
    // A frame passes before the second look is added, so that one starts with no stick to find.
    engine::Destroy(&stick->gameObject());
    Step();
    auto* other = Spawn("OtherPivot", player)->AddComponent<MouseLook>();
    Step(2);
    EXPECT_TRUE(logs.Contains("The singleton reference to a LookJoystickController does not found!"));
    EXPECT_FLOAT_EQ(other->rotationX, 0);
}

}  // namespace
