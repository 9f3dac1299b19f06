/*
 * Checks how the switcher moves the hands from one held item to another, with fake items that
 * count the calls they receive and hide their models on demand. A select or put-away first asks
 * the held item to hide; currentItem moves once its model is hidden, and the new item is drawn
 * after that. Tests therefore make a request, step frames and compare the indexes with the
 * counters. Flags on the game manager, the examine and drag scripts and the script registry stand
 * for the situations that block or delay a request.
 */
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputSystem.h"
#include "tests/Core/Base/ArmsItems/FakeHeldItem.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Vorlun::Player::ItemSwitcher;

// The values serve both as positions in ItemList and as inventory IDs, so SetUp has to add the
// items in this order.
enum : int { Flashlight = 0, Pistol = 1, Knife = 2, Broken = 3 };

// The player rig: registry, examine and drag on the camera rig, the switcher on the arms with a
// flashlight, a pistol (a weapon), a knife (melee) and an object without a held-item component.
// The input facade is ready, so the scroll action can be read.
class ItemSwitcherTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        engine::Input().AddDevice(engine::InputDeviceClass::Mouse);
        // Mouse and keyboard bindings, as on a computer.
        if (engine::InputActionAsset* asset = ReadyFacade()->Asset()) asset->SetBindingMask("PC");

        auto* managerObject = Spawn("GameManager");
        managerObject->SetActive(false);  // only its grab flag is read here
        manager = managerObject->AddComponent<Vorlun::Systems::Vorlun_GameManager>();
        using Vorlun::Systems::ItemType;
        // The first and last value of the four full rows are the item's list index. ID 7 is a
        // plain item with no place in the list; the start-up test uses it as the starting item.
        inventory = testinv::AddInventory(
            *Spawn("Inventory"),
            testinv::Database({{Flashlight, ItemType::Normal, false, Flashlight},
                               {Pistol, ItemType::Weapon, false, Pistol},
                               {Knife, ItemType::Weapon, false, Knife},
                               {Broken, ItemType::Normal, false, Broken},
                               {7}}));

        auto* player = Spawn("Player");
        auto* rig = Spawn("CameraRig", player);
        scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        scripts->ScriptGlobalState = true;
        examine = rig->AddComponent<Vorlun::Player::ExamineManager>();
        // Only its flag is read here; switched off, it needs none of the camera's other scripts.
        examine->SetEnabled(false);
        drag = rig->AddComponent<Vorlun::Player::DragRigidbody>();
        auto* arms = Spawn("Arms", rig);
        switcher = arms->AddComponent<ItemSwitcher>();
        pivot = Spawn("Pivot", arms);
        // The order of these calls sets the list indexes and must follow the enum.
        flashlight = Item<FakeHeldItem>("Flashlight");
        pistol = Item<FakeWeapon>("Pistol");
        knife = Item<FakeHeldItem>("Knife");
        // Added by hand because Item would give it a held-item component. It has a model like the
        // others, so the missing component is what sets it apart.
        auto* broken = Spawn("Broken", pivot);
        Spawn("Model", broken)->SetActive(false);
        switcher->ItemList.push_back(broken);
        Step();
    }

    // Builds an item with a hidden model as its child, appends it to the switcher's list and
    // returns its component, whose counters the tests read.
    template <typename T>
    T* Item(const char* name) {
        auto* object = Spawn(name, pivot);
        Spawn("Model", object)->SetActive(false);
        switcher->ItemList.push_back(object);
        return object->AddComponent<T>();
    }

    // Draws an item from empty hands, where the index moves within the call. With another item
    // held it would move later and the assertion would fail. A failed assertion leaves this helper
    // but not the test that called it.
    void Hold(int index) {
        switcher->SelectSwitcherItem(index);
        ASSERT_EQ(switcher->currentItem, index);
        Step();
    }
    // Goes through the real mouse control and input action instead of calling the switcher; the
    // frame is needed for the scroll to be read.
    void Scroll(float y) {
        engine::Input().SetControl("<Mouse>/scroll", engine::Vector2{0, y});
        Step();
    }

    Vorlun::Systems::Vorlun_GameManager* manager = nullptr;
    Vorlun::Systems::Inventory* inventory = nullptr;
    Vorlun::Systems::ScriptManager* scripts = nullptr;
    Vorlun::Player::ExamineManager* examine = nullptr;
    Vorlun::Player::DragRigidbody* drag = nullptr;
    ItemSwitcher* switcher = nullptr;
    engine::GameObject* pivot = nullptr;
    FakeHeldItem* flashlight = nullptr;
    FakeWeapon* pistol = nullptr;
    FakeHeldItem* knife = nullptr;
};

