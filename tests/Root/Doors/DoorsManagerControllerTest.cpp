/*
 * Checks where the player stands after entering the office through a numbered door. The number
 * waits in the static Vorlun_GameManager::NextEnterNumber, which a test sets before Arrive; the
 * manager then looks it up in levelDoors, moves the player to that door and clears the number.
 * With no number, no entry or a destroyed door the player stays at the scene's start, and the last
 * two cases each log their own error.
 */
#include "Root/Doors/Scripts/DoorsManagerController.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Quaternion.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Root::Doors::Scripts::DoorsManagerController;
using Vorlun::Systems::Vorlun_GameManager;

// Arrival in the office: two numbered doors and a player at the scene's own start.
class DoorsManagerControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene("OfficeScene");
        player = Spawn("Player");
        player->transform().SetPosition(start);
        door1 = Spawn("Door1");
        door1->transform().SetPosition({0, 0, 1.5f});
        door2 = Spawn("Door2");
        door2->transform().SetPosition({-13.5f, 0, 12});
        // Turned by 90 degrees so that the test can tell whether the door's rotation is taken over
        // along with its position.
        door2->transform().SetRotation(engine::Quaternion::Euler({0, 90, 0}));
        entry1 = door1;
        entry2 = door2;
    }

    // Fields are set before the component's creation, as a scene load does.
    DoorsManagerController* Arrive() {
        engine::GameObject* systems = Spawn("Systems");
        systems->SetActive(false);
        auto* doors = systems->AddComponent<DoorsManagerController>();
        doors->player = player;
        // Filled from the handles, not from door1 and door2, so Arrive can still be called once a
        // door has been destroyed.
        doors->levelDoors = {{1, entry1}, {2, entry2}};
        // The placing happens inside this call: the tests read the player's position right after
        // Arrive, without stepping a frame.
        systems->SetActive(true);
        return doors;
    }

    engine::Vector3 start{5, 0, 5};
    engine::GameObject* player = nullptr;
    engine::GameObject* door1 = nullptr;
    engine::GameObject* door2 = nullptr;
    // Held as handles: a test destroys a door.
    engine::Ref<engine::GameObject> entry1;
    engine::Ref<engine::GameObject> entry2;
};

TEST_F(DoorsManagerControllerTest, ArrivalThroughDoorTwoPlacesThePlayerThereAndClearsTheNumber) {
    Vorlun_GameManager::NextEnterNumber = 2;
    Arrive();
    const engine::Vector3 at = player->transform().position();
    EXPECT_FLOAT_EQ(at.x, -13.5f);
    EXPECT_FLOAT_EQ(at.z, 12.0f);
    // The angle is worked back from a quaternion, hence the tolerance.
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(Vorlun_GameManager::NextEnterNumber, std::nullopt);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    player->transform().SetPosition(start);  // the same scene entered again from the menu
    // The number was used up by the first arrival, so this second manager must leave the player at
    // the start.
    Arrive();
    EXPECT_EQ(player->transform().position(), start);
}

TEST_F(DoorsManagerControllerTest, WithoutANumberThePlayerKeepsTheSceneStart) {
    Arrive();
    EXPECT_EQ(player->transform().position(), start);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(DoorsManagerControllerTest, ANumberWithoutAnEntryIsASceneDataErrorAndThePlayerStays) {
    Vorlun_GameManager::NextEnterNumber = 5;
    Arrive();
    EXPECT_EQ(player->transform().position(), start);
    // The number is cleared even when it matches nothing, so it cannot affect a later arrival.
    EXPECT_EQ(Vorlun_GameManager::NextEnterNumber, std::nullopt);
    EXPECT_EQ(logs.Count("OfficeScene: no levelDoors entry for the door number 5"), 1) << logs.Dump();

    Vorlun_GameManager::NextEnterNumber = 1;
    engine::Destroy(door1);
    // After this step the entry for door 1 still exists but its handle is empty, which is reported
    // differently from a number with no entry.
    Step();
    Arrive();
    EXPECT_EQ(player->transform().position(), start);
    EXPECT_EQ(logs.Count("OfficeScene: the levelDoors entry for the door number 1 has no position"), 1) << logs.Dump();
}

}  // namespace
