/*
 * Loads the bundled scenes by name and checks what is authored in them: positions, layers, marker
 * labels, references between components and the calls bound to events. Several tests then invoke
 * those events or press the buttons, and follow the effect through the HUD windows, the inventory
 * and the launch step. The parameterised suites hold one table row per object, so moving a prop in
 * the scene means changing its row too. Every test goes through Load first and ends by requiring
 * an empty error log. InventoryManager and TrainManager are reached through static calls, so their
 * state is not tied to a scene object.
 */
#include "Core/Base/Animation/AnimationEvent.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"
#include "Core/Base/Interact/UIObjectInfo.h"
#include "Core/Base/Misc/ImpactEffect.h"
#include "Core/Base/Triggers/Events/TriggerEvent.h"
#include "Root/Common/FadeController.h"
#include "Root/Common/SplashSceneController.h"
#include "Root/Common/WakeUpController.h"
#include "Root/Doors/Scripts/EnterDoorController.h"
#include "Root/Equipment/Scripts/EquipmentComputerController.h"
#include "Root/Equipment/Scripts/EquipmentItemUIController.h"
#include "Root/Equipment/Scripts/EquipmentUIController.h"
#include "Root/Hints/Scripts/HintTargetLabel.h"
#include "Root/Hints/Scripts/ScrapController.h"
#include "Root/Scrap/Scripts/EngineController.h"
#include "Root/Scrap/Scripts/EngineSlotController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Scrap/Scripts/ScrapRecyclerController.h"
#include "Root/Train/Scripts/ShipLaunchController.h"
#include "Root/Train/Scripts/TrainManager.h"
#include "Root/Ui/InGameUi/ScrapRecyclerUIController.h"
#include "Root/Ui/InGameUi/ShipCountUiController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextLabel.h"
#include "Engine/UI/Toggle.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Root::Hints::Scripts::HintTargetLabel;
using Root::Scrap::Scripts::InventoryManager;
using Root::Train::Scripts::TrainManager;

