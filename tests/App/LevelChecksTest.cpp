// Checks over the bundled scenes for data the game only expects: a task's marker, a door's arrival,
// the game manager's kit, scrap ids and engine names. A failure names the scene and the object, so
// a broken scene is found here and not by a player who gets no marker or lands nowhere.
#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Root/Doors/Scripts/DoorsManagerController.h"
#include "Root/Doors/Scripts/EnterDoorController.h"
#include "Root/Hints/Scripts/HintTargetLabel.h"
#include "Root/Hints/Scripts/ScrapController.h"
#include "Root/Scrap/Scripts/EngineController.h"
#include "Root/Scrap/Scripts/EngineSlotController.h"
#include "Root/Train/Scripts/TrainManager.h"

#include "Engine/Core/Runtime.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Root::Doors::Scripts::DoorsManagerController;
using Root::Hints::Scripts::HintTargetLabel;
using Root::Hints::Scripts::ScrapController;
using Root::Scrap::Scripts::EngineController;
using Root::Scrap::Scripts::EngineSlotController;
using Root::Train::Scripts::TrainManager;

// The order counts: the first test takes index 1 as the street, and of two scenes sharing a scrap
// id the later one is reported as repeating it. A new game scene has to be added here to be
// checked at all.
const std::vector<std::string> GameScenes = {"ShipStartScene", "StreetScene", "ShipScene", "OfficeScene"};

// What the checks need of one scene, read once while it is loaded.
struct SceneFacts {
    // Also the key under which Check finds a scene when a task or a door points to it. The facts
    // are copied strings, numbers and positions, not pointers to components, because they are
    // compared after other scenes have been loaded.
    std::string scene;
    std::map<std::string, std::string> labels;  // hint target id -> object path
    // One way out of the scene: the object, the scene it leads to, and the number that must turn
    // up among that scene's arrivals. Gather fills the members by position, so their order must
    // stay.
    struct Door {
        std::string path, target;
        int number = 0;
    };
    std::vector<Door> doors;
    std::set<int> arrivals;  // levelDoors numbers
    bool hasDoorsManager = false;
    std::map<std::string, std::string> scraps;   // scrap id -> object path
    std::map<std::string, std::string> engines;  // engine name -> object path
    std::map<std::string, std::string> sockets;  // engine name -> object path
    // Filled for each scene, but Check reports it only where the scene has an inventory.
    std::vector<std::string> missingKit;         // what the game manager's object lacks
    std::string gameManagerPath;
    bool hasInventory = false;
    // Stays empty when no DragRigidbody has a valid SpawnPosition, so it must be tested before
    // use.
    std::optional<engine::Vector3> spawnPosition;  // where a carried prop lands on arrival
};

// A component marked for destruction can still be returned by GetComponent, so it is treated as
// absent. The broken case that destroys a component needs this, because its scene is read before
// another frame runs.
template <typename T>
bool Has(engine::GameObject& object) {
    const T* component = object.GetComponent<T>();
    return component && !component->IsPendingDestroy();
}

