/*
 * Follows an engine from the player's grab through its socket to the stored list of returned
 * engines. Grab and release set and clear the name in hands. When the player enters, the socket
 * compares that name with its own, makes the player let go and moves the engine into place over
 * two seconds; then the engine is recorded and hidden, and the socket shows its authored
 * materials. Engine and socket are matched by engineName, so both must hold the same string. The
 * later tests refuse wrong entries, cut the move short and start from a stored list.
 */
#include "Root/Scrap/Scripts/EngineSlotController.h"

#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Root/Scrap/Scripts/EngineController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Progress/ProgressManager.h"
#include "tests/Host/CaseName.h"
#include "tests/Root/Scrap/ScrapFixture.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/UI/PersistentCall.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::ProgressManager;
using Root::Scrap::Scripts::EngineController;
using Root::Scrap::Scripts::EngineSlotController;
using Root::Scrap::Scripts::InventoryManager;
using testscrap::Telemetry;
using Vorlun::Player::DragRigidbody;
using Materials = std::vector<std::shared_ptr<engine::Material>>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The engine's layer and the drag component's InteractLayer share this number; they have to agree
// for a grab to find the engine.
constexpr int PropLayer = 8;
constexpr const char* ExamineButton = "<Gamepad>/buttonNorth";

// Material lists are compared by pointer, so two fresh materials count as different and a match
// means that the very same objects are back.
std::shared_ptr<engine::Material> NewMaterial() { return std::make_shared<engine::Material>(); }

// An engine bay: the socket of the red engine under its bay object, with its authored and its empty
// materials.
struct Bay {
    // The scene owns these objects, so the pointers must not be followed once the scene is
    // replaced or the socket destroyed.
    engine::GameObject* bay = nullptr;
    engine::GameObject* socketObject = nullptr;
    EngineSlotController* socket = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

// The red engine as a draggable prop whose grab and release are bound, as in scene data, to the
// engine's own handlers.
EngineController* MakeEngine(engine::GameObject& prop, const std::string& name) {
    prop.SetLayer(PropLayer);
    prop.AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    // Without gravity the engine stays at its place during the frames before the grab.
    prop.AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* draggable = prop.AddComponent<Vorlun::Systems::DraggableObject>();
    auto* controller = prop.AddComponent<EngineController>();
    controller->engineName = name;
    const engine::Ref<engine::Component> target(controller);
    // Handlers are bound by name, so the compiler does not notice when OnDrag or OnRelease is
    // renamed; these strings have to change along with them.
    draggable->dragEvent.persistentCalls.emplace_back(target, "OnDrag", engine::PersistentCall::Mode::Void);
    draggable->releaseEvent.persistentCalls.emplace_back(target, "OnRelease", engine::PersistentCall::Mode::Void);
    return controller;
}

// The game scene with the drag component on the camera rig (at the origin, looking along +z), the
// red engine straight ahead within reach, and its socket a few metres away.
class EngineSlotTest : public testscrap::ScrapTest {
protected:
    void Configure(Manager& /*m*/) override {
        engine::InstallPhysics();
        // With no layers to look at, the general interaction finds nothing, and the examine button
        // is left to the drag component.
        interact->interactLayers = 0;
        interact->RaycastRange = 5;
        drag = rig->AddComponent<DragRigidbody>();
        drag->InteractLayer = PropLayer;
        playerCollider = player->AddComponent<engine::BoxCollider>();

        prop = Spawn("RedEngine");
        prop->transform().SetPosition({0, 0, 2});
        engineController = MakeEngine(*prop, "red");
        bay = BuildBay();
    }