TEST_F(ItemSwitcherTest, SelectingTheHeldIndexPutsItAwayAndAgainDrawsIt) {
    switcher->SelectSwitcherItem(Flashlight);
    EXPECT_EQ(flashlight->selects, 1);
    EXPECT_EQ(switcher->currentItem, Flashlight);
    Step();

    switcher->SelectSwitcherItem(Flashlight);
    EXPECT_EQ(flashlight->deselects, 1);
    EXPECT_EQ(switcher->currentItem, Flashlight);  // until the model hides
    // The index returns to -1, the value for empty hands, which is why the third select draws the
    // item again instead of putting it away.
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 10, "put away"));
    EXPECT_FALSE(flashlight->ModelShown());

    switcher->SelectSwitcherItem(Flashlight);
    EXPECT_EQ(flashlight->selects, 2);
    EXPECT_EQ(switcher->currentItem, Flashlight);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(ItemSwitcherTest, SwitchKeepsTheOldIndexUntilItsModelHidesThenDrawsTheNewOne) {
    Hold(Flashlight);
    // Keeps the model visible through the three frames checked below, long enough to see that the
    // two items never overlap.
    flashlight->hideFrames = 4;
    switcher->SelectSwitcherItem(Pistol);
    // newItem takes the requested index at once; currentItem follows when the old model has
    // hidden.
    EXPECT_EQ(switcher->newItem, Pistol);
    EXPECT_EQ(flashlight->deselects, 1);
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_EQ(switcher->currentItem, Flashlight) << "frame " << frame;
        EXPECT_EQ(pistol->selects, 0) << "frame " << frame;
    }
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == Pistol; }, 10, "switch"));
    EXPECT_FALSE(flashlight->ModelShown());
    EXPECT_EQ(pistol->selects, 1);
    EXPECT_EQ(switcher->GetCurrentItem(), &pistol->gameObject());
}

TEST_F(ItemSwitcherTest, NewSelectDuringAPutAwayReplacesIt) {
    Hold(Flashlight);
    switcher->DeselectItems();
    switcher->SelectSwitcherItem(Knife);
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == Knife; }, 10, "switch"));
    // If the first put-away were still waiting, it would set the index to -1 after the knife was
    // drawn. These frames give it time to do so.
    Step(3);
    EXPECT_EQ(switcher->currentItem, Knife);  // the replaced put-away never empties the hands
    EXPECT_EQ(knife->selects, 1);
}

TEST_F(ItemSwitcherTest, SelectWithEmptyHandsWhileAModelStillShowsDrawsNothing) {
    // The model is shown by hand while currentItem is -1, a state in which the switcher must not
    // draw a second item over it.
    flashlight->Model()->SetActive(true);
    switcher->SelectSwitcherItem(Pistol);
    Step(5);
    EXPECT_EQ(pistol->selects, 0);
    EXPECT_EQ(switcher->currentItem, -1);
}

// The two flags are tried one at a time, so each is shown to block the switcher by itself.
struct BusyCase {
    const char* name;
    bool examining;
    bool propHeld;
};

