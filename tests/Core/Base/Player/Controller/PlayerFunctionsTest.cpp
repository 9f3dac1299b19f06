/*
 * Drives the lean and zoom of PlayerFunctions through simulated gamepad input and reads the
 * outcome from two cameras. The fixture builds the rig, fills in its camera references and tuning
 * values, switches it on and runs one frame. The lean and zoom tests then hold or release
 * controls, or flip a flag, and step 120 frames so that the smoothed motion settles before roll,
 * offset or field of view is compared within a small tolerance.
 */
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Rendering/Camera.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vorlun::Player::PlayerFunctions;

// The rig with its registry and the player functions; the main camera hangs under a pivot that
// does not lean, the arms camera under the main one.
class PlayerFunctionsTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        RegisterHudManagerTypes();
        RegisterHudStandInTypes();
        ReadyFacade();
        rig = Spawn("CameraRig");
        // The rig stays inactive until its references and values are complete, so its scripts
        // start with the whole setup. The 60 and 30 given for the zoom are also the values the
        // ResetDefaults test expects back.
        rig->SetActive(false);
        auto* scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        pivot = Spawn("Pivot", rig);
        main = Spawn("MainCamera", pivot)->AddComponent<engine::Camera>();
        arms = Spawn("ArmsCamera", &main->gameObject())->AddComponent<engine::Camera>();
        scripts->MainCamera = main;
        scripts->ArmsCamera = arms;
        functions = rig->AddComponent<PlayerFunctions>();
        functions->LeanMask = ~0u;
        functions->LeanRay = 1;
        functions->LeanAngle = 10;
        functions->LeanPos = 0.5f;
        functions->LeanSpeed = 5;
        functions->LeanBackSpeed = 5;
        functions->LeanBackDistance = 0.8f;
        functions->NormalFOV = 60;
        functions->ZoomFOV = 30;
        main->fieldOfView = 60;
        arms->fieldOfView = 60;
        rig->SetActive(true);
        Step();
    }

    float Roll() const {
        // Euler angles read from 0 to 360, so a right lean of -10 degrees arrives as 350; taking
        // off 360 gives the signed value the tests compare with.
        float roll = main->transform().localEulerAngles().z;
        return roll > 180 ? roll - 360 : roll;
    }

    engine::GameObject* rig = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::Camera* main = nullptr;
    engine::Camera* arms = nullptr;
    PlayerFunctions* functions = nullptr;
};

// Roll and x have opposite signs: a left lean is +10 degrees with -0.5 sideways, the fixture's
// LeanAngle and LeanPos.
struct LeanCase {
    const char* name;
    std::vector<const char*> held;
    float roll;  // degrees
    float x;
};

class PlayerFunctionsLeanTest : public PlayerFunctionsTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(PlayerFunctionsLeanTest, LeansTowardTheHeldSide) {
    const LeanCase& c = GetParam();
    for (const char* path : c.held) Hold(path);
    Step(120);
    EXPECT_NEAR(Roll(), c.roll, 0.05f);
    EXPECT_NEAR(main->transform().localPosition().x, c.x, 1e-3f);
    EXPECT_NEAR(main->transform().localPosition().y, 0, 1e-5f);

    // Letting go must undo the whole lean within the same number of frames. With an empty list
    // both loops do nothing and the camera has to stay upright throughout.
    for (const char* path : c.held) Let(path);
    Step(120);
    EXPECT_NEAR(Roll(), 0, 0.05f);
    EXPECT_NEAR(main->transform().localPosition().x, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PlayerFunctionsLeanTest,
    ::testing::Values(LeanCase{"left", {"<Gamepad>/leftShoulder"}, 10, -0.5f},
                      LeanCase{"right", {"<Gamepad>/rightShoulder"}, -10, 0.5f},
                      LeanCase{"both lean right", {"<Gamepad>/leftShoulder", "<Gamepad>/rightShoulder"}, -10, 0.5f},
                      LeanCase{"none", {}, 0, 0}),
    [](const ::testing::TestParamInfo<LeanCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(PlayerFunctionsTest, WallCloserThanTheLeanBackDistanceKeepsTheCameraUpright) {
    struct WallCase {
        float distance;
        float roll;
    };
    for (WallCase c : {WallCase{0.5f, 0}, WallCase{0.95f, -10}}) {
        auto* wall = Spawn("Wall");
        // The box is 0.1 thick, so its centre sits 0.05 further out to put the near face at the
        // wanted distance. A face at 0.5 is inside the LeanBackDistance of 0.8 and blocks the
        // lean; one at 0.95 is beyond it and allows the full -10 degrees.
        wall->transform().SetPosition({c.distance + 0.05f, 0, 0});
        wall->AddComponent<engine::BoxCollider>()->size = {0.1f, 4, 4};
        Hold("<Gamepad>/rightShoulder");
        Step(120);
        EXPECT_NEAR(Roll(), c.roll, 0.05f) << "wall at " << c.distance;
        Let("<Gamepad>/rightShoulder");
        engine::Destroy(wall);
        Step(120);
    }
}

TEST_F(PlayerFunctionsTest, ZoomSmoothsBothCamerasAndAWallHitOrDragCancelsIt) {
    // The trigger stays held to the end, so each return to 60 comes from the flag alone, and the
    // last zoom to 30 needs no new press.
    Hold("<Gamepad>/leftTrigger");
    Step(120);
    EXPECT_NEAR(main->fieldOfView, 30, 0.01f);
    EXPECT_NEAR(arms->fieldOfView, 30, 0.01f);

    functions->wallHit = true;
    Step(120);
    EXPECT_NEAR(main->fieldOfView, 60, 0.01f);
    EXPECT_NEAR(arms->fieldOfView, 60, 0.01f);

    functions->wallHit = false;
    functions->zoomEnabled = false;
    Step(120);
    EXPECT_NEAR(main->fieldOfView, 60, 0.01f);

    functions->zoomEnabled = true;
    Step(120);
    EXPECT_NEAR(main->fieldOfView, 30, 0.01f);
}

TEST_F(PlayerFunctionsTest, ResetDefaultsRestoresTheSceneZoomValues) {
    functions->ZoomFOV = 10;
    functions->NormalFOV = 90;
    // The fixture leaves both smoothing values untouched, so the 10 and 5 expected below are the
    // component's own.
    functions->ZoomSmooth = 1;
    functions->UnzoomSmooth = 2;
    functions->ResetDefaults();
    EXPECT_FLOAT_EQ(functions->ZoomFOV, 30);
    EXPECT_FLOAT_EQ(functions->NormalFOV, 60);
    EXPECT_FLOAT_EQ(functions->ZoomSmooth, 10);
    EXPECT_FLOAT_EQ(functions->UnzoomSmooth, 5);
}

}  // namespace