// Reads the scene that is loaded at the moment; the name passed in only labels the result, so it
// has to be the name of that scene.
SceneFacts Gather(const std::string& scene) {
    engine::Runtime& rt = engine::Runtime::Get();
    SceneFacts f;
    f.scene = scene;
    for (HintTargetLabel* label : rt.FindObjectsOfType<HintTargetLabel>(true))
        f.labels.emplace(label->id, label->gameObject().Path());
    for (EnterDoorController* door : rt.FindObjectsOfType<EnterDoorController>(true))
        f.doors.push_back({door->gameObject().Path(), door->nextSceneName, door->enterNumber});
    for (DoorsManagerController* manager : rt.FindObjectsOfType<DoorsManagerController>(true)) {
        f.hasDoorsManager = true;
        // An entry without a valid position gives the player no place to stand, so its number is
        // left out and a door that uses it is reported as having no arrival.
        for (const DoorsManagerController::DoorWrapped& entry : manager->levelDoors)
            if (entry.position.IsValid()) f.arrivals.insert(entry.number);
    }
    for (ScrapController* scrap : rt.FindObjectsOfType<ScrapController>(true))
        f.scraps.emplace(scrap->scrapId, scrap->gameObject().Path());
    for (EngineController* engine : rt.FindObjectsOfType<EngineController>(true))
        f.engines.emplace(engine->engineName, engine->gameObject().Path());
    for (EngineSlotController* socket : rt.FindObjectsOfType<EngineSlotController>(true))
        f.sockets.emplace(socket->engineName, socket->gameObject().Path());
    f.hasInventory = !rt.FindObjectsOfType<Vorlun::Systems::Inventory>(true).empty();
    if (engine::GameObject* manager = rt.Find("GameManager")) {
        f.gameManagerPath = manager->Path();
        // Each row joins a component's name, used in the message, with the test for it, so a gap
        // is reported by name. A further required component is one more row.
        const std::vector<std::pair<const char*, std::function<bool(engine::GameObject&)>>> kit = {
            {"Vorlun_GameManager", Has<Vorlun::Systems::Vorlun_GameManager>},
            {"SaveGameHandler", Has<Vorlun::Systems::SaveGameHandler>},
            {"MenuController", Has<::MenuController>},
            {"OptionsController", Has<::OptionsController>},
            {"CutsceneManager", Has<::CutsceneManager>},
            {"FloatingIconManager", Has<Vorlun::Systems::FloatingIconManager>},
            {"Inventory", Has<Vorlun::Systems::Inventory>},
            {"ObjectiveManager", Has<Vorlun::Systems::ObjectiveManager>}};
        for (const auto& [name, has] : kit)
            if (!has(*manager)) f.missingKit.push_back(name);
    } else {
        // With no such object there is nothing to search for components, so one entry stands for
        // the whole kit.
        f.missingKit.push_back("the object \"GameManager\"");
    }
    // The position is copied now, while the scene is loaded, because the object does not outlive
    // the next load.
    for (Vorlun::Player::DragRigidbody* drag : rt.FindObjectsOfType<Vorlun::Player::DragRigidbody>(true))
        if (drag->SpawnPosition.IsValid()) f.spawnPosition = drag->SpawnPosition->transform().position();
    return f;
}

// Every task the game can show, with the scene its target lies in: the tutorial's steps as the
// train shows them, and the carried-engine and full-bar tasks for every engine of the game.
// The tutorial's tasks are read with no scene loaded: its last step ends the tutorial in the base.
using Tasks = std::vector<Root::Hints::Scripts::Models::TaskDetails>;

Tasks TutorialTasks() {
    Tasks tasks;
    // TrainManager keeps the current step in static state, so each step has to be set before its
    // tasks are read. The fixture expects seven tasks from these seven steps.
    for (int step = 0; step <= 6; ++step) {
        TrainManager::SetCurrentStep(step);
        for (auto& task : TrainManager::GetCurrentTasks()) tasks.push_back(task);
    }
    return tasks;
}

// Adds to the tutorial one task per engine found in the scenes, so a new engine is covered without
// touching this code. An engine named "red", in whatever scene it lies, requires a label
// "engine-slot-red" in StreetScene.
Tasks AllTasks(const Tasks& tutorial, const std::vector<SceneFacts>& scenes) {
    Tasks tasks = tutorial;
    for (const SceneFacts& f : scenes)
        for (const auto& [name, path] : f.engines)
            tasks.push_back({"Return engine to the ship", Root::Hints::Scripts::Models::HintTarget{
                                                              "Return engine", "engine-slot-" + name, "StreetScene"}});
    tasks.push_back({"Move scrap to the ship", Root::Hints::Scripts::Models::HintTarget{"Recycler", "recycler", "StreetScene"}});
    return tasks;
}

