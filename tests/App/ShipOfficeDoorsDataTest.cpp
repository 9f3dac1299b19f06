/*
 * Checks the hand-placed content of the wreck and the office against the plan: doors, engines,
 * scraps, the archive door, the monitor, the fuse and the drain valve. Most tests load a scene,
 * find an object by name and check its placement and settings, and several then invoke the event a
 * player would set off and look at what it changed. The scrap and engine names are instead read
 * straight from the scene files, because they have to hold across scenes that are not loaded
 * together. The marker tests add a small hint setup of their own to a loaded scene.
 */
#include "Core/Base/Animation/AnimationPlayEvent.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Interact/Misc/CCTV.h"
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"
#include "Core/Base/Interact/Misc/Locks/KeycardLock.h"
#include "Core/Base/UI/Objective/ObjectiveEvent.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"
#include "Root/Doors/Scripts/DoorController.h"
#include "Root/Doors/Scripts/EnterDoorController.h"
#include "Root/Hints/Scripts/HintTargetController.h"
#include "Root/Hints/Scripts/HintsManagerController.h"
#include "Root/Hints/Scripts/HintsManagerUIController.h"
#include "Root/Hints/Scripts/ScrapController.h"
#include "Root/Scrap/Scripts/EngineController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Root::Scrap::Scripts::EngineController;
using Root::Scrap::Scripts::InventoryManager;

// Shared base for the scene tests. Its lookup gives null both when the object is absent and when
// it lacks the component, so callers assert on the result before using it.
class ShipOfficeSceneTest : public testhost::EngineTest {
protected:
    // The bool lets a test stop with ASSERT_TRUE when the scene does not load. The three steps run
    // the scene a little, so the checks see it in play and not as it was just after loading.
    bool Load(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(testhost::UseBundledSceneList(error)) << error;
        if (!engine::Runtime::Get().LoadSceneNow(scene)) return false;
        Step(3);
        return true;
    }
    template <typename T>
    static T* On(const std::string& name) {
        engine::GameObject* o = engine::Runtime::Get().Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Each axis is compared on its own, so a failure shows which one is off. The default tolerance
    // suits fixed objects; a prop that settles under physics needs a wider one, as the fuse does.
    static void ExpectAt(const engine::GameObject& o, engine::Vector3 at, float within = 0.01f) {
        const engine::Vector3 p = o.transform().position();
        EXPECT_NEAR(p.x, at.x, within) << o.Path();
        EXPECT_NEAR(p.y, at.y, within) << o.Path();
        EXPECT_NEAR(p.z, at.z, within) << o.Path();
    }
};

// ---- Exit doors ---------------------------------------------------------------------------------

struct ExitDoorCase {
    const char* name;
    const char* scene;
    const char* object;
    // World position of the door object itself; the marker point is a separate object with its own
    // position.
    engine::Vector3 position;
    // Tells the street which door the player came through, so each door here has a number of its
    // own.
    int number;
    engine::Vector3 markerPoint;
};

class ExitDoorTest : public ShipOfficeSceneTest, public ::testing::WithParamInterface<ExitDoorCase> {};

// Each door leads to the street by its number, draws its route marker where the plan puts it, and
// its use target calls this door's Enter (not another door's, nor a method that is not there).
TEST_P(ExitDoorTest, LeadsToTheStreetByItsNumberAndItsUseCallsItsOwnEnter) {
    const ExitDoorCase& c = GetParam();
    ASSERT_TRUE(Load(c.scene));
    auto* door = On<EnterDoorController>(c.object);
    ASSERT_NE(door, nullptr) << c.object;
    ExpectAt(door->gameObject(), c.position);
    EXPECT_EQ(door->nextSceneName, "StreetScene");
    EXPECT_EQ(door->enterNumber, c.number);
    // The marker hangs 2.2 above the door's base and 0.2 into the room: the side door at x -14.9
    // has its point at x -14.7.
    ASSERT_NE(door->hintDoorTransform.Get(), nullptr);
    ExpectAt(*door->hintDoorTransform, c.markerPoint);
    EXPECT_EQ(door->gameObject().layer(), 8) << "the crosshair targets the Interact layer";

    auto* use = door->gameObject().GetComponent<Vorlun::Systems::InteractEvents>();
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->InteractType, Vorlun::Systems::InteractEvents::Type::Event);
    EXPECT_EQ(use->RepeatMode, Vorlun::Systems::InteractEvents::Repeat::MoreTimes);
    // Exactly one call is required, which makes index 0 valid below and rules out a second action
    // bound to the same use.
    ASSERT_EQ(use->InteractEvent.persistentCalls.size(), 1u);
    // Compared by identity, because the office has two doors with this component and a call bound
    // to the other one would look right by its method name.
    EXPECT_EQ(use->InteractEvent.persistentCalls[0].target.Get(), door);
    // The method is bound by its name as text, so renaming Enter in the code would leave the scene
    // pointing at nothing without a compile error.
    EXPECT_EQ(use->InteractEvent.persistentCalls[0].method, "Enter");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Doors, ExitDoorTest,
    ::testing::Values(ExitDoorCase{"ShipHatch", "ShipScene", "Hatch", {0, 0, 0.1f}, 1, {0, 2.2f, 0.3f}},
                      ExitDoorCase{"OfficeMainEntrance", "OfficeScene", "MainEntrance", {0, 0, 0.1f}, 2, {0, 2.2f, 0.3f}},
                      ExitDoorCase{"OfficeSideDoor", "OfficeScene", "SideDoor", {-14.9f, 0, 12}, 3, {-14.7f, 2.2f, 12}}),
    [](const ::testing::TestParamInfo<ExitDoorCase>& info) { return std::string(info.param.name); });