    Bay BuildBay() {
        Bay b;
        b.bay = Spawn("EngineBay");
        b.bay->transform().SetPosition({6, 0, 6});
        b.socketObject = Spawn("RedSocket", b.bay);
        // Position, rotation and scale all differ from the engine's, so the move has something to
        // change in each and the final comparison cannot pass by chance.
        b.socketObject->transform().SetLocalPosition({0, 1, 0});
        b.socketObject->transform().SetLocalEulerAngles({0, 90, 0});
        b.socketObject->transform().SetLocalScale({2, 2, 2});
        b.renderer = b.socketObject->AddComponent<engine::MeshRenderer>();
        // The socket remembers the materials it finds at start as its filled look, so they are set
        // before its first frame.
        b.renderer->SetSharedMaterials(authored);
        b.socketObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
        b.socket = b.socketObject->AddComponent<EngineSlotController>();
        b.socket->engineName = "red";
        b.socket->emptyMaterials = empty;
        return b;
    }

    // A failed assertion leaves only this helper, not the test that called it, so checks after a
    // failed grab may fail as a consequence. The frame before the tap lets the components start.
    void Grab() {
        Step();
        Tap(ExamineButton);
        ASSERT_TRUE(drag->isObjectHeld) << logs.Dump();
        ASSERT_EQ(InventoryManager::EngineInHandsName(), "red");
    }
    // The entry is handed to the socket directly, so no test has to move the player or wait for a
    // physics step.
    void WalkIn() { bay.socket->OnTriggerEnter(*playerCollider); }
    Materials Shown() const { return bay.renderer->sharedMaterials(); }

    Materials authored{NewMaterial(), NewMaterial()};
    Materials empty{NewMaterial()};
    DragRigidbody* drag = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
    engine::GameObject* prop = nullptr;
    EngineController* engineController = nullptr;
    Bay bay;
};

TEST_F(EngineSlotTest, DroppingTheEngineAnywhereClearsTheNameAndAGrabSetsItAgain) {
    Grab();
    StepSeconds(0.6);  // past the anti-spam wait
    Tap(ExamineButton);
    ASSERT_FALSE(drag->isObjectHeld);
    EXPECT_FALSE(InventoryManager::EngineInHandsName().has_value());
    // Back where it lay, for the next grab: the release gave it its gravity again.
    auto* body = prop->GetComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({});
    prop->transform().SetPosition({0, 0, 2});
    StepSeconds(0.6);
    Tap(ExamineButton);
    EXPECT_EQ(InventoryManager::EngineInHandsName(), "red");
    // One event for each grab and drop, in order: a handler that ran twice would show up here.
    EXPECT_EQ(Telemetry(), (Pairs{{"PickupEngine", "red"}, {"DropEngine", "red"}, {"PickupEngine", "red"}}));
}

TEST_F(EngineSlotTest, WalkingInWithTheEngineDropsItAndMovesItIntoPlaceOverTwoSeconds) {
    EXPECT_EQ(Shown(), empty);
    Grab();
    // No button is tapped, so it is the socket that ends the drag. That release runs the engine's
    // own handler, which is why DropEngine precedes InstallEngine and the name is already gone
    // while the move goes on.
    WalkIn();
    EXPECT_FALSE(drag->isObjectHeld);
    EXPECT_FALSE(InventoryManager::EngineInHandsName().has_value()) << "the release cleared it";
    EXPECT_EQ(Telemetry(), (Pairs{{"PickupEngine", "red"}, {"DropEngine", "red"}, {"InstallEngine", "red"}}));
    // Leaving PropLayer keeps the engine from being grabbed during the move. Its new parent is
    // also the socket's parent, so the local scales can be compared at the end.
    EXPECT_EQ(prop->layer(), 0);
    EXPECT_EQ(prop->parent(), bay.bay);

    // 1.9 seconds fall just short of the two-second move and 1.9 + 0.2 = 2.1 lie just past it, so
    // the two groups of checks enclose its end.
    StepSeconds(1.9);
    EXPECT_EQ(Shown(), empty) << "the socket stays empty during the move";
    EXPECT_FALSE(InventoryManager::HasEngine("red"));
    EXPECT_TRUE(prop->activeSelf());

    StepSeconds(0.2);
    EXPECT_EQ(Shown(), authored);
    EXPECT_TRUE(InventoryManager::HasEngine("red"));
    EXPECT_EQ(ProgressManager::GetString("x_founded_engines"), "red");
    EXPECT_FALSE(prop->activeSelf());
    const engine::Transform& to = bay.socketObject->transform();
    EXPECT_NEAR(engine::Distance(prop->transform().position(), to.position()), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Distance(prop->transform().localScale(), to.localScale()), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(prop->transform().rotation(), to.rotation()), 0.0f, 0.01f);
    EXPECT_EQ(bay.socket->PendingInstalls(), 0);
}

struct RefusalCase {
    std::string name;
    bool grab;
    std::optional<std::string> inHands;  // written over what the grab set
    bool player;                          // the entering collider is the player's
};

class EngineSlotRefusalTest : public EngineSlotTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EngineSlotRefusalTest, NothingHappensUnlessThePlayerBringsThisSocketsEngine) {
    const RefusalCase& c = GetParam();
    Step();
    if (c.grab) Grab();
    if (c.inHands) InventoryManager::SetEngineInHandsName(c.inHands);
    auto* crate = Spawn("Crate")->AddComponent<engine::BoxCollider>();
    Step();
    bay.socket->OnTriggerEnter(c.player ? static_cast<engine::Collider&>(*playerCollider) : *crate);
    // 2.5 seconds outlast the move, so an installation started by mistake would have finished and
    // left its record.
    StepSeconds(2.5);
    EXPECT_EQ(drag->isObjectHeld, c.grab) << "nothing was dropped";
    EXPECT_EQ(testscrap::TelemetryCount("InstallEngine"), 0);
    EXPECT_EQ(prop->parent(), nullptr);
    EXPECT_TRUE(prop->activeSelf());
    EXPECT_EQ(Shown(), empty);
    EXPECT_FALSE(InventoryManager::HasEngine("red"));
}