// Fixture shared by the scene tests. The lookup helpers return null for something missing instead
// of failing, so a test has to check the pointer before it uses it.
class SceneDataTest : public testhost::EngineTest {
protected:
    // The bundled scene list has to be in place before a scene can be loaded by name. A failed
    // ASSERT here leaves Load alone and the test body still runs on, which is one more reason for
    // the null checks after each lookup. Two frames are stepped by default; a test that looks at
    // the opening moments passes 1, and 0 leaves the scene unstepped.
    void Load(const std::string& scene, int frames = 2) {
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow(scene));
        if (frames > 0) Step(frames);
    }
    static engine::GameObject* Named(const char* name) { return engine::Runtime::Get().Find(name); }
    template <typename T>
    static T* On(const char* name) {
        // A missing object and an object without the component both come back as null, so a
        // failure does not tell which of the two it was.
        engine::GameObject* o = Named(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::optional<std::string> LabelOf(const engine::GameObject& o) {
        // An empty optional means there is no HintTargetLabel at all. A label whose id is empty
        // gives an empty string instead, and the two compare as different.
        const auto* label = o.GetComponent<HintTargetLabel>();
        if (!label) return std::nullopt;
        return label->id;
    }
    static void ExpectAt(engine::Vector3 actual, engine::Vector3 expected) {
        // Compared axis by axis within a millimetre-sized tolerance, because values such as 29.8f
        // have no exact float form and may be rounded again on their way through the transform.
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }
    // The one editor-bound call of an event: its target component and method.
    template <typename T, typename Event>
    static void ExpectCall(const Event& event, const T* target, const char* method) {
        // ASSERT rather than EXPECT, since the next lines index the first entry. Exactly one call
        // is required: a second binding on the same event would run something extra and fails here
        // as well.
        ASSERT_EQ(event.persistentCalls.size(), 1u);
        EXPECT_EQ(event.persistentCalls[0].target.Get(), target);
        EXPECT_EQ(event.persistentCalls[0].method, method);
    }
    // Climbs from the parent, so the HUD object itself does not count as being under the HUD. The
    // name and the Canvas must be found on the same ancestor; an object merely called HUD does not
    // satisfy it.
    static bool UnderHud(const engine::GameObject& o) {
        for (const engine::GameObject* a = o.parent(); a; a = a->parent())
            if (a->name() == "HUD" && a->GetComponent<engine::Canvas>()) return true;
        return false;
    }
};

// ---- The street's pick-ups, machines, engines, sockets and doors ----

struct ScrapCase {
    // Used twice: to find the object in the scene and to name the test case.
    const char* object;
    engine::Vector3 position;
    // Compared as plain text with the component's scrapId, so the ids have to stay as they are in
    // the scene. The recycler test below uses the first two again when it fills the inventory.
    const char* scrapId;
    const char* label;  // the marker label of the tutorial's two, else none
};

class StreetScrapTest : public SceneDataTest, public ::testing::WithParamInterface<ScrapCase> {};

TEST_P(StreetScrapTest, LiesInPlaceWithItsFixedIdAndLabel) {
    const ScrapCase& c = GetParam();
    Load("StreetScene");
    engine::GameObject* scrap = Named(c.object);
    ASSERT_NE(scrap, nullptr);
    const auto* controller = scrap->GetComponent<Root::Hints::Scripts::ScrapController>();
    ASSERT_NE(controller, nullptr);
    // Both sides become a string comparison; the row holds a C string, the component its own id.
    EXPECT_EQ(controller->scrapId, c.scrapId);
    ExpectAt(scrap->transform().position(), c.position);
    EXPECT_EQ(scrap->layer(), 8) << "the crosshair reaches the Interact layer only";
    EXPECT_TRUE(scrap->activeInHierarchy());
    EXPECT_NE(scrap->GetComponent<engine::BoxCollider>(), nullptr);
    // A null label in the row turns into an empty optional, so for ScrapS1 the mere presence of a
    // label component fails the test, whatever its id is.
    EXPECT_EQ(LabelOf(*scrap), c.label ? std::optional<std::string>(c.label) : std::nullopt);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The two tutorial pieces use one text for both id and label, while the other three have a
// generated-looking id and no label. The last argument passes the row's index and object to
// CaseName to name each case.
INSTANTIATE_TEST_SUITE_P(
    Scraps, StreetScrapTest,
    ::testing::Values(ScrapCase{"ScrapTrain1", {-4, 0, -15}, "train-1", "train-1"},
                      ScrapCase{"ScrapTrain2", {5, 0, -5}, "train-2", "train-2"},
                      ScrapCase{"ScrapS1", {-9, 0, 26}, "8b08df7b-c50c-4a9c-86ab-25f18a27d80b", nullptr},
                      ScrapCase{"ScrapS2", {9, 0, -30}, "b9c52d48-56b9-4506-9569-f3519883440c", nullptr},
                      ScrapCase{"ScrapS3", {-14, 0, -4}, "fd372d31-d33d-4d4a-939e-311a6d8ded2f", nullptr}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.object); });

class StreetSceneTest : public SceneDataTest {};

// The recycler and the terminal open the street's own HUD windows, and the recycler plays its
// done sound on its own source when the panel is claimed.
TEST_F(StreetSceneTest, TheRecyclerAndTheComputerOpenTheirHudWindows) {
    Load("StreetScene");
    engine::GameObject* recycler = Named("Recycler");
    engine::GameObject* computer = Named("UpgradeComputer");
    // Both objects are dereferenced from here on, so the test stops if either is missing.
    ASSERT_TRUE(recycler && computer);
    ExpectAt(recycler->transform().position(), {8.5f, 0, 22});
    ExpectAt(computer->transform().position(), {-8.5f, 0, 22});
    EXPECT_EQ(LabelOf(*recycler), "recycler");
    EXPECT_EQ(LabelOf(*computer), "computer");
    EXPECT_EQ(recycler->layer(), 8);
    EXPECT_EQ(computer->layer(), 8);

    auto* recycling = recycler->GetComponent<Root::Scrap::Scripts::ScrapRecyclerController>();
    ASSERT_NE(recycling, nullptr);
    EXPECT_TRUE(recycling->doneClip);
    auto* source = recycler->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // The panel is taken from the recycler's own reference and not looked up by name, so the
    // checks that follow prove that the scene links this recycler to the panel in the HUD.
    auto* panel = recycling->recyclerUI.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject().name(), "RecyclerPanel");
    EXPECT_TRUE(UnderHud(panel->gameObject()));
    EXPECT_FALSE(panel->gameObject().activeSelf());

    // Two scrap carried: the panel shows 2 and 10, and the claim closes it with the done sound.
    namespace Models = Root::Scrap::Scripts::Models;
    // The inventory is filled directly, without walking to the props. The ids are those of
    // ScrapTrain1 and ScrapTrain2. Each take is asserted, because a refused item would make the
    // counts on the panel meaningless.
    ASSERT_TRUE(InventoryManager::TryTakeItem({Models::InventoryItemType::Scrap, "train-1"}));
    ASSERT_TRUE(InventoryManager::TryTakeItem({Models::InventoryItemType::Scrap, "train-2"}));
    recycling->UseObject();
    // A frame is run between opening the panel and reading its texts, so the test does not ask for
    // them to be filled within the call itself.
    Step();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(On<engine::Text>("RecycledScrap")->text(), "2");
    EXPECT_EQ(On<engine::Text>("RecycledSilver")->text(), "10");
    engine::Button* claim = panel->claimButton.Get();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->gameObject().name(), "ClaimButton");
    // No frame is stepped after the press: closing the panel and starting the sound must both
    // happen inside the button's own handling.
    claim->Press();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(source->isPlayingOneShot());

    auto* terminal = computer->GetComponent<Root::Equipment::Scripts::EquipmentComputerController>();
    ASSERT_NE(terminal, nullptr);
    auto* store = terminal->equipmentUIController.Get();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->gameObject().name(), "StoreWindow");
    EXPECT_TRUE(UnderHud(store->gameObject()));
    EXPECT_FALSE(store->gameObject().activeSelf());
    terminal->UseObject();
    Step();
    EXPECT_TRUE(store->gameObject().activeSelf());
    // The 10 matches the silver just claimed for the two scrap pieces. The terminal half therefore
    // has to stay after the recycler half; run alone, it would have no claim behind its number.
    EXPECT_EQ(On<engine::Text>("StoreSilver")->text(), "10");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The store's rows and buttons carry the names the bundled run taps.
