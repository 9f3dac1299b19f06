/*
 * Loads the bundled office scene with a virtual gamepad, builds a locked door in front of the
 * player's camera and holds the use button on it. A listener registered in SetUp gathers popup
 * lines for the length of the test, so the hint can be counted after several seconds of holding.
 * The door, its hinge and the look script then show the held state and, after the release, the
 * free one.
 */
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/DynamicObjects/DynamicObjectController.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vorlun::Systems::DynamicObject;

// The office's lobby as bundled, on a pad, with a locked door put in front of the player's eyes:
// the rig's fixture driver takes it on the interactable layer and the HUD says the door's hint.
class BundledDriverTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda captures this, so TearDown removes the listener by its token while the
        // fixture still exists.
        token = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Popup) popups.push_back(text);
        });
    }
    void TearDown() override {
        engine::RemoveObservationListener(token);
        EngineTest::TearDown();
    }

    std::vector<std::string> popups;
    int token = 0;
};

TEST_F(BundledDriverTest, ALockedDoorHeldInTheLobbyShowsItsHintAndPrintsItOnce) {
    std::string error;
    ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
    engine::Input().AddDevice(engine::InputDeviceClass::XInputController, "Virtual Gamepad");
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("OfficeScene"));
    RunUntil([] { return Kestrane::Input::InputHandler::InputIsInitialized(); }, 30, "input ready");
    Step(5);

    engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera();
    ASSERT_NE(camera, nullptr);
    auto* driver = camera->gameObject().GetComponent<Vorlun::Player::DynamicObjectController>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->InteractLayer, 8);
    EXPECT_GT(driver->MaxHoldDistance, 1.5f);

    engine::GameObject* door = Spawn("TestDoor");
    // Inactive until its components and fields are set, so the door first goes live with its
    // joint, type and text in place.
    door->SetActive(false);
    door->SetLayer(driver->InteractLayer);
    // At 1.5 units ahead the door is within reach, because MaxHoldDistance was just checked to be
    // above 1.5. Sharing the camera's rotation turns the 1 by 3 face of the box towards the
    // player.
    door->transform().SetPosition(camera->transform().position() + camera->transform().forward() * 1.5f);
    door->transform().SetRotation(camera->transform().rotation());
    door->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1, 3, 0.1f);
    auto* body = door->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the door stays in the line of sight instead of falling during
    // the hold.
    body->isKinematic = true;
    body->useGravity = false;
    auto* hinge = door->AddComponent<engine::HingeJoint>();
    auto* fixture = door->AddComponent<DynamicObject>();
    fixture->interactType = Vorlun::Systems::Type_Interact::Mouse;
    fixture->useType = Vorlun::Systems::Type_Use::Locked;
    fixture->keyID = -1;
    fixture->customText = "The door is locked.";
    fixture->Joint = hinge;
    door->SetActive(true);
    Step(2);

    auto* look = engine::Runtime::Get().FindObjectOfType<Vorlun::Player::MouseLook>(false);
    ASSERT_NE(look, nullptr);
    engine::Input().Press("<Gamepad>/buttonWest");
    // The button stays down for four seconds, long enough for a hint that repeats to be counted
    // more than once.
    StepSeconds(4);
    EXPECT_TRUE(fixture->isHolding);
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(hinge->useMotor);
    int shown = 0;
    // Matches a part of the line, so any prefix the popup carries does not matter.
    for (const std::string& line : popups) shown += line.find("The door is locked.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one line while the hint is up";

    engine::Input().Release("<Gamepad>/buttonWest");
    Step(2);
    EXPECT_TRUE(look->enabled());
    EXPECT_FALSE(fixture->isHolding);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