class ItemSwitcherBusyTest : public ItemSwitcherTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(ItemSwitcherBusyTest, SelectAndPutAwayAreDropped) {
    Hold(Flashlight);
    examine->isExamining = GetParam().examining;
    drag->isObjectHeld = GetParam().propHeld;
    EXPECT_TRUE(switcher->IsBusy());
    // Covers the three ways to ask: another item, the held item, which would toggle it away, and a
    // plain put-away.
    switcher->SelectSwitcherItem(Pistol);
    switcher->SelectSwitcherItem(Flashlight);
    switcher->DeselectItems();
    Step(10);
    EXPECT_EQ(switcher->currentItem, Flashlight);
    EXPECT_EQ(flashlight->deselects, 0);
    EXPECT_EQ(pistol->selects, 0);

    // A request that had been kept would run in the frames after both flags are cleared.
    examine->isExamining = drag->isObjectHeld = false;  // dropped, not queued
    Step(10);
    EXPECT_EQ(switcher->currentItem, Flashlight);
}

INSTANTIATE_TEST_SUITE_P(Busy, ItemSwitcherBusyTest,
                         ::testing::Values(BusyCase{"Examining", true, false}, BusyCase{"PropHeld", false, true}),
                         [](const ::testing::TestParamInfo<BusyCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// The list has four entries, so 4 is the first index past the end. The negative case is -2 because
// -1 already stands for empty hands.
struct BadIndexCase {
    const char* name;
    int index;
};

class ItemSwitcherBadIndexTest : public ItemSwitcherTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(ItemSwitcherBadIndexTest, IsLoggedAndTheHandsStay) {
    Hold(Flashlight);
    switcher->SelectSwitcherItem(GetParam().index);
    Step(10);
    EXPECT_EQ(logs.Count("[Item Switcher] No held item at index " + std::to_string(GetParam().index)), 1)
        << logs.Dump();
    EXPECT_EQ(switcher->currentItem, Flashlight);
    EXPECT_EQ(flashlight->deselects, 0);
    EXPECT_TRUE(flashlight->ModelShown());
}

INSTANTIATE_TEST_SUITE_P(Index, ItemSwitcherBadIndexTest,
                         ::testing::Values(BadIndexCase{"PastTheEnd", 4}, BadIndexCase{"FarPastTheEnd", 99},
                                           BadIndexCase{"Negative", -2}),
                         [](const ::testing::TestParamInfo<BadIndexCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(ItemSwitcherTest, ObjectWithoutHeldItemComponentIsLoggedAndTheHandsKeepTheirState) {
    // The first try is made with empty hands and the second with the flashlight held. Both are
    // logged, which makes the count of 2 below.
    switcher->SelectSwitcherItem(Broken);
    EXPECT_EQ(switcher->currentItem, -1);
    Hold(Flashlight);
    switcher->SelectSwitcherItem(Broken);
    Step(10);
    EXPECT_EQ(logs.Count("[Item Switcher] Object does not contains SwitcherBehaviour subcalss!"), 2) << logs.Dump();
    EXPECT_EQ(switcher->currentItem, Flashlight);  // the old item hid, but the index is not moved
}

// A put-away the item refuses (a reload, a clip) is asked again every frame until the model hides.
struct RefusedCase {
    const char* name;
    bool switchToPistol;  // else a plain put-away
};

class ItemSwitcherRefusedHideTest : public ItemSwitcherTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ItemSwitcherRefusedHideTest, IsAskedAgainUntilTheModelHides) {
    Hold(Flashlight);
    // The fake now ignores deselect calls but still counts them, so the counter shows how often
    // the switcher asks.
    flashlight->refuseHide = true;
    if (GetParam().switchToPistol)
        switcher->SelectSwitcherItem(Pistol);
    else
        switcher->DeselectItems();
    Step(5);
    EXPECT_TRUE(flashlight->ModelShown());
    EXPECT_EQ(switcher->currentItem, Flashlight);
    // At least one request for each of the five frames; the bound leaves room for one made in the
    // original call.
    EXPECT_GE(flashlight->deselects, 5);

    flashlight->refuseHide = false;  // the reload ends
    Step(5);
    EXPECT_FALSE(flashlight->ModelShown());
    EXPECT_EQ(switcher->currentItem, GetParam().switchToPistol ? Pistol : -1);
    // Once the item accepts, it hides through its normal put-away; the instant hide is kept for
    // the time limit.
    EXPECT_EQ(flashlight->deactivates, 0);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Request, ItemSwitcherRefusedHideTest,
                         ::testing::Values(RefusedCase{"PutAway", false}, RefusedCase{"Switch", true}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_P(ItemSwitcherRefusedHideTest, ThatNeverEndsHidesTheItemAtOnceAfterTheBound) {
    Hold(Flashlight);
    flashlight->refuseHide = true;
    if (GetParam().switchToPistol)
        switcher->SelectSwitcherItem(Pistol);
    else
        switcher->DeselectItems();
    // With the limit of 5 s, this stops at 4.5 s, before the forced hide, and the next second goes
    // to 5.5 s, past it. The half-second margins keep frame rounding out of the result.
    StepSeconds(ItemSwitcher::HideWaitLimit - 0.5);
    EXPECT_EQ(flashlight->deactivates, 0);
    EXPECT_EQ(switcher->currentItem, Flashlight);
    StepSeconds(1.0);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("did not hide within 5 s")) << logs.Dump();
    EXPECT_EQ(flashlight->deactivates, 1);
    EXPECT_FALSE(flashlight->ModelShown());
    // The forced hide completes the request: a switch still goes on to the pistol, and a put-away
    // leaves the hands empty.
    EXPECT_EQ(switcher->currentItem, GetParam().switchToPistol ? Pistol : -1);
}

TEST_F(ItemSwitcherTest, DisableHidesAtOnceAndEmptiesTheHands) {
    switcher->DisableItems();  // empty hands: nothing to hide
    Hold(Knife);
    switcher->DisableItems();
    EXPECT_EQ(knife->deactivates, 1);
    EXPECT_FALSE(knife->ModelShown());
    EXPECT_EQ(switcher->currentItem, -1);
    // The hands are already empty, so a second disable must not reach the knife again.
    switcher->DisableItems();
    EXPECT_EQ(knife->deactivates, 1);
}

TEST_F(ItemSwitcherTest, ActivateShowsAtOnceAndSetsBothIndexes) {
    switcher->ActivateItem(Pistol);
    EXPECT_EQ(pistol->activates, 1);
    // Activation bypasses the draw, so the item gets an activate call and no select call.
    EXPECT_EQ(pistol->selects, 0);
    EXPECT_EQ(switcher->currentItem, Pistol);
    EXPECT_EQ(switcher->newItem, Pistol);
}

TEST_F(ItemSwitcherTest, FreeHandsLowersOnceAndRaisesOnlyAfterwards) {
    switcher->FreeHands(true);  // empty hands
    EXPECT_FALSE(switcher->handsFreed);
    Hold(Flashlight);
    switcher->FreeHands(false);  // not freed yet
    EXPECT_TRUE(flashlight->wallHits.empty());

    // Called twice on purpose: the item must be told once, although the request may be repeated
    // while the hands are free.
    switcher->FreeHands(true);
    switcher->FreeHands(true);
    EXPECT_EQ(flashlight->wallHits, std::vector<bool>{true});
    EXPECT_TRUE(switcher->handsFreed);
    EXPECT_TRUE(switcher->hideWeapon);

    switcher->FreeHands(false);
    EXPECT_EQ(flashlight->wallHits, (std::vector<bool>{true, false}));
    EXPECT_FALSE(switcher->handsFreed);
    EXPECT_FALSE(switcher->hideWeapon);
}

// While a prop is grabbed the item is told to disable itself. Locking the controls stops those
// calls but not the movement of the pivot, which must still reach its lowered position.
TEST_F(ItemSwitcherTest, LockedControlsStopTheDisableCallButThePivotStillMoves) {
    switcher->WallHitTransform = pivot;
    switcher->WallHitHideWeapon = engine::Vector3{0, -1, 0};
    switcher->WallHitSpeed = 6;  // 0.1 per frame at 60 frames a second
    Hold(Flashlight);
    // Makes sure that the later call to back() has an element to read.
    ASSERT_FALSE(flashlight->disables.empty());
    manager->isGrabbed = true;
    Step();
    EXPECT_TRUE(flashlight->disables.back());

    scripts->ScriptGlobalState = false;
    const size_t calls = flashlight->disables.size();
    switcher->FreeHands(true);
    Step(3);
    EXPECT_EQ(flashlight->disables.size(), calls);
    // Three frames of 0.1 give -0.3. Twenty more would reach -2.3 if the movement did not stop at
    // its target, and the exact comparison below also rules out a small remainder.
    EXPECT_NEAR(pivot->transform().localPosition().y, -0.3f, 1e-4f);
    Step(20);
    EXPECT_EQ(pivot->transform().localPosition().y, -1.0f);  // no overshoot
}

TEST_F(ItemSwitcherTest, ScrollWeaponIsForgottenOnceTheInventoryNoLongerHoldsIt) {
    inventory->AddItem(Pistol, 1);
    switcher->weaponItem = Pistol;
    // The remembered weapon has to last through several frames while it is carried, so the later
    // -1 can be put down to its removal.
    Step(3);
    EXPECT_EQ(switcher->weaponItem, Pistol);
    inventory->RemoveItem(Pistol, true);
    Step(3);
    EXPECT_EQ(switcher->weaponItem, -1);
}

TEST_F(ItemSwitcherTest, ScrollDownPutsTheHeldItemAway) {
    // With nothing held, a downward scroll must leave the index at -1 and not start a put-away.
    Scroll(-1);  // empty hands: nothing
    EXPECT_EQ(switcher->currentItem, -1);
    Hold(Knife);
    Scroll(-1);
    EXPECT_EQ(knife->deselects, 1);
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 10, "put away"));
}

// drawn is the expected result: whether the scroll replaces the flashlight with the remembered
// weapon.
struct ScrollUpCase {
    const char* name;
    int weapon;
    bool inInventory;
    bool drawn;
};

class ItemSwitcherScrollUpTest : public ItemSwitcherTest, public ::testing::WithParamInterface<ScrollUpCase> {};

// The knife is of type Weapon in the inventory too and is carried, yet it is not drawn. Its held
// component is a plain FakeHeldItem and not a FakeWeapon, so the inventory type is not enough.
TEST_P(ItemSwitcherScrollUpTest, BringsBackOnlyAWeaponStillInTheInventory) {
    const ScrollUpCase& c = GetParam();
    if (c.inInventory) inventory->AddItem(c.weapon, 1);
    // The flashlight is held first, so a scroll that brings back nothing leaves a visible result.
    Hold(Flashlight);
    switcher->weaponItem = c.weapon;
    Scroll(1);
    Step(5);
    EXPECT_EQ(switcher->currentItem, c.drawn ? c.weapon : Flashlight);
}

INSTANTIATE_TEST_SUITE_P(Weapon, ItemSwitcherScrollUpTest,
                         ::testing::Values(ScrollUpCase{"Firearm", Pistol, true, true},
                                           ScrollUpCase{"FirearmNoLongerCarried", Pistol, false, false},
                                           ScrollUpCase{"Melee", Knife, true, false}),
                         [](const ::testing::TestParamInfo<ScrollUpCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(ItemSwitcherTest, ScrollIsIgnoredWhileAPropIsGrabbedAndOneSecondAfter) {
    inventory->AddItem(Pistol, 1);
    switcher->weaponItem = Pistol;
    manager->isGrabbed = true;
    Scroll(1);
    EXPECT_TRUE(switcher->antiSpam);
    manager->isGrabbed = false;
    // The wait starts in the first frame after the release, when spam is set; antiSpam was already
    // set during the grab.
    Step();
    EXPECT_TRUE(switcher->spam);
    // The second scroll falls about 0.83 s after the release and is ignored. The further 0.3 s
    // pass the one-second mark, so the third is accepted.
    StepSeconds(0.8);
    Scroll(1);
    EXPECT_EQ(pistol->selects, 0);
    StepSeconds(0.3);
    EXPECT_FALSE(switcher->antiSpam);
    EXPECT_FALSE(switcher->spam);
    Scroll(1);
    EXPECT_EQ(pistol->selects, 1);
    EXPECT_EQ(switcher->currentItem, Pistol);
}

TEST_F(ItemSwitcherTest, LockedControlsIgnoreTheScroll) {
    Hold(Flashlight);
    scripts->ScriptGlobalState = false;
    // The same scroll puts a held item away when the controls are free, so the lock is what stops
    // it here.
    Scroll(-1);
    Step(5);
    EXPECT_EQ(flashlight->deselects, 0);
    EXPECT_EQ(switcher->currentItem, Flashlight);
}

// The flag chooses which counter must rise: activates for an instant show, selects for a normal
// draw.
struct StartUpCase {
    const char* name;
    bool withoutAnimation;
};

class ItemSwitcherStartUpTest : public ItemSwitcherTest, public ::testing::WithParamInterface<StartUpCase> {};

// The editor-set item is brought into the hands (drawn, not toggled away) and the starting item added.
TEST_P(ItemSwitcherStartUpTest, BringsTheEditorSetItemIntoTheHands) {
    auto* object = Spawn("OtherArms", pivot->parent());
    // Inactive while the fields are set, so that they are in place when the new switcher starts.
    object->SetActive(false);
    auto* starting = object->AddComponent<ItemSwitcher>();
    // Both switchers list the same items. The fixture's own one has empty hands and leaves them
    // alone.
    starting->ItemList = switcher->ItemList;
    starting->startWithCurrentItem = true;
    starting->startWithoutAnimation = GetParam().withoutAnimation;
    // The index is already that of the flashlight before anything is drawn; passed to a normal
    // select, it would count as held and be put away.
    starting->currentItem = Flashlight;
    starting->startingItemID = 7;
    object->SetActive(true);
    Step(3);
    EXPECT_TRUE(inventory->CheckItemInventory(7));
    // The starting item must be added once and not again in each of the three frames.
    EXPECT_EQ(testinv::StackCount(*inventory), 1);
    EXPECT_EQ(starting->currentItem, Flashlight);
    EXPECT_TRUE(flashlight->ModelShown());
    EXPECT_EQ(flashlight->deselects, 0);
    EXPECT_EQ(GetParam().withoutAnimation ? flashlight->activates : flashlight->selects, 1);
}

INSTANTIATE_TEST_SUITE_P(Mode, ItemSwitcherStartUpTest,
                         ::testing::Values(StartUpCase{"Drawn", false}, StartUpCase{"WithoutAnimation", true}),
                         [](const ::testing::TestParamInfo<StartUpCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(ItemSwitcherTest, LookUpsFindTheSwitcherAndTheItemPositions) {
    // The item lies two levels below the arms, under the pivot, so the look-up has to climb past
    // its direct parent.
    EXPECT_EQ(pistol->GetItemSwitcher(), switcher);
    EXPECT_EQ(switcher->GetIDByObject(&knife->gameObject()), Knife);
    // An object that is not in the list gives -1, even though the listed items are its children.
    EXPECT_EQ(switcher->GetIDByObject(pivot), -1);
    EXPECT_EQ(switcher->GetCurrentItem(), nullptr);
    // Has no switcher above it, so the look-up must end with null and not find the one elsewhere
    // in the scene.
    auto* loose = Spawn("Loose");
    Spawn("Model", loose);
    EXPECT_EQ(loose->AddComponent<FakeHeldItem>()->GetItemSwitcher(), nullptr);
}

}  // namespace
