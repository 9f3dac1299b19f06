/*
 * Checks the bundled item and objective tables and the scenes against values written out here, so
 * a changed asset and its expectation have to move together. The two table tests load an asset and
 * compare it by index. The scene tests go through LevelsSceneTest::Load, which sets the bundled
 * scene list, loads one scene and optionally steps frames, and then look objects up by name or by
 * type. Zombies and trigger volumes are table-driven: each row of the parameter lists becomes its
 * own test with its own scene load.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlock.h"
#include "Core/Base/Managers/SaveLoad/Autosave.h"
#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Base/Triggers/Audio/AmbienceZone.h"
#include "Core/Base/Triggers/Events/OutOfBoundary.h"
#include "Core/Base/Triggers/TriggerHint.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Objective/ObjectivesScriptable.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Physics/BoxCollider.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::InventoryScriptable;
using Vorlun::Systems::ItemType;
using Vorlun::Systems::ZombieBehaviourAI;

// The item database's ids are positions: the fillers keep the money at 40, where the money label
// and the cash pick-ups look for it.
class LevelsTablesTest : public testhost::EngineTest {};

TEST_F(LevelsTablesTest, TheDatabaseRunsToTheMoneyAt40OverInertFillers) {
    auto items = engine::Assets::Load<InventoryScriptable>("Tables/Items");
    ASSERT_TRUE(items);
    const std::vector<InventoryScriptable::ItemMapper>& db = items->ItemDatabase;
    // Fatal, because the loops and the money check below index straight into the vector up to 40.
    ASSERT_EQ(db.size(), 41u);
    // Order is the data here: a title's place in this list is the id it is expected at, so Crowbar
    // must be id 2 and Matchbox id 17.
    const std::vector<std::string> titles = {"Revolver",     "Revolver Bullets", "Crowbar",    "Medkit",
                                             "Painkillers",  "Battery Flashlight", "Batteries", "Oil Lantern",
                                             "Lamp Oil",     "Candle",          "Crew Key",   "Keycard",
                                             "VHS Tape",     "Fuse",            "Duct Tape",  "Broken Cable",
                                             "Patched Cable", "Matchbox"};
    for (size_t id = 0; id < titles.size(); ++id) EXPECT_EQ(db[id].Title, titles[id]) << id;
    // Eighteen titles take ids 0 to 17, so this walks the fillers 18 to 39. Appending a title
    // above takes one filler out of this range and leaves the money at 40.
    for (size_t id = titles.size(); id < 40; ++id) {
        SCOPED_TRACE(id);
        const InventoryScriptable::ItemMapper& filler = db[id];
        EXPECT_EQ(filler.Title, "Unused");
        EXPECT_EQ(filler.itemType, ItemType::Normal);
        // One expectation over four flags: a single set flag fails it, and the trace gives the id
        // but not which flag it was.
        EXPECT_FALSE(filler.itemToggles->isStackable || filler.itemToggles->isUsable || filler.itemToggles->isCombinable ||
                     filler.itemToggles->isDroppable);
        EXPECT_TRUE(filler.combineSettings->empty());
        EXPECT_TRUE(filler.DropObject.Object.empty());
    }
    const InventoryScriptable::ItemMapper& money = db[40];
    EXPECT_EQ(money.Title, "Money");
    EXPECT_TRUE(money.itemToggles->isStackable);
    EXPECT_EQ(money.itemSettings->maxStackAmount, 0) << "no limit";
    EXPECT_EQ(money.DropObject.Object, "Templates/Drop_Money");
    EXPECT_EQ(money.PackDropObject.Object, "Templates/Pack_Money");
}

// One objective table serves every scene and is read by position, so an id is its own index; the
// triggers of the base and the wreck name these ids.
TEST_F(LevelsTablesTest, EachIdIsItsPositionWithItsTextCountAndEvent) {
    auto table = engine::Assets::Load<Vorlun::Systems::ObjectivesScriptable>("Tables/Objectives");
    ASSERT_TRUE(table);
    struct Row {
        const char* text;
        int count;
        const char* event;
    };
    // Row 3 is the one with a count of 2, matching its {0}/{1} text; OfficeScene has two engine
    // triggers that count towards id 3, listed with the volumes below. Row 0 is the only one that
    // carries an event.
    const std::vector<Row> rows = {{"Restore the power", 1, "power-restored"},
                                   {"Get into the security room", 1, ""},
                                   {"Find a fuse", 1, ""},
                                   {"Find the engines in the base {0}/{1}", 2, ""},
                                   {"Drain the cargo hold", 1, ""}};
    // Both sides are indexed by the same i below, so unequal sizes have to stop the test here.
    ASSERT_EQ(table->Objectives.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table->Objectives[i].objectiveID, static_cast<int>(i));
        EXPECT_EQ(table->Objectives[i].objectiveText, rows[i].text);
        EXPECT_EQ(table->Objectives[i].completeCount, rows[i].count);
        EXPECT_EQ(table->Objectives[i].eventID, rows[i].event);
    }
}

// Shared base of the scene tests. The parameterized suites derive from it, so a change to Load or
// to the tolerance reaches the zombie, volume, bridge and note tests alike.
class LevelsSceneTest : public testhost::EngineTest {
protected:
    // `frames` 0 leaves every component as the scene data wrote it: a zombie near the player's
    // start would be awake after its first frame.
    void Load(const std::string& scene, int frames = 2) {
        std::string error;
        // The list is put in place before the scene is requested by name. Load returns void
        // because the fatal assertions need it; when one fires it leaves Load and marks the test
        // failed, but does not itself end the calling test body.
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow(scene));
        if (frames > 0) Step(frames);
    }
    // Compares each axis separately, so a failure tells which one is off. The 0.001 tolerance
    // absorbs float rounding; it serves for box sizes as well as positions.
    static void ExpectAt(engine::Vector3 actual, engine::Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }
};

// Each zombie of the game: its scene, place, sleep, round and the food spot it can go to.
struct ZombieCase {
    const char* scene;
    const char* object;
    int id;
    engine::Vector3 position;
    ZombieBehaviourAI::StartingSleep sleep;
    ZombieBehaviourAI::GeneralBehaviour round;
    // In the order of the group's children, since the test pairs them by index.
    std::vector<engine::Vector3> waypoints;
    // Only x and z are compared; the height is not.
    engine::Vector3 food;
};

// GoogleTest finds this through the argument's namespace and uses it to show the parameter in
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const ZombieCase& c, std::ostream* os) { *os << c.object; }

class LevelsZombieTest : public LevelsSceneTest, public ::testing::WithParamInterface<ZombieCase> {};

TEST_P(LevelsZombieTest, LiesInItsSceneWithItsRoundAndFood) {
    const ZombieCase& c = GetParam();
    // No frames are stepped, so the place and sleep state compared below are the authored ones.
    Load(c.scene, 0);
    engine::GameObject* object = engine::Runtime::Get().Find(c.object);
    ASSERT_TRUE(object);
    auto* zombie = object->GetComponent<ZombieBehaviourAI>();
    ASSERT_TRUE(zombie);
    EXPECT_EQ(zombie->ZombieId, c.id);
    ExpectAt(zombie->transform().position(), c.position);
    EXPECT_EQ(zombie->sleepBehaviour, c.sleep);
    EXPECT_EQ(zombie->zombieBehaviour, c.round);
    // The handle is checked before it is followed on the next line.
    ASSERT_TRUE(zombie->waypoints.IsValid());
    const engine::GameObject& group = zombie->waypoints->gameObject();
    // Fatal, so that the loop cannot index past the expected points. It also catches an extra
    // child in the group, even one that is no waypoint.
    ASSERT_EQ(group.childCount(), static_cast<int>(c.waypoints.size()));
    for (int i = 0; i < group.childCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(group.GetChild(i)->GetComponent<Vorlun::Systems::Waypoint>());
        ExpectAt(group.GetChild(i)->transform().position(), c.waypoints[static_cast<size_t>(i)]);
    }
    // One matching spot anywhere in the scene is enough, and spots may be shared: Zombie2 and
    // Zombie3 both expect the one at x -6, z 13.5.
    bool fed = false;
    for (auto* point : engine::Runtime::Get().FindObjectsOfType<Vorlun::Systems::HungerPoint>()) {
        const engine::Vector3 p = point->transform().position();
        fed = fed || (std::abs(p.x - c.food.x) < 1e-3f && std::abs(p.z - c.food.z) < 1e-3f);
    }
    EXPECT_TRUE(fed) << "no food spot at (" << c.food.x << ", " << c.food.z << ")";
    // One zombie per id across the game, and only its own in this scene.
    int sameId = 0;
    // Each comparison adds 1 or 0. The zombie under test is counted too, so a sum of 1 means no
    // second zombie in the loaded scene has its id.
    for (auto* other : engine::Runtime::Get().FindObjectsOfType<ZombieBehaviourAI>()) sameId += other->ZombieId == c.id;
    EXPECT_EQ(sameId, 1);
}

using Sleep = ZombieBehaviourAI::StartingSleep;
using Round = ZombieBehaviourAI::GeneralBehaviour;

// The object name becomes the test's name, so it has to be unique within this list and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Bundled, LevelsZombieTest,
    ::testing::Values(
        ZombieCase{"StreetScene", "Zombie1", 1, {13, 0, -15}, Sleep::Idle, Round::W2WPatrol,
                   {{14, 0, -8}, {19, 0, -15}, {14, 0, -22}}, {20, 0, -7}},
        ZombieCase{"OfficeScene", "Zombie2", 2, {13, 0, 12}, Sleep::StandUpBack, Round::W2WPatrol,
                   {{-12, 0, 12}, {0, 0, 12}, {12, 0, 12}}, {-6, 0, 13.5f}},
        ZombieCase{"OfficeScene", "Zombie3", 3, {-13, 0, 22}, Sleep::StandUpFront, Round::Waypoint2Waypoint,
                   {{-13, 0, 16}, {-8, 0, 22}}, {-6, 0, 13.5f}},
        ZombieCase{"ShipScene", "Zombie4", 4, {-12, 0, 22}, Sleep::StandUpFront, Round::W2WPatrolIdle,
                   {{-12, 0, 17}, {-5, 0, 17}, {-5, 0, 23}}, {-4, 0, 23.5f}}),
    [](const ::testing::TestParamInfo<ZombieCase>& info) { return std::string(info.param.object); });

// A trigger volume of a scene: where it sits, how far it reaches and what it does there.
struct VolumeCase {
    const char* scene;
    const char* object;
    engine::Vector3 position;
    engine::Vector3 size;
    // The check for the volume's job, run on the found object. It returns an AssertionResult so
    // that its own message appears in the failure.
    std::function<::testing::AssertionResult(engine::GameObject&)> does;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.scene << "/" << c.object; }

class LevelsVolumeTest : public LevelsSceneTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(LevelsVolumeTest, SitsWhereItsRoomNeedsItAndDoesItsJob) {
    const VolumeCase& c = GetParam();
    // Uses the default two frames, so the volumes are checked in a scene that has already started
    // running.
    Load(c.scene);
    engine::GameObject* object = engine::Runtime::Get().Find(c.object);
    ASSERT_TRUE(object);
    auto* box = object->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    // The place is read from the object and the size from its collider, so both have to agree with
    // the row.
    ExpectAt(object->transform().position(), c.position);
    ExpectAt(box->size, c.size);
    EXPECT_TRUE(c.does(*object));
}

// Builds a check that passes when the object carries a T, whatever its settings. It suits volumes
// whose presence is all that matters, such as the out-of-bounds floors and the autosave.
template <typename T>
std::function<::testing::AssertionResult(engine::GameObject&)> Has() {
    return [](engine::GameObject& o) {
        return o.GetComponent<T>() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "component missing";
    };
}

// Builds a check on the clip an ambience zone plays. The zone and its clip are tested for null
// before the name is read, and on a mismatch the message is the name actually found.
std::function<::testing::AssertionResult(engine::GameObject&)> Hum(const std::string& clip) {
    // The clip name is captured by value because the check is stored in the parameter table and
    // runs long after the argument is gone.
    return [clip](engine::GameObject& o) {
        auto* zone = o.GetComponent<Vorlun::Systems::AmbienceZone>();
        if (!zone || !zone->Ambience) return ::testing::AssertionFailure() << "no ambience";
        if (zone->Ambience->name() != clip) return ::testing::AssertionFailure() << zone->Ambience->name();
        return ::testing::AssertionSuccess();
    };
}

// Objective `id` handed out (`adds`) or counted towards (otherwise) on entering.
std::function<::testing::AssertionResult(engine::GameObject&)> Objective(int id, bool adds) {
    return [id, adds](engine::GameObject& o) {
        using Vorlun::Systems::TriggerObjective;
        auto* t = o.GetComponent<TriggerObjective>();
        if (!t) return ::testing::AssertionFailure() << "no objective trigger";
        if (adds) {
            // The list must be exactly one id long: for Objective(4, true) the value {4} passes,
            // while {4, 3} or an empty list fails.
            if (t->triggerType != TriggerObjective::TriggerType::NewObjective || t->objectivesID != std::vector<int>{id})
                return ::testing::AssertionFailure() << "does not add " << id;
        } else if (t->objective != id) {
            return ::testing::AssertionFailure() << "completes " << t->objective;
        }
        return ::testing::AssertionSuccess();
    };
}

// Names join scene and object because OutOfBounds occurs in two scenes: StreetScene_OutOfBounds
// and OfficeScene_OutOfBounds stay distinct, where the object name alone would clash and be
// rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Bundled, LevelsVolumeTest,
    ::testing::Values(
        VolumeCase{"StreetScene", "WindAmbience", {3, 4, 0}, {38, 8, 80}, Hum("Wind")},
        VolumeCase{"StreetScene", "OutOfBounds", {0, -10, 0}, {120, 2, 120}, Has<Vorlun::Systems::OutOfBoundary>()},
        VolumeCase{"OfficeScene", "HumAmbience", {0, 1.5f, 12}, {30, 3, 24}, Hum("OfficeHum")},
        VolumeCase{"OfficeScene", "OutOfBounds", {0, -10, 12}, {60, 2, 60}, Has<Vorlun::Systems::OutOfBoundary>()},
        VolumeCase{"OfficeScene", "SecurityEngineObjective", {11, 1, 19}, {2, 2, 2}, Objective(3, false)},
        VolumeCase{"OfficeScene", "ArchiveEngineObjective", {-10, 1, 18}, {2, 2, 2}, Objective(3, false)},
        VolumeCase{"ShipScene", "CorridorAutosave", {0, 1, 4}, {4, 2, 1}, Has<Vorlun::Systems::Autosave>()},
        VolumeCase{"ShipScene", "HoldEdge", {2.5f, 1, 13.5f}, {2, 2, 3}, Objective(4, true)}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) {
        return std::string(info.param.scene) + "_" + info.param.object;
    });

// The bridge before take-off asks for the launch only: its hint names the console, and no
// objective of the base or the wreck is handed out there.
TEST_F(LevelsSceneTest, TheBridgeHintsAtTheLaunchAndHandsOutNoObjective) {
    Load("ShipStartScene");
    EXPECT_TRUE(engine::Runtime::Get().FindObjectsOfType<Vorlun::Systems::TriggerObjective>().empty());
    const auto hints = engine::Runtime::Get().FindObjectsOfType<Vorlun::Systems::TriggerHint>();
    // Fatal, since the first element is read next; a second hint in the scene fails as well.
    ASSERT_EQ(hints.size(), 1u);
    // The text is compared with its {Use} token still in place, not with a button name.
    EXPECT_EQ(hints[0]->Hint, "Walk to the console and press {Use} to launch the ship.");
    EXPECT_FLOAT_EQ(hints[0]->TimeShow, 4);
    ExpectAt(hints[0]->transform().position(), {0, 1, -1});
}

// The base's two notes give the codes its locks open to: the keypad's four digits and the locker
// padlock's three wheels, spaced as the note writes them.
TEST_F(LevelsSceneTest, TheBasesNotesGiveTheCodesItsLocksOpenTo) {
    Load("OfficeScene", 0);
    // A missing object or component yields an empty text, so the comparison fails with both
    // strings shown instead of following a null pointer.
    auto note = [](const char* name) -> std::string {
        engine::GameObject* o = engine::Runtime::Get().Find(name);
        auto* item = o ? o->GetComponent<Vorlun::Systems::InteractiveItem>() : nullptr;
        return item ? item->paperText : std::string();
    };
    auto* keypad = engine::Runtime::Get().FindObjectOfType<Vorlun::Systems::Keypad>();
    auto* padlock = engine::Runtime::Get().FindObjectOfType<Vorlun::Systems::NumberPadlock>();
    ASSERT_TRUE(keypad && padlock);
    // The expected text is built from the lock's own code, so note and keypad may change together
    // but not apart.
    EXPECT_EQ(note("SecurityNote"), "Security room: " + std::to_string(keypad->AccessCode));
    const std::string code = std::to_string(padlock->UnlockCode);
    // to_string drops leading zeros, so the code has to lie between 100 and 999; 45 would give two
    // characters and stop here, before code[2] is read.
    ASSERT_EQ(code.size(), 3u);
    // A code of 123 gives "Locker: 1 2 3". The std::string wrapper is needed: adding a char to a
    // plain literal would move the pointer instead of appending.
    EXPECT_EQ(note("LockerNote"), std::string("Locker: ") + code[0] + " " + code[1] + " " + code[2]);
}

}  // namespace