TEST_F(StreetSceneTest, TheStoreWindowHasThreeRowsWithTheTappedButtonNames) {
    Load("StreetScene");
    // The window starts closed, as the activeSelf check below confirms, so the lookup passes true
    // to reach an inactive object as well.
    auto* store = engine::Runtime::Get().FindObjectOfType<Root::Equipment::Scripts::EquipmentUIController>(true);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->gameObject().name(), "StoreWindow");
    EXPECT_TRUE(UnderHud(store->gameObject()));
    EXPECT_FALSE(store->gameObject().activeSelf());
    ASSERT_NE(store->closeButton.Get(), nullptr);
    EXPECT_EQ(store->closeButton->gameObject().name(), "StoreCloseButton");
    ASSERT_NE(store->silverCountLabel.Get(), nullptr);
    EXPECT_EQ(store->silverCountLabel->gameObject().name(), "StoreSilver");
    // Pairs a row reference with the prefix of its button names. The reference member points into
    // the store component itself, which outlives the loop, so nothing is copied.
    struct Row {
        const engine::Ref<Root::Equipment::Scripts::EquipmentItemUIController>& row;
        std::string key;
    };
    for (const Row& r : {Row{store->flashlight, "Flashlight"}, Row{store->zeus, "Zeus"}, Row{store->electricity, "Electricity"}}) {
        // Adds the row's key to each failure message inside the loop; without it a failing check
        // would not say which of the three rows it came from.
        SCOPED_TRACE(r.key);
        const auto* row = r.row.Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->stars.size(), 3u);
        for (const auto& star : row->stars) EXPECT_TRUE(star.IsValid());
        EXPECT_TRUE(row->valueSlider.IsValid());
        EXPECT_TRUE(row->silverCostText.IsValid());
        EXPECT_TRUE(row->adCountText.IsValid());
        EXPECT_TRUE(row->adSpinnerSprite);
        // The two buttons and the image are asserted because their objects are read next. The
        // slider and the texts above are only tested for being set, so EXPECT is enough there.
        ASSERT_TRUE(row->silverUpgradeButton.IsValid());
        ASSERT_TRUE(row->adUpgradeButton.IsValid());
        ASSERT_TRUE(row->adButtonImage.IsValid());
        // The name is put together from the key: for "Zeus" the buttons must be "ZeusSilverButton"
        // and "ZeusAdButton".
        EXPECT_EQ(row->silverUpgradeButton->gameObject().name(), r.key + "SilverButton");
        EXPECT_EQ(row->adUpgradeButton->gameObject().name(), r.key + "AdButton");
        // Compares addresses, not names: the image has to sit on the ad button's own object, and
        // an image on a child of the button would fail.
        EXPECT_EQ(&row->adButtonImage->gameObject(), &row->adUpgradeButton->gameObject());
        EXPECT_TRUE(row->adButtonImage->sprite) << "the sprite the spinner stands in for";
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One row per engine prop. The engineName is the text the inventory reports while the prop is
// carried, and a null label means the prop must have no marker label component.
struct EngineCase {
    const char* object;
    engine::Vector3 position;
    const char* engineName;
    const char* label;
};