// The lobby's walk-in exit is gone: the main entrance is the way out, so no trigger changes the
// level behind the player's back.
TEST_F(ShipOfficeSceneTest, TheLobbyHasNoWalkInExitAnyMore) {
    ASSERT_TRUE(Load("OfficeScene"));
    EXPECT_EQ(engine::Runtime::Get().Find("MainEntranceExit"), nullptr);
    // The two that remain are the main entrance and the side door; a walk-in exit brought back
    // under another name would make it three.
    EXPECT_EQ(engine::Runtime::Get().FindObjectsOfType<EnterDoorController>().size(), 2u);
}

// ---- Engines ------------------------------------------------------------------------------------

struct EngineCase {
    const char* name;
    const char* scene;
    const char* object;
    const char* engineName;
    engine::Vector3 position;
    // Whether the prop must be denser than 1. The test uses a strict comparison, so a density of
    // exactly 1 counts as not sinking.
    bool sinks;
};

class EnginePropTest : public ShipOfficeSceneTest, public ::testing::WithParamInterface<EngineCase> {};

// Grabbing the prop names its engine as the one in hand and letting go clears it: the scene binds
// the prop's drag events to this engine's own component.
TEST_P(EnginePropTest, LiesInPlaceAndItsDragEventsCarryItsName) {
    const EngineCase& c = GetParam();
    ASSERT_TRUE(Load(c.scene));
    auto* engineComponent = On<EngineController>(c.object);
    ASSERT_NE(engineComponent, nullptr) << c.object;
    ExpectAt(engineComponent->gameObject(), c.position);
    EXPECT_EQ(engineComponent->engineName, c.engineName);
    auto* prop = engineComponent->gameObject().GetComponent<Vorlun::Systems::DraggableObject>();
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->density > 1.0f, c.sinks) << "density " << prop->density;

    // The event is invoked directly, so this covers what the scene has bound to it and not the
    // grabbing itself. The name is checked between the two events because the release must clear
    // it again.
    prop->dragEvent.Invoke();
    ASSERT_TRUE(InventoryManager::EngineInHandsName().has_value());
    EXPECT_EQ(*InventoryManager::EngineInHandsName(), c.engineName);
    prop->releaseEvent.Invoke();
    EXPECT_FALSE(InventoryManager::EngineInHandsName().has_value());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Only the engine in the wreck's hold, on the floor at y -2, has to sink; the two in the office