// Each case fails a single condition. In AnotherEngine the red engine is still held but the name
// in hands is "blue", so the refusal follows from the name and not from the object.
INSTANTIATE_TEST_SUITE_P(Entries, EngineSlotRefusalTest,
                         ::testing::Values(RefusalCase{"NotThePlayer", true, std::nullopt, false},
                                           RefusalCase{"AnotherEngine", true, "blue", true},
                                           RefusalCase{"EmptyHands", false, std::nullopt, true}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(EngineSlotTest, WithoutAnActiveEngineObjectNothingIsInstalled) {
    Step();
    prop->SetActive(false);
    // No grab happens here, so the name is written directly. It matches the socket, which leaves
    // the inactive engine as the only reason to refuse.
    InventoryManager::SetEngineInHandsName("red");
    WalkIn();
    StepSeconds(2.5);
    EXPECT_EQ(testscrap::TelemetryCount("InstallEngine"), 0);
    EXPECT_FALSE(InventoryManager::HasEngine("red"));
    EXPECT_EQ(Shown(), empty);
}

// An installation cut short must still record the engine: the move is only its picture.
enum class Cut { SceneUnload, Quit, EngineDestroyed, SocketDestroyed };

// The flag socketRemains tells whether the socket and its renderer may still be read after the
// cut.
struct CutCase {
    std::string name;
    Cut cut;
    bool socketRemains;
};

class EngineSlotCutTest : public EngineSlotTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(EngineSlotCutTest, AnInstallationCutShortStillRecordsTheEngine) {
    const CutCase& c = GetParam();
    Grab();
    WalkIn();
    // A quarter of the move has passed. The assertion proves that nothing is recorded yet, so a
    // record found after the cut was caused by the cut.
    StepSeconds(0.5);
    ASSERT_FALSE(InventoryManager::HasEngine("red"));
    switch (c.cut) {
        case Cut::SceneUnload: NewScene("NextScene"); break;
        case Cut::Quit: engine::Runtime::Get().Quit(); break;
        case Cut::EngineDestroyed: engine::Destroy(prop); break;
        case Cut::SocketDestroyed: engine::Destroy(bay.socketObject); break;
    }
    // Destruction and the scene change get a frame to take effect. After Quit() none is run, so
    // the record has to be written within that call.
    if (c.cut != Cut::Quit) Step();
    EXPECT_TRUE(InventoryManager::HasEngine("red"));
    EXPECT_EQ(ProgressManager::GetString("x_founded_engines"), "red");
    if (c.socketRemains) {
        EXPECT_EQ(Shown(), authored) << "the socket is not left empty";
        EXPECT_EQ(bay.socket->PendingInstalls(), 0);
    }
    // 0.5 + 2.0 = 2.5 seconds go beyond the planned end of the move. A single entry shows that the
    // engine was not recorded a second time.
    StepSeconds(2.0);  // the cut move sends nothing more
    EXPECT_EQ(InventoryManager::FoundedEngines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cuts, EngineSlotCutTest,
                         ::testing::Values(CutCase{"SceneUnload", Cut::SceneUnload, false},
                                           CutCase{"Quit", Cut::Quit, true},
                                           CutCase{"EngineDestroyed", Cut::EngineDestroyed, true},
                                           CutCase{"SocketDestroyed", Cut::SocketDestroyed, false}),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(EngineSlotTest, TheSocketHidesTheEngineOnceItsObjectIsGoneDuringTheMove) {
    Grab();
    WalkIn();
    StepSeconds(0.5);
    // The engine outlives its socket here. If nothing hid it, it would stay visible halfway to its
    // place although it already counts as returned.
    engine::Destroy(bay.socketObject);
    Step();
    EXPECT_FALSE(prop->activeSelf()) << "the engine sits in its socket now";
}

TEST_F(EngineSlotTest, AnEngineDestroyedInHandClearsTheNameWithoutADrop) {
    Grab();
    engine::Destroy(prop);
    // No release takes place, so no DropEngine is sent. The name still has to go, or the task list
    // would keep asking for the return of an engine that no longer exists.
    Step(2);
    EXPECT_FALSE(InventoryManager::EngineInHandsName().has_value());
    EXPECT_EQ(testscrap::TelemetryCount("DropEngine"), 0);
}

// ---- Start-up in a later session

struct StartCase {
    std::string name;
    std::string stored;
    bool engineShown;
    bool socketFull;
};

// EngineSlotTest creates engine and socket in its own set-up, while here the stored list has to be
// written before they start, hence the plain engine fixture.
class EngineStartTest : public testhost::EngineTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EngineStartTest, EngineAndSocketReadTheReturnedEnginesAtStart) {
    const StartCase& c = GetParam();
    engine::InstallPhysics();
    ProgressManager::SetString("x_founded_engines", c.stored);
    const Materials authored{NewMaterial()};
    const Materials empty{NewMaterial()};
    engine::GameObject* prop = Spawn("RedEngine");
    MakeEngine(*prop, "red");
    engine::GameObject* socketObject = Spawn("RedSocket");
    auto* renderer = socketObject->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials(authored);
    auto* socket = socketObject->AddComponent<EngineSlotController>();
    socket->engineName = "red";
    socket->emptyMaterials = empty;
    Step();
    EXPECT_EQ(prop->activeSelf(), c.engineShown);
    EXPECT_EQ(renderer->sharedMaterials(), c.socketFull ? authored : empty);
    // The authored materials are remembered even when the empty ones are shown. Taken after the
    // swap, they would be the empty ones, and a later installation could not restore the filled
    // look.
    EXPECT_EQ(socket->_defaultMaterials, authored);
}

// In "blue,red" the name comes second, so the stored text has to be searched entry by entry and
// not compared as a whole.
INSTANTIATE_TEST_SUITE_P(Stored, EngineStartTest,
                         ::testing::Values(StartCase{"NothingReturned", "", true, false},
                                           StartCase{"ThisOneReturned", "blue,red", false, true},
                                           StartCase{"AnotherReturned", "blue", true, false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