class StreetEngineTest : public SceneDataTest, public ::testing::WithParamInterface<EngineCase> {};

// A grab and a release of the prop reach the engine, so the task list sees it carried.
TEST_P(StreetEngineTest, IsADraggableCrateWhoseGrabAndReleaseReachTheEngine) {
    const EngineCase& c = GetParam();
    Load("StreetScene");
    engine::GameObject* prop = Named(c.object);
    ASSERT_NE(prop, nullptr);
    ExpectAt(prop->transform().position(), c.position);
    EXPECT_EQ(prop->layer(), 8);
    EXPECT_EQ(LabelOf(*prop), c.label ? std::optional<std::string>(c.label) : std::nullopt);
    auto* engineController = prop->GetComponent<Root::Scrap::Scripts::EngineController>();
    auto* drag = prop->GetComponent<Vorlun::Systems::DraggableObject>();
    // Both components must be on the same prop, since the event checks below compare the bound
    // target with this very EngineController.
    ASSERT_TRUE(engineController && drag);
    EXPECT_EQ(engineController->engineName, c.engineName);
    EXPECT_NE(prop->GetComponent<Vorlun::Systems::ImpactEffect>(), nullptr);
    auto* body = prop->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 20);
    // The binding holds the method as text, so the compiler does not notice when OnDrag or
    // OnRelease is renamed on one side. These two checks do.
    ExpectCall(drag->dragEvent, engineController, "OnDrag");
    ExpectCall(drag->releaseEvent, engineController, "OnRelease");

    // Invokes the events directly, which tests the wiring without having to simulate a hand and
    // its physics. The release comes second because it has to clear the name that the grab has
    // set, and it leaves no engine in the hands at the end.
    drag->dragEvent.Invoke();
    EXPECT_EQ(InventoryManager::EngineInHandsName(), std::optional<std::string>(c.engineName));
    drag->releaseEvent.Invoke();
    EXPECT_EQ(InventoryManager::EngineInHandsName(), std::nullopt);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Both engineName values appear again in the socket rows below, so each of these props has a
// socket of the same name in this scene.
INSTANTIATE_TEST_SUITE_P(Engines, StreetEngineTest,
                         ::testing::Values(EngineCase{"TrainEngine", {2, 0, 12}, "train", "train-engine"},
                                           EngineCase{"BlueEngine", {-14, 0, -6}, "blue", nullptr}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.object); });

// Only x differs from socket to socket; the test itself fixes y at 0 and z at 28. The engine name
// also yields the object name and the label: "train" gives "EngineSlot-train" and
// "engine-slot-train".
struct SocketCase {
    const char* engineName;
    float x;
};

class StreetSocketTest : public SceneDataTest, public ::testing::WithParamInterface<SocketCase> {};

