/*
 * Loads the bundled ship scenes and checks their layout where play depends on it. Rays cast
 * through the wreck must first hit floors and walls at known points, which also shows that the
 * openings are open. Two further tests look objects up by name and check their place, layer and
 * collider, plus the item settings of the corridor's pick-ups. Each test goes through the
 * fixture's Load first, so that a running scene is there to query.
 */
#include "Core/Base/Interact/InteractiveItem.h"

#include "Engine/Core/SceneLoader.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vorlun::Systems::InteractiveItem;

constexpr int InteractLayer = 8;

class BundledShipTest : public testhost::EngineTest {
protected:
    // A bad scene list is reported with EXPECT because ASSERT needs a function returning void; the
    // result tells the caller whether the scene loaded. The three steps let the scene run before
    // anything is checked.
    bool Load(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(testhost::UseBundledSceneList(error)) << error;
        engine::Runtime& rt = engine::Runtime::Get();
        if (!rt.LoadSceneNow(scene)) return false;
        Step(3);
        return true;
    }
};

// A ray through the wreck's geometry: where it must first meet a solid surface.
struct ShipRay {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    engine::Vector3 origin;
    engine::Vector3 direction;
    engine::Vector3 expected;  // the first hit point
};

class BundledShipRayTest : public BundledShipTest, public ::testing::WithParamInterface<ShipRay> {};

TEST_P(BundledShipRayTest, TheWreckHasItsRoomsFloorsAndOpenings) {
    const ShipRay& c = GetParam();
    ASSERT_TRUE(Load("ShipScene"));
    // Triggers are ignored because a trigger volume in the ray's path would otherwise be taken for
    // a wall or floor.
    auto hit = engine::Physics::Raycast(c.origin, c.direction, 40, engine::Physics::DefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit) << "nothing hit";
    EXPECT_NEAR(hit->point.x, c.expected.x, 0.05f) << hit->gameObject->Path();
    EXPECT_NEAR(hit->point.y, c.expected.y, 0.05f) << hit->gameObject->Path();
    EXPECT_NEAR(hit->point.z, c.expected.z, 0.05f) << hit->gameObject->Path();
}

const engine::Vector3 Down(0, -1, 0);
const engine::Vector3 West(-1, 0, 0);
const engine::Vector3 East(1, 0, 0);

// The two ramp rays fix its slope: from y -0.5 at x 3 to y -1.5 at x 5 it falls 1 for every 2
// along x. An opening shows as a ray that passes the wall line: going west, the ray at z 5 stops
// at x -1.8, while the one at z 9 goes on to x -14.
INSTANTIATE_TEST_SUITE_P(
    Rays, BundledShipRayTest,
    ::testing::Values(
        ShipRay{"CorridorFloor", {0, 2.5f, 12}, Down, {0, 0, 12}},
        ShipRay{"EngineRoomFloor", {-8, 2.5f, 9}, Down, {-8, 0, 9}},
        ShipRay{"HoldFloor", {10, 2.5f, 14}, Down, {10, -2, 14}},
        ShipRay{"RampTop", {3, 2.5f, 13.5f}, Down, {3, -0.5f, 13.5f}},
        ShipRay{"RampFoot", {5, 2.5f, 13.5f}, Down, {5, -1.5f, 13.5f}},
        ShipRay{"Catwalk", {11, 2.5f, 19.25f}, Down, {11, 1.5f, 19.25f}},
        ShipRay{"CorridorWestWall", {0, 1, 5}, West, {-1.8f, 1, 5}},
        ShipRay{"EngineRoomOpening", {0, 1, 9}, West, {-14, 1, 9}},
        ShipRay{"CrewQuartersWall", {0, 1, 20}, West, {-1.8f, 1, 20}},
        ShipRay{"CorridorEastWall", {0, 1, 5}, East, {2, 1, 5}},
        ShipRay{"RampOpeningToTheHold", {0, 1.5f, 13.5f}, East, {14, 1.5f, 13.5f}}),
    [](const ::testing::TestParamInfo<ShipRay>& info) { return std::string(info.param.name); });

struct WorldItemCase {
    const char* object;
    engine::Vector3 position;
    int inventoryID;
    int amount;
};

// The corridor's world items are named by their titles, lie on the floor and vanish when taken.
TEST_F(BundledShipTest, TheCorridorsWorldItemsLieOnItsFloor) {
    ASSERT_TRUE(Load("ShipScene"));
    for (const WorldItemCase& c : {WorldItemCase{"Broken Cable", {-1, 0, 20}, 15, 1},
                                   WorldItemCase{"Revolver Bullets x40", {1, 0, 16}, 1, 40}}) {
        SCOPED_TRACE(c.object);
        engine::GameObject* object = engine::Runtime::Get().Find(c.object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->layer(), InteractLayer);
        EXPECT_EQ(object->transform().position(), c.position);
        auto* collider = object->GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // The box's lowest point must meet the floor, which the CorridorFloor ray finds at y 0.
        // The object's position alone would not show this, as a box can be offset from its
        // object's origin.
        EXPECT_NEAR(collider->bounds().Min().y, 0, 1e-3f);
        auto* item = object->GetComponent<InteractiveItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, InteractiveItem::ItemType::InventoryItem);
        EXPECT_EQ(item->examineType, InteractiveItem::ExamineType::Object);
        EXPECT_EQ(item->disableType, InteractiveItem::DisableType::DisableObject);
        EXPECT_EQ(item->inventoryID, c.inventoryID);
        EXPECT_EQ(item->itemAmount, c.amount);
        EXPECT_TRUE(item->useItemTitle);
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The launch lever stands on the console, where a player at the console sees it before the console.
TEST_F(BundledShipTest, TheLaunchLeverIsInViewAtTheConsole) {
    ASSERT_TRUE(Load("ShipStartScene"));
    engine::GameObject* lever = engine::Runtime::Get().Find("LaunchControl");
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->layer(), InteractLayer);
    EXPECT_EQ(lever->transform().position(), engine::Vector3(0, 1.1f, 3));
    auto* collider = lever->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const engine::Vector3 eye(0, 1.9f, 1.6f);
    // Aims at the middle of the collider rather than the object's origin. That origin is (0, -0.8,
    // 1.4) from the eye, about 1.6 away.
    const engine::Vector3 toLever = collider->bounds().center - eye;
    auto hit = engine::Physics::Raycast(eye, toLever.Normalized(), 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, lever);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
