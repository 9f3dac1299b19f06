/*
 * Drives examine mode with simulated presses and stepped frames, and checks the item, the manager
 * and the HUD after each stage. The usual path is one step so that the ray finds the item, a press
 * that lifts it, at least 0.5 s of waiting, and a second press or a use that ends it. Ending by a
 * press hands the item to an ObjectPutter, which glides it back and then gives the body its flags.
 * The other tests cover sharing the button with dragging, revealing names, zoom, inspected copies,
 * taking, papers and camera masks. Tests that need another component order or a different start
 * state destroy the examine component and add a new one.
 */
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Managers/SaveLoad/SaveObject.h"
#include "tests/Core/Base/Managers/MainScripts/ExamineManagerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include "Engine/Core/Time.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using Vorlun::Player::ExamineManager;
using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::ObjectPutter;

TEST_F(ExamineManagerTest, APressLiftsTheItemAndTheNextPutsItBackAfterTheAntiSpamWait) {
    examine->putBackTime = examine->putBackRotateTime = 0.1f;  // its collider is off while it glides
    InteractiveItem* item = Item("Cable", "Cable");
    Step();
    // The target is picked while frames run, so a step has to come before the press. Without a
    // target the press would have nothing to lift.
    ASSERT_EQ(examine->firstExamine.Get(), item) << "the ray finds the item";

    PressExamine();
    ASSERT_TRUE(examine->isExamining);
    EXPECT_TRUE(examine->isObjectHeld);
    EXPECT_TRUE(manager->isExamining);
    EXPECT_TRUE(item->isExamining);
    EXPECT_EQ(Probe(item).examined, 1);

    // Within 0.5 s of the lift a second press changes nothing.
    PressExamine();
    EXPECT_TRUE(examine->isExamining);
    EXPECT_TRUE(examine->isObjectHeld);

    // Half a second uses up the wait that began with the lift, so this press counts while the one
    // before it did not.
    StepSeconds(0.5);
    PressExamine();
    EXPECT_FALSE(examine->isExamining);
    EXPECT_FALSE(examine->isObjectHeld);
    EXPECT_FALSE(manager->isExamining);
    EXPECT_EQ(Probe(item).endExamined, 1);
    EXPECT_EQ(drops, 1);
    EXPECT_NE(item->gameObject().GetComponent<ObjectPutter>(), nullptr) << "it glides back";

    // The wait starts again after the put-back.
    Step();
    PressExamine();
    EXPECT_FALSE(examine->isExamining);
    // Once the wait is over the 0.1 s glide has ended too, so the collider is on again and the ray
    // can find the item for another lift.
    StepSeconds(0.5);
    PressExamine();
    EXPECT_TRUE(examine->isExamining);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(ExamineManagerTest, WhileAPropIsDraggedExamineStartsNothing) {
    auto* drag = rig->AddComponent<Vorlun::Player::DragRigidbody>();
    Item("Cable", "Cable");
    Step();
    // The flag is set by hand, without a grabbed prop. It is set after the step, so the item can
    // already be the target and the refusal comes from the flag.
    drag->isObjectHeld = true;
    PressExamine();
    EXPECT_FALSE(examine->isExamining);
    EXPECT_FALSE(examine->isObjectHeld);
}

// Stands in for the drag component: "Examine" grabs or releases a prop unless examine mode acted
// in the same frame.
class GrabProbe : public engine::Component {
public:
    ExamineManager* examine = nullptr;
    Vorlun::Player::DragRigidbody* drag = nullptr;
    // Reads the press first and then asks whether examine mode used it. The answer is only of use
    // if examine mode has already run in this frame, which is the order the test below checks.
    // Each press left over flips the held flag, so a wrongly taken one shows as true.
    void OnFrame() override {
        if (!Kestrane::Input::InputHandler::ReadButtonOnce(*this, "Examine")) return;
        if (examine->ActedThisFrame()) return;
        drag->isObjectHeld = !drag->isObjectHeld;
    }
};

TEST_F(ExamineManagerTest, OnePressNeverBothGrabsAndExamines) {
    // The grabbing component comes first on the camera, so only the frame order puts examine first.
    engine::Destroy(examine);
    // The step lets the old component go before its replacement is added behind the probe.
    Step();
    auto* drag = rig->AddComponent<Vorlun::Player::DragRigidbody>();
    drag->SetEnabled(false);  // the probe does its grabbing; examine still reads its held flag
    auto* grab = rig->AddComponent<GrabProbe>();
    grab->drag = drag;
    examine = rig->AddComponent<ExamineManager>();
    grab->examine = examine;
    Item("Crate", "Crate");
    Step(2);

    PressExamine();
    EXPECT_TRUE(examine->isExamining);
    EXPECT_FALSE(drag->isObjectHeld) << "the press that lifted the item grabbed nothing";

    StepSeconds(0.5);
    PressExamine();
    EXPECT_FALSE(examine->isExamining);
    EXPECT_FALSE(drag->isObjectHeld) << "the press that put the item back grabbed nothing";

    // A press that examine mode refuses (the wait after a put-back) is the drag component's.
    PressExamine();
    // No time passes between the put-back and this press, so examine mode is still in its 0.5 s
    // wait and leaves the press alone. The probe then takes it, which also proves that the probe
    // works and the two checks above were not passing for lack of input.
    EXPECT_FALSE(examine->isExamining);
    EXPECT_TRUE(drag->isObjectHeld);
}

// A use target that ends examining (a button on the examined object) puts the item back; one
// that does not leaves it in the hand.
TEST_F(ExamineManagerTest, AUseThatCancelsExaminePutsTheItemBackAndOtherUsesLeaveItHeld) {
    // With no glide time the put-back takes only a few frames, so the short steps below are
    // enough.
    examine->putBackTime = examine->putBackRotateTime = 0;
    InteractiveItem* item = Item("Radio", "Radio");
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);

    // Authored as a scene sets them: the fields before the objects come alive.
    engine::GameObject* switchObject = Spawn("Switch");
    engine::GameObject* buttonObject = Spawn("Button");
    switchObject->SetActive(false);
    buttonObject->SetActive(false);
    auto* keep = switchObject->AddComponent<Vorlun::Systems::InteractEvents>();
    keep->InteractType = Vorlun::Systems::InteractEvents::Type::Event;
    auto* cancel = buttonObject->AddComponent<Vorlun::Systems::InteractEvents>();
    cancel->InteractType = Vorlun::Systems::InteractEvents::Type::Event;
    cancel->CancelExamine = true;
    switchObject->SetActive(true);
    buttonObject->SetActive(true);
    Step();

    // This target leaves CancelExamine at its default, and three frames give a wrong cancel time
    // to show.
    keep->UseObject();
    Step(3);
    EXPECT_TRUE(examine->isExamining);
    EXPECT_TRUE(examine->isObjectHeld);

    int fired = 0;
    cancel->InteractEvent.AddListener([&fired] { ++fired; });
    // The use fires its event and ends the mode within the call, as the checks before the next
    // step show. The item itself leaves the hand during the frames that follow, so the held flag
    // is checked only after those.
    cancel->UseObject();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(examine->isExamining);
    EXPECT_FALSE(manager->isExamining);
    Step(3);
    EXPECT_FALSE(examine->isObjectHeld) << "the item goes back";
    EXPECT_EQ(Probe(item).endExamined, 1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The real drag component beside examine mode, added in either order: an item that is also a
// draggable prop is examined by the press, and the same press grabs nothing.
struct CameraOrderCase {
    const char* name;
    bool dragFirst;
};

class ExamineAndDragOrderTest : public ExamineManagerTest, public ::testing::WithParamInterface<CameraOrderCase> {};

TEST_P(ExamineAndDragOrderTest, OnePressOverADraggableItemExaminesAndNeverGrabs) {
    // The fixture already put an examine component on the rig. It has to go first, otherwise the
    // order of adding could not be chosen.
    engine::Destroy(examine);
    Step();
    Vorlun::Player::DragRigidbody* drag = nullptr;
    const auto addDrag = [&] {
        drag = rig->AddComponent<Vorlun::Player::DragRigidbody>();
        drag->InteractLayer = 8;
    };
    if (GetParam().dragFirst) addDrag();
    examine = rig->AddComponent<ExamineManager>();
    if (!GetParam().dragFirst) addDrag();
    // Copied once both components exist, whichever came first. With the same layers the crate is a
    // candidate for both, so only their order and the shared press decide who gets it.
    drag->InteractLayer = examine->InteractLayer;
    examine->putBackTime = examine->putBackRotateTime = 0;
    InteractiveItem* item = Item("Crate", "Crate", {0, 0, 2}, true);
    // Without gravity the crate stays in front of the camera during the steps before the press.
    item->gameObject().GetComponent<engine::Rigidbody>()->useGravity = false;
    item->gameObject().AddComponent<Vorlun::Systems::DraggableObject>();
    Step(2);

    PressExamine();
    EXPECT_TRUE(examine->isExamining);
    EXPECT_FALSE(drag->isObjectHeld) << "the press that lifted the item grabbed nothing";

    StepSeconds(0.5);
    PressExamine();
    EXPECT_FALSE(examine->isExamining);
    EXPECT_FALSE(drag->isObjectHeld) << "the press that put the item back grabbed nothing";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(CameraOrder, ExamineAndDragOrderTest,
                         ::testing::Values(CameraOrderCase{"ExamineAddedFirst", false}, CameraOrderCase{"DragAddedFirst", true}),
                         [](const ::testing::TestParamInfo<CameraOrderCase>& info) { return std::string(info.param.name); });

TEST_F(ExamineManagerTest, ANewNameShowsAfterTheDelayWithASoundAndEveryItemOfThatNameAtOnceAfter) {
    // Two items are set up and the second, at index 1, gets the title. Both scene items refer to
    // it through inventoryID 1, which is how they come to share a name.
    auto database = testinv::Database({{0}, {1}});
    database->ItemDatabase[1].Title = "Broken Cable";
    testinv::AddInventory(*Spawn("Inventory"), database);
    examine->examinedSound = engine::AudioClip::Create("Examined", 5);
    examine->putBackTime = examine->putBackRotateTime = 0;
    InteractiveItem* first = Item("CableA", "");
    // Starts away from the first item, so that the first press lifts CableA.
    InteractiveItem* second = Item("CableB", "", {5, 0, -5});
    for (InteractiveItem* item : {first, second}) {
        item->useItemTitle = true;
        item->inventoryID = 1;
        // Called by hand so that the items take their title from the database after the fields
        // were set.
        item->OnInventoryItemUpdate();
    }
    Step();

    PressExamine();
    // At 0.9 s the name is still hidden and at 0.9 + 0.15 = 1.05 s it is shown. The two checks
    // bracket the delay without depending on the exact frame.
    StepSeconds(0.9);
    EXPECT_EQ(ExamineName(), "");
    StepSeconds(0.15);
    EXPECT_EQ(ExamineName(), "Broken Cable");
    EXPECT_EQ(OneShotsOf(examine->examinedSound), 1);
    EXPECT_TRUE(first->isExamined);
    EXPECT_TRUE(second->isExamined) << "the same title shares the revealed state";

    PressExamine();
    ASSERT_FALSE(examine->isExamining);
    // Lets the put-back finish before the items trade places, so that it can't move the first one
    // back in front of the camera.
    Step(2);
    first->transform().SetPosition({5, 0, 5});
    second->transform().SetPosition({0, 0, 2});
    // Clears the old label. Otherwise the name left from the first item would satisfy the check
    // below.
    manager->userInterface.ExamineText->SetText("");
    StepSeconds(0.5);
    ASSERT_EQ(examine->firstExamine.Get(), second);
    PressExamine();
    ASSERT_TRUE(examine->isExamining);
    EXPECT_EQ(ExamineName(), "Broken Cable") << "shown at once";
    // Longer than the 1.05 s that sufficed for the first reveal, so a second, delayed sound would
    // have been heard by now.
    StepSeconds(1.1);
    EXPECT_EQ(OneShotsOf(examine->examinedSound), 1) << "no second sound";
}

struct DistanceCase {
    const char* name;
    float min;
    float max;
};

class ExamineDistanceTest : public ExamineManagerTest, public ::testing::WithParamInterface<DistanceCase> {};

// The item starts at 0.6, in the middle. Three frames of scrolling up must stop at 0.8 and three
// of scrolling down at 0.4, also when the two bounds are given the wrong way round.
TEST_P(ExamineDistanceTest, ZoomStaysWithinTheRangeWhicheverBoundIsLarger) {
    const DistanceCase& c = GetParam();
    InteractiveItem* item = Item("Cable", "Cable");
    item->examineDistance = {c.min, c.max, 0.6f};
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    EXPECT_FLOAT_EQ(examine->firstDistance, 0.6f);

    // The wheel zooms with mouse and keyboard.
    engine::Input().AddDevice(engine::InputDeviceClass::Mouse);
    // The fixture starts with a pad. The mouse is added and the bindings are limited to the "PC"
    // group so that the wheel is read.
    InputHandler::Instance()->Asset()->SetBindingMask("PC");
    engine::Input().SetControl("<Mouse>/scroll", engine::Vector2{0, 1});
    Step(3);
    EXPECT_FLOAT_EQ(examine->firstDistance, 0.8f);
    engine::Input().SetControl("<Mouse>/scroll", engine::Vector2{0, -1});
    Step(3);
    // Stops the wheel before the long wait, so that no more zoom input arrives while the item
    // moves.
    engine::Input().SetControl("<Mouse>/scroll", engine::Vector2{0, 0});
    EXPECT_FLOAT_EQ(examine->firstDistance, 0.4f);

    // firstDistance is the wanted distance and changes at once, while the item follows over time.
    // Two seconds let it arrive before its real distance from the camera is measured.
    StepSeconds(2);
    const engine::Vector3 eye = mainCamera->transform().position();
    EXPECT_NEAR((item->transform().position() - eye).Magnitude(), 0.4f, 1e-3f) << "the item eases to the distance";
}

// Both cases describe the same range from 0.4 to 0.8, so one set of expected values fits both.
INSTANTIATE_TEST_SUITE_P(Ranges, ExamineDistanceTest,
                         ::testing::Values(DistanceCase{"MinBelowMax", 0.4f, 0.8f}, DistanceCase{"MinAboveMax", 0.8f, 0.4f}),
                         [](const ::testing::TestParamInfo<DistanceCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(ExamineManagerTest, AnInspectedInventoryCopyIsNeverSavedAndIsDestroyedOnLeaving) {
    InteractiveItem* copyItem = Item("Tape", "Tape", {0, -5, 0}, true);
    engine::GameObject* copy = &copyItem->gameObject();
    copy->AddComponent<Vorlun::Systems::SaveObject>();

    // The copy is handed over directly instead of being found by the ray, and it lies below the
    // scene at y = -5. Its name changes during the call; the lift and the loss of its SaveObject
    // are checked one frame later.
    examine->ExamineObject(copy, {0, 90, 0});
    EXPECT_EQ(copy->name(), "Inspect: Tape");
    Step();
    EXPECT_EQ(copy->GetComponent<Vorlun::Systems::SaveObject>(), nullptr);
    EXPECT_TRUE(examine->isObjectHeld) << "the next frame step lifts it";
    EXPECT_TRUE(examine->isInspect);
    EXPECT_TRUE(copyItem->isExamined);

    examine->CancelExamine();
    EXPECT_FALSE(manager->isExamining);
    Step(2);
    EXPECT_EQ(Named("Inspect: Tape"), nullptr);
    // A copy has no place in the scene to return to, so it is destroyed where other items would
    // get an ObjectPutter. Leaving still counts as one drop.
    EXPECT_TRUE(engine::Runtime::Get().FindObjectsOfType<ObjectPutter>(true).empty()) << "it never glides back";
    EXPECT_FALSE(examine->isInspect);
    EXPECT_FALSE(examine->isExamining);
    EXPECT_EQ(drops, 1);
}

TEST_F(ExamineManagerTest, PuttingBackRestoresTheBodyOnlyAfterBothGlides) {
    // The rotation lasts 0.2 s longer than the move, which leaves a gap in which the crate is back
    // in place but still turning.
    examine->putBackTime = 0.2f;
    examine->putBackRotateTime = 0.4f;
    InteractiveItem* item = Item("Crate", "Crate", {0, 0, 2}, true);
    auto* body = item->gameObject().GetComponent<engine::Rigidbody>();
    auto* box = item->gameObject().GetComponent<engine::BoxCollider>();
    // The body starts without gravity, so the check at the end shows that its own value is
    // restored and not a fixed true.
    body->useGravity = false;
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    // Read while the item is held, since this is the place it has to return to.
    const engine::Vector3 place = examine->objectPosition;
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(box->isTrigger);
    StepSeconds(0.5);
    PressExamine();
    ASSERT_FALSE(examine->isObjectHeld);
    // The two collider states take turns: held, the box is a trigger; gliding, it is no trigger
    // but switched off.
    EXPECT_FALSE(box->isTrigger);

    // 0.3 s lies between the ends at 0.2 and 0.4. The further 0.2 s bring the total to 0.5 s, past
    // both.
    StepSeconds(0.3);
    EXPECT_NEAR((item->transform().position() - place).Magnitude(), 0, 1e-4f) << "back at its place";
    EXPECT_TRUE(body->isKinematic) << "the rotation glide is still running";
    EXPECT_FALSE(box->enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(item->gameObject().GetComponent<ObjectPutter>(), nullptr);
}

TEST_F(ExamineManagerTest, AnItemTakenWhileItStaysBecomesOnlyExamineAndCannotBeTakenTwice) {
    examine->putBackTime = examine->putBackRotateTime = 0.1f;
    InteractiveItem* item = Item("Radio", "Radio");
    item->itemType = InteractiveItem::ItemType::GenericItem;
    // With no disable type the object stays in the scene after being taken. That is the case in
    // which it could be taken again, so the take changes its type to OnlyExamine.
    item->disableType = InteractiveItem::DisableType::None;
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    Tap(UseButton);
    EXPECT_EQ(Probe(item).used, 1);
    EXPECT_EQ(Probe(item).endExamined, 1);
    EXPECT_EQ(item->itemType, InteractiveItem::ItemType::OnlyExamine);
    EXPECT_FALSE(examine->isExamining);
    EXPECT_EQ(drops, 0) << "a take is no put-back";
    EXPECT_NE(item->gameObject().GetComponent<ObjectPutter>(), nullptr) << "it glides back to its place";

    StepSeconds(0.5);
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    Tap(UseButton);
    // The count stays at 1 although the item is held and the use button is pressed again.
    // Examining goes on, as the second tap ends nothing.
    EXPECT_EQ(Probe(item).used, 1);
    EXPECT_TRUE(examine->isExamining);
}

// The take left the item examine-only; the save game's block of it makes a fresh copy of the
// scene's item examine-only too, so after a load it still cannot be taken a second time.
TEST_F(ExamineManagerTest, AnItemLeftExamineOnlyCannotBeTakenAgainAfterItsSavedBlockIsRead) {
    examine->putBackTime = examine->putBackRotateTime = 0;
    // Builds the same item twice under different object names. The second stands for the scene's
    // item after a reload, with its type back at GenericItem.
    const auto authored = [this](const std::string& name) {
        InteractiveItem* item = Item(name, "Radio");
        item->gameObject().AddComponent<engine::MeshRenderer>();
        item->itemType = InteractiveItem::ItemType::GenericItem;
        item->disableType = InteractiveItem::DisableType::None;
        return item;
    };
    InteractiveItem* item = authored("Radio");
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    Tap(UseButton);
    ASSERT_EQ(item->itemType, InteractiveItem::ItemType::OnlyExamine);
    const nlohmann::ordered_json saved = Vorlun::Systems::SaveGameHandler::InitializeSaveables(
        {{Vorlun::Systems::SaveableDataPair::DataBlockType::ISaveable, "InteractiveItem_k", item, {}}}, false);
    // Removes the taken item, so that the ray can only meet the loaded one at that place. The 0.5
    // s also use up the wait.
    engine::Destroy(&item->gameObject());
    StepSeconds(0.5);

    InteractiveItem* loaded = authored("RadioLoaded");
    ASSERT_TRUE(saved.contains("InteractiveItem_k")) << saved.dump();
    // Read before the loaded item's first frame. The block replaces the GenericItem set above, and
    // the rest of the test shows that the press and the tap respect it.
    loaded->OnLoad(saved["InteractiveItem_k"]);
    EXPECT_EQ(loaded->itemType, InteractiveItem::ItemType::OnlyExamine);
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    Tap(UseButton);
    EXPECT_EQ(Probe(loaded).used, 0) << "not taken twice";
    EXPECT_TRUE(examine->isExamining);
}

struct InventoryTakeCase {
    const char* name;
    int slots;
    bool taken;
};

class ExamineInventoryTakeTest : public ExamineManagerTest, public ::testing::WithParamInterface<InventoryTakeCase> {};

TEST_P(ExamineInventoryTakeTest, AnInventoryItemIsTakenOnlyWithAFreeSlot) {
    const InventoryTakeCase& c = GetParam();
    auto* inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{0}}), c.slots, 1);
    // One piece of item 0 fills one slot. With 2 slots one is left for the key, with 1 there is
    // none.
    testinv::Give(*inventory, 0, 1);
    InteractiveItem* item = Item("Key", "Key");
    item->itemType = InteractiveItem::ItemType::InventoryItem;
    item->disableType = InteractiveItem::DisableType::DisableObject;
    Step();
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    Tap(UseButton);
    EXPECT_EQ(Probe(item).used, c.taken ? 1 : 0);
    // A refused take leaves the item in the hand and logs no error; a successful one ends the
    // hold.
    EXPECT_EQ(examine->isObjectHeld, !c.taken);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Space, ExamineInventoryTakeTest,
                         ::testing::Values(InventoryTakeCase{"FreeSlot", 2, true}, InventoryTakeCase{"Full", 1, false}),
                         [](const ::testing::TestParamInfo<InventoryTakeCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(ExamineManagerTest, APaperOpensOnlyWithTextAndIsNeverTaken) {
    manager->gamePanels.PaperReadPanel = Panel("PaperReadPanel", false);
    manager->userInterface.PaperReadText = Panel("PaperText", true)->AddComponent<engine::Text>();
    engine::Destroy(examine);
    Step();
    examine = rig->AddComponent<ExamineManager>();  // takes the paper panel at start
    InteractiveItem* paper = Item("Note", "Note");
    paper->examineType = InteractiveItem::ExamineType::Paper;
    Step(2);
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    // The paper has no text yet, so the tap must do nothing. The same tap after the text is set
    // opens the panel, which shows that the text makes the difference.
    Tap(UseButton);
    EXPECT_FALSE(examine->isReading) << "no text, no panel";
    EXPECT_FALSE(manager->gamePanels.PaperReadPanel->activeSelf());

    paper->paperText = "Meet at the hold.";
    Tap(UseButton);
    EXPECT_TRUE(examine->isReading);
    EXPECT_TRUE(manager->gamePanels.PaperReadPanel->activeSelf());
    EXPECT_EQ(manager->userInterface.PaperReadText->text(), "Meet at the hold.");
    // Reading is no take: the use count stays at 0 and the paper stays in the hand.
    EXPECT_EQ(Probe(paper).used, 0);
    EXPECT_TRUE(examine->isObjectHeld);
}

TEST_F(ExamineManagerTest, TheCamerasTakeTheExamineMasksAndGetTheirOwnBack) {
    // Set before the new examine component is added, so that this is the mask in force when it
    // starts. The value must come back after the put-back.
    mainCamera->cullingMask = 0x00FF;
    engine::Destroy(examine);
    Step();
    examine = rig->AddComponent<ExamineManager>();
    Item("Cable", "Cable");
    Step(2);
    PressExamine();
    EXPECT_EQ(mainCamera->cullingMask, examine->MainCameraMask);
    StepSeconds(0.5);
    PressExamine();
    EXPECT_EQ(mainCamera->cullingMask, 0x00FF);
}

TEST_F(ExamineManagerTest, WithoutTheCrosshairScriptItLogsOnceAndStaysInert) {
    auto* bare = Spawn("BareCamera");
    auto* lone = bare->AddComponent<ExamineManager>();
    Step(2);
    // Two frames run and the message is counted once, so it is not repeated per frame. The rig's
    // own examine component has its scripts and adds nothing to this count.
    EXPECT_EQ(logs.Count("[ExamineManager] Missing one or more scripts in BareCamera"), 1) << logs.Dump();
    EXPECT_FALSE(lone->isExamining);
}

}  // namespace