TEST_P(StreetSocketTest, SitsUnderTheHullDimUntilItsEngineIsBack) {
    const SocketCase& c = GetParam();
    Load("StreetScene");
    const std::string name = std::string("EngineSlot-") + c.engineName;
    engine::GameObject* socket = Named(name.c_str());
    ASSERT_NE(socket, nullptr);
    ASSERT_NE(socket->parent(), nullptr);
    EXPECT_EQ(socket->parent()->name(), "Hull");
    ExpectAt(socket->transform().position(), {c.x, 0, 28});
    EXPECT_EQ(LabelOf(*socket), "engine-slot-" + std::string(c.engineName));
    auto* slot = socket->GetComponent<Root::Scrap::Scripts::EngineSlotController>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->engineName, c.engineName);
    auto* trigger = socket->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // An exact comparison is fine here, as 2 has an exact float form, unlike the positions that go
    // through ExpectAt.
    EXPECT_TRUE(trigger->size == engine::Vector3(2, 2, 2));
    const auto dim = engine::Assets::Load<engine::Material>("Materials/MetalDim");
    ASSERT_TRUE(dim);
    // Comparing vectors of shared pointers compares identity, not content. It holds because
    // Assets::Load is expected to hand back the same material instance the scene already uses; an
    // equal copy would fail.
    EXPECT_EQ(slot->emptyMaterials, std::vector<std::shared_ptr<engine::Material>>{dim});
    auto* renderer = socket->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // No engine has been brought back in this test, so after the two frames of Load the renderer
    // must be wearing the slot's empty set.
    EXPECT_EQ(renderer->sharedMaterials(), slot->emptyMaterials);
    // The undimmed Metal material is kept in the slot while the renderer shows the dim one, so it
    // is not lost when the sockets go dim.
    EXPECT_EQ(slot->_defaultMaterials, std::vector<std::shared_ptr<engine::Material>>{engine::Assets::Load<engine::Material>("Materials/Metal")});
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Sockets, StreetSocketTest,
                         ::testing::Values(SocketCase{"train", -8.5f}, SocketCase{"red", -6}, SocketCase{"green", -3.5f},
                                           SocketCase{"blue", 3.5f}, SocketCase{"purple", 6}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.engineName); });

// One row per door. Marker and label are separate: a door may have a marker point without a label,
// as ShipHatch does, or neither, as SideDoor does.
struct DoorCase {
    const char* object;
    engine::Vector3 position;
    const char* scene;
    int number;
    std::optional<engine::Vector3> marker;  // where a route marker over this door is drawn
    const char* label;
};

class StreetDoorTest : public SceneDataTest, public ::testing::WithParamInterface<DoorCase> {};

// Use on a door calls its level change every time, with the number the target scene places by.
TEST_P(StreetDoorTest, UseEntersItsSceneByNumber) {
    const DoorCase& c = GetParam();
    Load("StreetScene");
    engine::GameObject* door = Named(c.object);
    ASSERT_NE(door, nullptr);
    ExpectAt(door->transform().position(), c.position);
    EXPECT_EQ(door->layer(), 8);
    auto* enter = door->GetComponent<EnterDoorController>();
    auto* use = door->GetComponent<Vorlun::Systems::InteractEvents>();
    ASSERT_TRUE(enter && use);
    EXPECT_EQ(enter->nextSceneName, c.scene);
    EXPECT_EQ(enter->enterNumber, c.number);
    EXPECT_EQ(use->InteractType, Vorlun::Systems::InteractEvents::Type::Event);
    // Doors must work again on a later visit, so they repeat; compare the bridge's lever, which is
    // set to Once.
    EXPECT_EQ(use->RepeatMode, Vorlun::Systems::InteractEvents::Repeat::MoreTimes);
    ExpectCall(use->InteractEvent, enter, "Enter");
    // The row is checked both ways: a door without a marker in its row must have a null reference,
    // so a marker added in the scene alone fails too.
    if (c.marker) {
        ASSERT_NE(enter->hintDoorTransform.Get(), nullptr);
        ExpectAt(enter->hintDoorTransform->transform().position(), *c.marker);
    } else {
        EXPECT_EQ(enter->hintDoorTransform.Get(), nullptr);
    }
    const auto* label = door->GetComponent<HintTargetLabel>();
    if (c.label) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->id, c.label);
        // Two null pointers would compare equal here, but the one row with a label also has a
        // marker, and that branch has already asserted that the transform is set.
        EXPECT_EQ(label->target.Get(), enter->hintDoorTransform.Get()) << "the label marks the door's marker point";
    } else {
        EXPECT_EQ(label, nullptr);
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Doors, StreetDoorTest,
    ::testing::Values(DoorCase{"ShipHatch", {0, 0, 29.8f}, "ShipScene", 1, engine::Vector3(0, 2.4f, 29.6f), nullptr},
                      DoorCase{"MainEntrance", {2, 0, -39.8f}, "OfficeScene", 2, engine::Vector3(2, 2.4f, -39.6f),
                               "main-entrance"},
                      DoorCase{"SideDoor", {-7, 0, -39.8f}, "OfficeScene", 3, std::nullopt, nullptr}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.object); });