// One message per problem, naming the scene and the object (or the id the scene lacks).
std::vector<std::string> Check(const Tasks& tutorial, const std::vector<SceneFacts>& scenes) {
    std::vector<std::string> problems;
    // The pointers lead into the caller's vector, which outlives this call and is not changed
    // during it.
    std::map<std::string, const SceneFacts*> byName;
    for (const SceneFacts& f : scenes) byName[f.scene] = &f;

    for (const auto& task : AllTasks(tutorial, scenes)) {
        // A task may come without a target; then there is no marker to look for.
        if (!task.HintTarget) continue;
        const auto& target = *task.HintTarget;
        auto it = byName.find(target.Scene);
        if (it == byName.end()) {
            problems.push_back(target.Scene + ": the task \"" + task.Description + "\" points into a scene the game lacks");
            // Without the scene there are no labels to search, so one message is enough for this
            // task.
            continue;
        }
        if (!it->second->labels.count(target.HintTargetId))
            problems.push_back(target.Scene + ": no HintTargetLabel \"" + target.HintTargetId + "\" for the task \"" +
                               task.Description + "\"");
    }

    // Lives outside the loop over the scenes because scrap ids must be unique across the whole
    // game, not just within one scene.
    std::map<std::string, std::string> scrapOwner;
    for (const SceneFacts& f : scenes) {
        for (const SceneFacts::Door& door : f.doors) {
            auto it = byName.find(door.target);
            if (it == byName.end()) {
                problems.push_back(f.scene + ": " + door.path + " leads to \"" + door.target + "\", which the game lacks");
                continue;
            }
            // The number is looked up in the scene the door leads to, and the message opens with
            // that scene, since the entry is missing there. A door in ShipScene with number 1 into
            // StreetScene needs a 1 among the street's arrivals.
            if (!it->second->arrivals.count(door.number))
                problems.push_back(door.target + ": no levelDoors entry " + std::to_string(door.number) + " for " +
                                   f.scene + "'s " + door.path);
        }
        // Only a scene with an inventory has to carry the kit. If the game manager was not found,
        // its path is empty and the plain object name stands in for it.
        if (f.hasInventory)
            for (const std::string& missing : f.missingKit)
                problems.push_back(f.scene + ": " + (f.gameManagerPath.empty() ? std::string("GameManager") : f.gameManagerPath) +
                                   " lacks " + missing);
        for (const auto& [id, path] : f.scraps) {
            if (id.empty()) problems.push_back(f.scene + ": " + path + " has no scrapId");
            // The first scene to use an id becomes its owner. When emplace finds the id taken, it
            // returns the existing entry, so the message can name both objects.
            auto [owner, fresh] = scrapOwner.emplace(id, f.scene + "'s " + path);
            if (!fresh) problems.push_back(f.scene + ": " + path + " repeats the scrap id \"" + id + "\" of " + owner->second);
        }
        for (const auto& [name, path] : f.engines)
            if (name.empty() || name.find(',') != std::string::npos)
                problems.push_back(f.scene + ": " + path + " has the engine name \"" + name + "\" (empty or with a \",\")");
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

class LevelChecksTest : public testhost::EngineTest {
protected:
    // The scene list comes before any load, and the tutorial's tasks are read while no scene is
    // loaded yet. Gtest skips the test body when an ASSERT fails in here, so the tests can rely on
    // both.
    void SetUp() override {
        testhost::EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        tutorial = TutorialTasks();
        ASSERT_EQ(tutorial.size(), 7u);
    }
    Tasks tutorial;
    // The edit runs between loading and gathering with no frame stepped in between, so the facts
    // show exactly what it changed. By default it is an empty function, which tests as false and
    // is skipped.
    SceneFacts Load(const std::string& scene, const std::function<void()>& edit = {}) {
        EXPECT_TRUE(engine::Runtime::Get().LoadSceneNow(scene)) << scene;
        if (edit) edit();
        return Gather(scene);
    }
    // Loads the scenes one after another and applies the edit only to the one named. The others
    // stay as bundled, so a problem found can be traced to the edit. The default empty name
    // matches no scene.
    std::vector<SceneFacts> LoadAll(const std::string& edited = {}, const std::function<void()>& edit = {}) {
        std::vector<SceneFacts> all;
        for (const std::string& scene : GameScenes) all.push_back(Load(scene, scene == edited ? edit : nullptr));
        return all;
    }
};

TEST_F(LevelChecksTest, TheBundledScenesPassEveryCheck) {
    const std::vector<SceneFacts> scenes = LoadAll();
    const std::vector<std::string> problems = Check(tutorial, scenes);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // The tutorial's engines each have a socket under the hull of the street.
    const SceneFacts& street = scenes[1];
    // Looks from the engines to the sockets: each engine name, whatever its scene, must be a
    // socket name in the street. The count below then fixes how many sockets there are.
    for (const SceneFacts& f : scenes)
        for (const auto& [name, path] : f.engines)
            EXPECT_TRUE(street.sockets.count(name)) << f.scene << ": " << path << " has no socket \"" << name << "\"";
    EXPECT_EQ(street.sockets.size(), 5u);
}

// An engine carried through a door lands where the arrival scene puts carried props.
TEST_F(LevelChecksTest, EveryDoorsTargetHasASpotForACarriedEngine) {
    const std::vector<SceneFacts> scenes = LoadAll();
    const std::map<std::string, engine::Vector3> spots = {
        {"StreetScene", {0, 0.6f, 0}}, {"ShipScene", {0, 0.6f, 3}}, {"OfficeScene", {0, 0.6f, 2}}};
    for (const SceneFacts& f : scenes) {
        auto it = spots.find(f.scene);
        // ShipStartScene has no entry in the table and is passed over.
        if (it == spots.end()) continue;
        // Must be fatal, since the lines below read the optional.
        ASSERT_TRUE(f.spawnPosition) << f.scene << ": the DragRigidbody has no SpawnPosition";
        EXPECT_NEAR(f.spawnPosition->x, it->second.x, 1e-3f) << f.scene;
        EXPECT_NEAR(f.spawnPosition->y, it->second.y, 1e-3f) << f.scene;
        EXPECT_NEAR(f.spawnPosition->z, it->second.z, 1e-3f) << f.scene;
    }
}

// Each check fires on a scene broken the way it guards against, and its message names the scene
// and the object.
struct BrokenCase {
    const char* name;
    const char* scene;
    // Runs while the scene is loaded and changes its live objects, just before the facts are read.
    std::function<void()> breakIt;
    std::vector<const char*> message;  // parts the message holds
};

// Gtest finds this overload through the type's namespace and prints the case's name with a
// failure; without it the parameter would appear as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Takes over the set-up and the loading helpers of the plain fixture, so the broken scenes pass
// through the same Check as the good ones.
class LevelChecksBrokenTest : public LevelChecksTest, public ::testing::WithParamInterface<BrokenCase> {};

// Returns null when the scene has no such component; the cases assert the result before changing
// it.
template <typename T>
T* First() {
    auto all = engine::Runtime::Get().FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

TEST_P(LevelChecksBrokenTest, IsReportedNamingTheSceneAndTheObject) {
    const BrokenCase& c = GetParam();
    const std::vector<std::string> problems = Check(tutorial, LoadAll(c.scene, c.breakIt));
    ASSERT_FALSE(problems.empty());
    // All parts must stand in the same message, so hits scattered over several problems do not
    // count. Further problems are allowed, because one fault can cause more than one: a removed
    // arrival is reported for each door that uses it.
    const bool named = std::any_of(problems.begin(), problems.end(), [&c](const std::string& problem) {
        return std::all_of(c.message.begin(), c.message.end(),
                           [&problem](const char* part) { return problem.find(part) != std::string::npos; });
    });
    EXPECT_TRUE(named) << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Bundled, LevelChecksBrokenTest,
    ::testing::Values(
        BrokenCase{"LabelMissing", "StreetScene",
                   [] {
                       // Renames each label with this id, so that no second one can still satisfy
                       // the task.
                       for (HintTargetLabel* label : engine::Runtime::Get().FindObjectsOfType<HintTargetLabel>(true))
                           if (label->id == "recycler") label->id = "recycler-old";
                   },
                   {"StreetScene", "\"recycler\"", "Move scrap to recycler"}},
        BrokenCase{"ArrivalMissing", "StreetScene",
                   [] {
                       auto* manager = First<DoorsManagerController>();
                       // A failed ASSERT leaves only this lambda, and the scene is then read
                       // unbroken; the recorded failure still marks the test as failed.
                       ASSERT_TRUE(manager);
                       // With number 1 gone from the street's arrivals, a door in ShipScene that
                       // leads there with this number has no match, so the message names both
                       // scenes.
                       std::erase_if(manager->levelDoors, [](const auto& d) { return d.number == 1; });
                   },
                   {"StreetScene", "levelDoors entry 1", "ShipScene"}},
        BrokenCase{"KitIncomplete", "OfficeScene",
                   [] {
                       engine::GameObject* manager = engine::Runtime::Get().Find("GameManager");
                       ASSERT_TRUE(manager);
                       // The component may still be attached when the facts are read, which is why
                       // Has looks at the pending mark.
                       engine::Destroy(manager->GetComponent<::CutsceneManager>());
                   },
                   {"OfficeScene", "GameManager", "CutsceneManager"}},
        BrokenCase{"ScrapIdRepeated", "ShipScene",
                   [] {
                       auto* scrap = First<ScrapController>();
                       ASSERT_TRUE(scrap);
                       // The street is scanned before ShipScene and already has a scrap with this
                       // id. The message therefore opens with ShipScene and names the street's
                       // object as the owner.
                       scrap->scrapId = "train-1";
                   },
                   {"ShipScene", "repeats the scrap id \"train-1\"", "StreetScene"}},
        BrokenCase{"EngineNameWithComma", "OfficeScene",
                   [] {
                       auto* engine = First<EngineController>();
                       ASSERT_TRUE(engine);
                       // The new name also changes the label that AllTasks asks for, to
                       // "engine-slot-red,purple", so a missing marker in StreetScene can be
                       // reported besides. The expected parts pick out the message about the name
                       // itself.
                       engine->engineName = "red,purple";
                   },
                   {"OfficeScene", "\"red,purple\""}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