// must not.
INSTANTIATE_TEST_SUITE_P(
    Engines, EnginePropTest,
    ::testing::Values(EngineCase{"ShipGreen", "ShipScene", "GreenEngine", "green", {10, -2, 12}, true},
                      EngineCase{"OfficePurple", "OfficeScene", "PurpleEngine", "purple", {12, 0, 16}, false},
                      EngineCase{"OfficeRed", "OfficeScene", "RedEngine", "red", {-12, 0, 20}, false}),
    [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

// An engine already returned to its socket stays away when the scene opens again.
TEST_F(ShipOfficeSceneTest, AReturnedEngineIsGoneFromTheWreck) {
    // Has to come before the load, since the point is what a scene does on opening with an engine
    // that is already recorded as returned.
    InventoryManager::AddEngine("green");
    ASSERT_TRUE(Load("ShipScene"));
    int found = 0;
    // The expected engine is switched off, so the search is asked with true to take in inactive
    // objects too.
    for (EngineController* e : engine::Runtime::Get().FindObjectsOfType<EngineController>(true)) {
        if (e->engineName != "green") continue;
        ++found;
        EXPECT_FALSE(e->gameObject().activeSelf());
    }
    // Without this count the loop would also pass if the scene held no green engine at all.
    EXPECT_EQ(found, 1);
}

// ---- Scrap and engine names across the bundled scenes -------------------------------------------

using Json = nlohmann::ordered_json;

// Walks a tree of scene objects depth first, adding one pair for each component of the wanted
// type. A component without the field still adds a pair with an empty value, which is what lets
// the callers report it. The fallback in value() covers only an absent key, so a field that is
// present must be a string. An object without children yields an empty array, which ends the
// recursion.
void Collect(const Json& objects, const std::string& type, const char* field, const std::string& scene,
             std::vector<std::pair<std::string, std::string>>& out) {
    if (!objects.is_array()) return;
    for (const Json& o : objects) {
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == type) out.emplace_back(scene, c.value("fields", Json::object()).value(field, ""));
        Collect(o.value("children", Json::array()), type, field, scene, out);
    }
}

// (scene, value) of every such field in the scene list's scenes, read as the files lie.
std::vector<std::pair<std::string, std::string>> Everywhere(const std::string& type, const char* field) {
    const std::filesystem::path assets(SHIPWRECK_ASSETS_DIR);
    std::ifstream listFile(assets / "Scenes/SceneList.json");
    // With the last argument false, a bad or absent file gives a discarded value instead of an
    // exception, and the is_object check then reports it.
    const Json list = Json::parse(listFile, nullptr, false);
    EXPECT_TRUE(list.is_object());
    std::vector<std::pair<std::string, std::string>> out;
    for (const Json& entry : list.value("scenes", Json::array())) {
        // The list names files without their extension, so an entry "Scenes/A" opens Scenes/A.json
        // under the asset root.
        std::ifstream sceneFile(assets / (entry.value("file", "") + ".json"));
        const Json scene = Json::parse(sceneFile, nullptr, false);
        EXPECT_TRUE(scene.is_object()) << entry.dump();
        // A file that did not parse has already been reported above; it is skipped so that the
        // other scenes are still collected.
        if (scene.is_object()) Collect(scene["objects"], type, field, entry.value("name", ""), out);
    }
    return out;
}

// A recycled scrap is marked for good by its id, so two objects sharing one would vanish together.
TEST(ShipOfficeScrapTest, IdsAreUniqueAcrossTheScenesAndTheWreckAndTheBaseHoldTheirOwnThree) {
    const auto scraps = Everywhere("ScrapController", "scrapId");
    std::map<std::string, std::string> sceneOf;
    for (const auto& [scene, id] : scraps) {
        EXPECT_FALSE(id.empty()) << "a scrap without id in " << scene;
        // emplace leaves an existing entry alone, so on a repeat it->second is still the scene
        // where the id was first seen, and the message can name both places.
        const auto [it, fresh] = sceneOf.emplace(id, scene);
        EXPECT_TRUE(fresh) << id << " in " << scene << " and in " << it->second;
    }
    const std::map<std::string, std::set<std::string>> expected = {
        {"ShipScene",
         {"4e1455e7-d015-4366-9828-7e10defb4c5c", "a4cddfa9-411b-46fb-9e95-797e1168493b",
          "46445fbb-a7df-417b-bc19-74822f90557c"}},
        {"OfficeScene",
         {"d1e45d3b-ce7f-47ea-a9fe-dde2a2997165", "cc88c925-42dc-4f11-aae9-5b2c9ad1ad03",
          "1de9534d-741e-479b-a487-e87236e772e7"}},
    };
    // Whole sets are compared, so an added scrap fails as well as a removed one. Scenes not named
    // here are only held to the uniqueness check above.
    for (const auto& [scene, ids] : expected) {
        std::set<std::string> found;
        for (const auto& [s, id] : scraps)
            if (s == scene) found.insert(id);
        EXPECT_EQ(found, ids) << scene;
    }
}

// The returned engines are stored joined by ",": a name holding one would split into two.
TEST(ShipOfficeScrapTest, NoEngineNameHoldsTheListSeparator) {
    const auto engines = Everywhere("EngineController", "engineName");
    // Guards against a pass on nothing: if the type or field name stopped matching the files, the
    // loop below would have no engine to check.
    EXPECT_GE(engines.size(), 3u);
    for (const auto& [scene, name] : engines) {
        EXPECT_FALSE(name.empty()) << scene;
        EXPECT_EQ(name.find(','), std::string::npos) << name << " in " << scene;
    }
}

struct ScrapPlaceCase {
    const char* name;
    const char* scene;
    const char* object;
    // Where the scrap object must be after the first steps, in world coordinates and to within
    // 0.01 on each axis.
    engine::Vector3 position;
};

class ScrapPlaceTest : public ShipOfficeSceneTest, public ::testing::WithParamInterface<ScrapPlaceCase> {};

// Each scrap lies where the plan puts it, on the Interact layer so the crosshair offers it.
TEST_P(ScrapPlaceTest, LiesWhereThePlanPutsIt) {
    const ScrapPlaceCase& c = GetParam();
    ASSERT_TRUE(Load(c.scene));
    auto* scrap = On<Root::Hints::Scripts::ScrapController>(c.object);
    ASSERT_NE(scrap, nullptr) << c.object;
    ExpectAt(scrap->gameObject(), c.position);
    EXPECT_EQ(scrap->gameObject().layer(), 8);
    // Looks at the parents as well: a scrap that is itself active under a switched-off parent
    // could not be found by the player.
    EXPECT_TRUE(scrap->gameObject().activeInHierarchy());
}

// Three scraps per scene, in step with the three ids that each of these scenes must hold. S5 is
// the raised one, at the catwalk's height of 1.5.
INSTANTIATE_TEST_SUITE_P(Scraps, ScrapPlaceTest,
                         ::testing::Values(ScrapPlaceCase{"S4", "ShipScene", "ScrapS4", {0, 0, 23}},
                                           ScrapPlaceCase{"S5OnTheCatwalk", "ShipScene", "ScrapS5", {9, 1.5f, 19.3f}},
                                           ScrapPlaceCase{"S6", "ShipScene", "ScrapS6", {-12, 0, 5}},
                                           ScrapPlaceCase{"S7", "OfficeScene", "ScrapS7", {4, 0, 9}},
                                           ScrapPlaceCase{"S8", "OfficeScene", "ScrapS8", {-10, 0, 11}},
                                           ScrapPlaceCase{"S9", "OfficeScene", "ScrapS9", {-14, 0, 15}}),
                         [](const ::testing::TestParamInfo<ScrapPlaceCase>& info) { return std::string(info.param.name); });

// ---- The base's archive door and its power event ------------------------------------------------

// The card reader's grant slides the archive's two panels aside over two seconds and adds the
// engines objective; a second grant does not replay the door.
TEST_F(ShipOfficeSceneTest, TheCardReadersGrantSlidesTheArchiveDoorOpen) {
    ASSERT_TRUE(Load("OfficeScene"));
    auto* door = On<Root::Doors::Scripts::DoorController>("ArchiveDoor");
    auto* reader = On<Vorlun::Systems::KeycardLock>("KeycardReader");
    ASSERT_TRUE(door && reader);
    ExpectAt(door->gameObject(), {-10, 0, 14});
    // The wait further down rests on this value: 2.2 seconds is the two-second slide and a small
    // margin. A longer slide needs a longer wait.
    EXPECT_FLOAT_EQ(door->animationDuration, 2);
    ASSERT_EQ(door->items.size(), 2u);
    engine::GameObject* left = door->items[0].part.Get();
    engine::GameObject* right = door->items[1].part.Get();
    ASSERT_TRUE(left && right);
    // Checked before the grant, so that the open state seen afterwards can only have come from it.
    EXPECT_FALSE(door->_isOpen);

    // Raised directly on the reader, so no card or inventory is needed; what is tested is the
    // scene's wiring from this event to the door and the objective.
    reader->OnAccessGranted.Invoke();
    EXPECT_TRUE(door->_isOpen);
    StepSeconds(2.2);
    // Local positions leave out where the door stands in the office, so the panels can be compared
    // as equal and opposite slides of 1.2 from the middle.
    const engine::Vector3 l = left->transform().localPosition();
    const engine::Vector3 r = right->transform().localPosition();
    EXPECT_NEAR(l.x, -1.2f, 0.01f);
    EXPECT_NEAR(r.x, 1.2f, 0.01f);
    EXPECT_NEAR(l.y, 0, 0.01f);
    EXPECT_NEAR(r.z, 0, 0.01f);
    EXPECT_TRUE(On<Vorlun::Systems::TriggerObjective>("KeycardObjective")->isTriggered);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The power objective's event switches the security monitor on.
TEST_F(ShipOfficeSceneTest, PowerRestoredSwitchesTheMonitorOn) {
    ASSERT_TRUE(Load("OfficeScene"));
    std::vector<Vorlun::Systems::ObjectiveEvent*> events;
    // There may be other objective events in the scene, so they are picked by id. Exactly one must
    // match, since a second one would make it unclear which event the objective runs.
    for (auto* e : engine::Runtime::Get().FindObjectsOfType<Vorlun::Systems::ObjectiveEvent>())
        if (e->EventID == "power-restored") events.push_back(e);
    ASSERT_EQ(events.size(), 1u);
    auto* monitor = On<Vorlun::Systems::CCTV>("CCTV");
    ASSERT_NE(monitor, nullptr);
    // The monitor has to start off, or the check at the end would prove nothing.
    EXPECT_FALSE(monitor->isOn);
    events[0]->ExecuteEvent();
    Step();
    EXPECT_TRUE(monitor->isOn);
}

// Taking the break room's fuse completes "Find a fuse", also before the lobby has added it.
TEST_F(ShipOfficeSceneTest, TakingTheFuseCompletesItsObjective) {
    ASSERT_TRUE(Load("OfficeScene"));
    engine::GameObject* fuse = engine::Runtime::Get().Find("Fuse");
    ASSERT_NE(fuse, nullptr);
    // The wider tolerance of 0.05 allows for the small shift of a physics body coming to rest.
    ExpectAt(*fuse, {0, 1, 20}, 0.05f);  // a loose prop, settled on the table
    auto* objective = fuse->GetComponent<Vorlun::Systems::TriggerObjective>();
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->triggerType, Vorlun::Systems::TriggerObjective::TriggerType::Complete);
    EXPECT_EQ(objective->objective, 2);
    // This flag is what covers a fuse taken before the lobby has added the objective.
    EXPECT_TRUE(objective->preComplete);
    // The message is matched by its name, so this also fails if the component's receiving method
    // is renamed.
    fuse->SendMessage("UseObject");  // what the crosshair sends to an item it picked up
    EXPECT_TRUE(objective->isTriggered);
}

// ---- The wreck's drain valve -------------------------------------------------------------------

// Turning the drain valve plays the hold's six-second drain, after which the water is gone, and
// completes the drain objective.
TEST_F(ShipOfficeSceneTest, TheDrainValveDrainsTheHoldAndCompletesItsObjective) {
    ASSERT_TRUE(Load("ShipScene"));
    // The valve object carries both the interaction and the objective, while the animation sits on
    // the water, so a single use has to reach two objects.
    auto* valve = On<Vorlun::Systems::DynamicObject>("DrainValve");
    auto* drain = On<Vorlun::Systems::AnimationPlayEvent>("HoldWater");
    auto* objective = On<Vorlun::Systems::TriggerObjective>("DrainValve");
    ASSERT_TRUE(valve && drain && objective);
    EXPECT_EQ(objective->triggerType, Vorlun::Systems::TriggerObjective::TriggerType::Complete);
    EXPECT_EQ(objective->objective, 4);
    EXPECT_TRUE(objective->preComplete);
    // Fetched before the valve is turned, so the last check works on the same object whatever
    // state the drain leaves it in.
    engine::GameObject* volume = engine::Runtime::Get().Find("HoldWaterVolume");
    ASSERT_NE(volume, nullptr);
    valve->InteractEvent.Invoke();
    EXPECT_TRUE(drain->isPlayed);
    EXPECT_TRUE(objective->isTriggered);
    // Half way through the six seconds the water must still be there but already be below y -0.8,
    // which tells a gradual drain from one that does nothing until its end.
    StepSeconds(3);
    EXPECT_TRUE(drain->gameObject().activeSelf()) << "still draining";
    EXPECT_LT(drain->transform().position().y, -0.8f);
    // Makes 6.5 seconds in all, half a second past the end of the animation.
    StepSeconds(3.5);
    EXPECT_FALSE(drain->gameObject().activeSelf());
    // The volume is a separate object from the visible water, and its collider must go too, or the
    // empty hold would still act as if it were flooded.
    EXPECT_FALSE(volume->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// ---- Door markers -------------------------------------------------------------------------------

struct DoorMarkerCase {
    const char* name;
    const char* scene;
    // The scene the hint's target is in, which need not be the one next door.
    const char* targetScene;
    const char* markerPoint;  // the door's hint point the marker follows
};

class DoorMarkerTest : public ShipOfficeSceneTest, public ::testing::WithParamInterface<DoorMarkerCase> {};

// The scene's own doors and a marker factory as the HUD has it: a target in another scene puts one
// "Exit" over the street door with the lowest number.
TEST_P(DoorMarkerTest, ATargetElsewherePutsExitOverTheLowestNumberedStreetDoor) {
    const DoorMarkerCase& c = GetParam();
    ASSERT_TRUE(Load(c.scene));
    namespace Hints = Root::Hints::Scripts;
    engine::GameObject* canvas = Spawn("MarkerCanvas");
    auto* factory = Spawn("Markers", canvas)->AddComponent<Hints::HintsManagerUIController>();
    engine::GameObject* prefab = Spawn("HintMarker", canvas);
    auto* marker = prefab->AddComponent<Hints::HintTargetController>();
    marker->textLabel = Spawn("Marker", prefab)->AddComponent<engine::Text>();
    // Switched off once it is wired up, so that the template does not act as a marker of its own
    // beside the one the factory makes.
    prefab->SetActive(false);
    factory->hintTargetPrefab = prefab;
    auto* hints = Spawn("TestHints")->AddComponent<Hints::HintsManagerController>();
    hints->hintsManagerUIController = factory;

    // The target carries its own text, yet the marker must read "Exit", because from this scene
    // the way to the target starts at a door.
    hints->SetCurrentTargets({{"Return engine to the ship", "engine-slot-red", c.targetScene}});
    ASSERT_EQ(hints->_currentCreatedControllers.size(), 1u);
    Hints::HintTargetController* made = hints->_currentCreatedControllers[0].Get();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->textLabel.Get(), nullptr);
    EXPECT_EQ(made->textLabel->text(), "Exit");
    ASSERT_NE(made->_target.Get(), nullptr);
    // In the office both doors lead to the street, with numbers 2 and 3, so the marker must follow
    // the main entrance and not the side door.
    EXPECT_EQ(made->_target->name(), c.markerPoint);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The last case aims at the office from the wreck. No door leads there directly, so the marker
// goes to the hatch, the same as for a target in the street.
INSTANTIATE_TEST_SUITE_P(
    Markers, DoorMarkerTest,
    ::testing::Values(DoorMarkerCase{"OfficeToStreet", "OfficeScene", "StreetScene", "MainEntranceMarker"},
                      DoorMarkerCase{"ShipToStreet", "ShipScene", "StreetScene", "HatchMarker"},
                      DoorMarkerCase{"ShipToOfficeThroughTheStreet", "ShipScene", "OfficeScene", "HatchMarker"}),
    [](const ::testing::TestParamInfo<DoorMarkerCase>& info) { return std::string(info.param.name); });

}  // namespace