// Walking past the ship board shows the counters window, which starts from its authored numbers
// and closes by its own button.
TEST_F(StreetSceneTest, TheShipBoardShowsTheCountersWindowThatItsButtonCloses) {
    Load("StreetScene");
    engine::GameObject* board = Named("ShipBoard");
    ASSERT_NE(board, nullptr);
    ExpectAt(board->transform().position(), {0, 1, 23});
    auto* volume = board->GetComponent<engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_TRUE(volume->size == engine::Vector3(6, 2, 2));
    auto* trigger = board->GetComponent<Vorlun::Systems::TriggerEvent>();
    ASSERT_NE(trigger, nullptr);
    // Read as data, because the test invokes the event itself further down and does not walk a
    // body through the volume. The repeat setting would otherwise go untested.
    EXPECT_EQ(trigger->Mode, Vorlun::Systems::TriggerEvent::Modes::Infinite);

    auto* counters = engine::Runtime::Get().FindObjectOfType<Root::Ui::InGameUi::ShipCountUiController>(true);
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->gameObject().name(), "CountersWindow");
    EXPECT_TRUE(UnderHud(counters->gameObject()));
    EXPECT_FALSE(counters->gameObject().activeSelf());
    // Holds pointers to the component's references, so one loop can check the six labels. Engines
    // count towards 1 and scrap towards 100, while money has no target and shows a bare number.
    const std::vector<std::pair<const engine::Ref<engine::TextLabel>*, const char*>> labels = {
        {&counters->redEngineText, "0/1"}, {&counters->greenEngineText, "0/1"}, {&counters->purpleEngineText, "0/1"},
        {&counters->blueEngineText, "0/1"}, {&counters->moneyText, "0"},       {&counters->scrapText, "0/100"}};
    for (const auto& [label, text] : labels) {
        ASSERT_NE(label->Get(), nullptr);
        EXPECT_EQ((*label)->text(), text) << (*label)->gameObject().name();
    }
    // The flags are checked beside the texts, so a window that says 0/1 while its state already
    // holds an engine does not pass.
    EXPECT_FALSE(counters->state.hasRedEngine || counters->state.hasGreenEngine || counters->state.hasPurpleEngine ||
                 counters->state.hasBlueEngine);

    trigger->m_Event.Invoke();
    EXPECT_TRUE(counters->gameObject().activeSelf());
    auto* close = On<engine::Button>("ShipCountCloseButton");
    ASSERT_NE(close, nullptr);
    // The button must be a direct child of this window. That also rules out a button of the same
    // name that belongs to some other panel.
    EXPECT_EQ(close->gameObject().parent(), &counters->gameObject());
    close->Press();
    EXPECT_FALSE(counters->gameObject().activeSelf());
    trigger->m_Event.Invoke();
    EXPECT_TRUE(counters->gameObject().activeSelf()) << "the board shows it again at every pass";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// During the tutorial the street opens on the wake-up: black fading out over 1.3 s with the HUD and
// the body hidden, both back with the clip's event at 8 s, the animator off at 10 s.
TEST_F(StreetSceneTest, TheWakeUpHidesTheHudAndBodyUntilItsClipEventAtEightSeconds) {
    // The opening under test belongs to the tutorial, so the precondition is settled before the
    // scene loads; with the train ended, the timings below would not apply.
    ASSERT_FALSE(TrainManager::IsTrainEnded());
    // One frame only, so that the opening state can be seen. The times noted below are counted
    // from here.
    Load("StreetScene", 1);
    auto* wake = On<WakeUpController>("WakeUp");
    ASSERT_NE(wake, nullptr);
    engine::GameObject* body = wake->HeroBody.Get();
    engine::GameObject* root = wake->RootUi.Get();
    engine::GameObject* mobile = wake->InGameUi.Get();
    engine::Image* fade = wake->FadePanel.Get();
    engine::Animator* animator = wake->Animator.Get();
    ASSERT_TRUE(body && root && mobile && fade && animator);
    EXPECT_EQ(body->Path(), "Player/HeroBody");
    EXPECT_EQ(root->name(), "GameRoot");
    EXPECT_EQ(mobile->name(), "MobileRoot");
    // Being a child of GameRoot, this object is out of sight whenever its parent is. Its own
    // active flag is still checked below, since it has to be switched on as well for anything to
    // show.
    EXPECT_EQ(mobile->parent(), root);
    EXPECT_TRUE(UnderHud(*root));
    EXPECT_EQ(fade->gameObject().name(), "WakeFade");
    EXPECT_TRUE(UnderHud(fade->gameObject()));
    EXPECT_EQ(&animator->gameObject(), &wake->gameObject());

    EXPECT_TRUE(fade->gameObject().activeSelf());
    EXPECT_FALSE(body->activeSelf() || root->activeSelf() || mobile->activeSelf());
    EXPECT_TRUE(animator->enabled());
    // The steps fall just beside the moments that matter: 1.4 s is past the 1.3 s fade, 7.8 s and
    // 8.2 s lie on either side of the event at 8 s, and the last step ends at 10.2 s, after the
    // animator's 10 s.
    StepSeconds(1.4);
    EXPECT_FLOAT_EQ(fade->color.a, 0.0f);
    StepSeconds(6.4);  // 7.8 s
    EXPECT_FALSE(body->activeSelf() || root->activeSelf());
    StepSeconds(0.4);  // 8.2 s
    EXPECT_TRUE(body->activeSelf() && root->activeSelf() && mobile->activeSelf());
    EXPECT_FALSE(fade->gameObject().activeSelf());
    StepSeconds(2.0);
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// ---- The bridge's lever and the splash ----

class BridgeLeverTest : public SceneDataTest {};

// Use plays the lever's pull; the clip's end launches: step 1, the lever out of reach, the red
// light and the fade panel of the HUD in the sequence.
TEST_F(BridgeLeverTest, UseStartsThePullWhoseEndLaunchesTheShip) {
    Load("ShipStartScene");
    engine::GameObject* lever = Named("LaunchControl");
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(LabelOf(*lever), "launch-ship");
    auto* info = lever->GetComponent<Vorlun::Systems::UIObjectInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ObjectTitle, "Launch control");
    EXPECT_EQ(info->UseText, "Launch");
    EXPECT_NE(lever->GetComponent<engine::AudioSource>(), nullptr);
    auto* launch = lever->GetComponent<Root::Train::Scripts::ShipLaunchController>();
    auto* use = lever->GetComponent<Vorlun::Systems::InteractEvents>();
    auto* relay = lever->GetComponent<Vorlun::Systems::AnimationEvent>();
    auto* animator = lever->GetComponent<engine::Animator>();
    ASSERT_TRUE(launch && use && relay && animator);
    EXPECT_TRUE(launch->sirenClip);
    EXPECT_FLOAT_EQ(launch->FadeDuration, 1.3f);
    // The controller must refer to the animator on the lever itself; the enabled checks at the end
    // watch this same component.
    EXPECT_EQ(launch->Animator.Get(), animator);
    ASSERT_TRUE(launch->redBackground.IsValid() && launch->FadePanel.IsValid());
    EXPECT_EQ(launch->redBackground->gameObject().name(), "RedBackground");
    EXPECT_EQ(launch->FadePanel->gameObject().name(), "FadePanel");
    EXPECT_TRUE(UnderHud(launch->redBackground->gameObject()));
    EXPECT_TRUE(UnderHud(launch->FadePanel->gameObject()));
    EXPECT_FALSE(launch->redBackground->gameObject().activeSelf());
    EXPECT_EQ(use->InteractType, Vorlun::Systems::InteractEvents::Type::Event);
    EXPECT_EQ(use->RepeatMode, Vorlun::Systems::InteractEvents::Repeat::Once);
    // First link of the chain: use calls StartAnimation, the clip plays, its event named "Launch"
    // reaches the AnimationEvent relay, and the relay calls Launch on the same controller. The
    // links are matched by text, so a renamed method or event breaks the chain at run time and not
    // at compile time.
    ExpectCall(use->InteractEvent, launch, "StartAnimation");
    ASSERT_EQ(relay->AnimationEvents.size(), 1u);
    EXPECT_EQ(relay->AnimationEvents[0].EventCallName, "Launch");
    ExpectCall(relay->AnimationEvents[0].CallEvent, launch, "Launch");
    ASSERT_TRUE(animator->controller);
    // The sizes are asserted because the first layer and the first state are indexed right after.
    ASSERT_EQ(animator->controller->layers.size(), 1u);
    ASSERT_EQ(animator->controller->layers[0].states.size(), 1u);
    const auto& pull = animator->controller->layers[0].states[0];
    EXPECT_EQ(pull.name, "LeverPull");
    EXPECT_FLOAT_EQ(pull.length, 1.0f);
    // The launch hangs on the end of this clip, so it must run through once and not start over.
    EXPECT_FALSE(pull.loop);

    // The animator waits disabled, otherwise the pull would start with the scene and launch
    // without anyone touching the lever.
    EXPECT_FALSE(animator->enabled());
    use->UseObject();
    EXPECT_TRUE(animator->enabled());
    // The clip lasts 1.0 s, so the step is read at 0.9 s, still 0, and again at 1.1 s, when it
    // must be 1.
    StepSeconds(0.9);
    EXPECT_EQ(TrainManager::CurrentStep(), 0) << "the pull is still under way";
    StepSeconds(0.2);
    EXPECT_EQ(TrainManager::CurrentStep(), 1);
    EXPECT_FALSE(animator->enabled());
    // Layer 8 is the one the crosshair reaches, so on layer 0 the lever can no longer be aimed at.
    EXPECT_EQ(lever->layer(), 0);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The bridge opens from black over one second through the same HUD panel the launch fades in.
TEST_F(BridgeLeverTest, TheSceneFadesInThroughTheHudFadePanel) {
    // A single frame, so that the one-second fade is still running when the panel is checked.
    Load("ShipStartScene", 1);
    auto* fade = engine::Runtime::Get().FindObjectOfType<FadeController>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->Duration, 1.0f);
    auto* launch = On<Root::Train::Scripts::ShipLaunchController>("LaunchControl");
    ASSERT_NE(launch, nullptr);
    ASSERT_NE(fade->FadePanel.Get(), nullptr);
    // Compares the pointers: the opening fade and the launch must share one panel object, not two
    // panels with the same name.
    EXPECT_EQ(fade->FadePanel.Get(), launch->FadePanel.Get());
    EXPECT_TRUE(fade->FadePanel->gameObject().activeSelf());
    StepSeconds(1.1);
    EXPECT_FALSE(fade->FadePanel->gameObject().activeSelf());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(BridgeLeverTest, TheSplashHoldsTheRouterAndACanvas) {
    // With no frame stepped, the splash is examined just as it was loaded, before its controller
    // gets a frame in which to move on.
    Load("Splash", 0);
    EXPECT_NE(engine::Runtime::Get().FindObjectOfType<Root::Common::SplashSceneController>(), nullptr);
    EXPECT_NE(engine::Runtime::Get().FindObjectOfType<engine::Canvas>(), nullptr);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
