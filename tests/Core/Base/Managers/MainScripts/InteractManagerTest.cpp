/*
 * Checks what the interact manager makes of the object under the crosshair: the target it keeps,
 * the prompt rows, title and crosshair it shows, and whether a press of Use acts. Tests place
 * objects through the fixture, step the engine so that the ray and the HUD catch up, and then read
 * the HUD back. A table of prompt cases fixes which component wins when an object carries several.
 * Further tests switch on states such as zooming or holding a prop, which suppress some or all of
 * this. The last suite runs without the game scene and checks where the words come from.
 */
#include "tests/Core/Base/Managers/MainScripts/InteractManagerFixture.h"

#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Interact/CrosshairReticle.h"
#include "Core/Base/Interact/ItemEvent.h"
#include "Core/Base/Interact/UIObjectInfo.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using Vorlun::Systems::DraggableObject;
using Vorlun::Systems::DynamicObject;
using Vorlun::Systems::UIObjectInfo;

namespace {

// The texture name identifies the sprite, so tests can tell crosshairs apart by comparing a
// string.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = name;
    return sprite;
}

}  // namespace

// Use reacts to the press and not to the button being down: ten frames of holding still count as
// one use, and only a release followed by a new press gives the second.
TEST_F(InteractManagerTest, HeldUseActsOnceAndANewPressActsAgain) {
    int uses = 0;
    Item* note = WorldItem("Note", Item::ItemType::GenericItem, Note, 1, [&](Item& i) {
        // The note must stay in the world after its first use, or there would be nothing left for
        // the second press to act on.
        i.disableType = Item::DisableType::None;
        i.gameObject().AddComponent<Vorlun::Systems::ItemEvent>()->InteractEvent.AddListener([&] { ++uses; });
    });
    Step();
    engine::Input().Press("<Gamepad>/buttonWest");
    Step(10);
    engine::Input().Release("<Gamepad>/buttonWest");
    // A frame with the button up has to pass, so that the following tap counts as a new press.
    Step();
    EXPECT_EQ(uses, 1);
    EXPECT_TRUE(note->gameObject().activeSelf());
    Tap("<Gamepad>/buttonWest");
    EXPECT_EQ(uses, 2);
}

// The target found in one frame may be gone by the next. The press must look at the object's
// present state and not trust the remembered one, or a hidden key would still land in the
// inventory.
TEST_F(InteractManagerTest, UseSkipsLastFramesTargetOnceItIsHidden) {
    MakeInventory();
    Item* key = WorldItem("Key", Item::ItemType::InventoryItem, Note);
    Step();
    // Makes sure the key really was the target; without this the test could pass because the ray
    // never hit anything.
    ASSERT_EQ(interact->RaycastObject.Get(), &key->gameObject());
    key->gameObject().SetActive(false);  // taken away by something else before the press
    Tap("<Gamepad>/buttonWest");
    EXPECT_EQ(testinv::Carried(*inventory, Note), 0);
    EXPECT_EQ(interact->RaycastObject.Get(), nullptr);
}

TEST_F(InteractManagerTest, CullOnlyLayerBlocksTheRayAndClearsTheTarget) {
    constexpr int Glass = 9;
    // Clears only bit 9 of the mask, leaving the other layers interactive. An object on this layer
    // can then stop the ray but cannot become a target.
    interact->interactLayers &= ~(1u << Glass);
    interact->defaultCrosshair = Sprite("dot");
    auto* mobile = Spawn("MobileHud")->AddComponent<Root::Input::InGameInterfaceController>();
    manager->inGameInterface = mobile;
    // The tuning callback runs after the fixture has set z = 2, so the cable ends up at z = 3 and
    // leaves room for the window in front of it.
    WorldItem("Cable", Item::ItemType::InventoryItem, Note, 1, [](Item& i) { i.transform().SetPosition({0, 0, 3}); });
    Step(3);
    EXPECT_EQ(Row1(), "Take");
    // Three frames over the same target must leave a single "interact" reason, not one for each
    // frame.
    EXPECT_EQ(std::count(mobile->UseReasons().begin(), mobile->UseReasons().end(), "interact"), 1);

    // At z = 1.5 the window stands between the camera and the cable, so the ray meets it first.
    Target("Window", [&](engine::GameObject& o) { o.SetLayer(Glass); }, 1.5f);
    Step();
    EXPECT_EQ(interact->RaycastObject.Get(), nullptr);
    EXPECT_EQ(Row1(), "");
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(crosshair->sprite, interact->defaultCrosshair);
    // The on-screen use button has to lose its reason together with the target, or it would go on
    // offering a use with nothing to act on.
    EXPECT_TRUE(mobile->UseReasons().empty());
}

namespace {

// One object and the prompt expected for it. The builder runs while the object is still inactive,
// so the components are fully set up before they wake.
struct PromptCase {
    const char* name;
    std::function<void(engine::GameObject&)> build;
    const char* row1;
    const char* row2;  // empty: hidden
    bool row1Examine;  // row 1 shows the glyph of "Examine" rather than "Use"
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

template <typename T>
T* Add(engine::GameObject& o) {
    return o.AddComponent<T>();
}

// Sets only the two fields that decide between the locked and the usable prompts; a case that
// needs another kind of interaction changes the component afterwards.
void Door(engine::GameObject& o, Vorlun::Systems::Type_Use use, bool key) {
    auto* door = Add<DynamicObject>(o);
    door->useType = use;
    door->hasKey = key;
}

Vorlun::Systems::InteractiveItem* ItemOf(engine::GameObject& o, Vorlun::Systems::InteractiveItem::ItemType kind,
                                         Vorlun::Systems::InteractiveItem::ExamineType examine) {
    auto* item = Add<Vorlun::Systems::InteractiveItem>(o);
    item->itemType = kind;
    item->examineType = examine;
    return item;
}

using Kind = Vorlun::Systems::InteractiveItem::ItemType;
using Look = Vorlun::Systems::InteractiveItem::ExamineType;

}  // namespace

class InteractPromptTest : public InteractManagerTest, public ::testing::WithParamInterface<PromptCase> {};

// Each case gets a fresh scene with a single object, so the rows can come from nothing else. The
// glyph of row 1 is checked as well, because the same row can stand for either button.
TEST_P(InteractPromptTest, FirstMatchingCaseWritesTheRows) {
    const PromptCase& c = GetParam();
    Target("Thing", c.build);
    Step(2);
    EXPECT_EQ(Row1(), c.row1);
    EXPECT_EQ(Row2(), c.row2);
    EXPECT_EQ(Glyph(manager->interactUI.KeyboardButton1.Get()),
              Xbox(c.row1Examine ? "<Gamepad>/buttonNorth" : "<Gamepad>/buttonWest"));
}

// The cases with several components pin the precedence. An unlockable door beats its info word, an
// item's own word beats the prop's, and a grabbable item gives row 2 to "Grab" even though it
// could also be examined.
INSTANTIATE_TEST_SUITE_P(
    Cases, InteractPromptTest,
    ::testing::Values(
        PromptCase{"LockedDoorWithItsKey",
                   [](engine::GameObject& o) {
                       Door(o, Vorlun::Systems::Type_Use::Locked, true);
                       // The info word is there to lose: having the key must show "Unlock" in
                       // spite of it.
                       Add<UIObjectInfo>(o)->UseText = "Open";
                   },
                   "Unlock", "", false},
        PromptCase{"LockedDoorWithoutKeyTakesItsInfoWord",
                   [](engine::GameObject& o) {
                       Door(o, Vorlun::Systems::Type_Use::Locked, false);
                       // The same door without the key has no word of its own to show, so the
                       // info's word comes through.
                       Add<UIObjectInfo>(o)->UseText = "Open";
                   },
                   "Open", "", false},
        PromptCase{"DrawerDrivenByMouse",
                   [](engine::GameObject& o) {
                       Door(o, Vorlun::Systems::Type_Use::Normal, false);
                       // Only this differs from the plain fixture case below, and it turns "Use"
                       // into "Drag".
                       o.GetComponent<DynamicObject>()->interactType = Vorlun::Systems::Type_Interact::Mouse;
                   },
                   "Drag", "", false},
        PromptCase{"AnimatedFixture", [](engine::GameObject& o) { Door(o, Vorlun::Systems::Type_Use::Normal, false); },
                   "Use", "", false},
        PromptCase{"ExaminableInventoryItem", [](engine::GameObject& o) { ItemOf(o, Kind::InventoryItem, Look::Object); },
                   "Take", "Examine", false},
        PromptCase{"Backpack", [](engine::GameObject& o) { ItemOf(o, Kind::BackpackExpand, Look::None); }, "Take", "",
                   false},
        PromptCase{"GenericNote", [](engine::GameObject& o) { ItemOf(o, Kind::GenericItem, Look::Paper); }, "Use",
                   "Examine", false},
        PromptCase{"ExamineOnly", [](engine::GameObject& o) { ItemOf(o, Kind::OnlyExamine, Look::Object); }, "Examine",
                   "", true},
        PromptCase{"ItemGrabbableAndUsable",
                   [](engine::GameObject& o) {
                       // Being usable as well as grabbable moves "Grab" to row 2. A prop that is
                       // only grabbable shows it in row 1, with the glyph of Examine.
                       Add<DraggableObject>(o)->dragAndUse = true;
                       ItemOf(o, Kind::InventoryItem, Look::Object);
                   },
                   "Take", "Grab", false},
        PromptCase{"PropGrabbableOnly", [](engine::GameObject& o) { Add<DraggableObject>(o); }, "Grab", "", true},
        PromptCase{"PropGrabbableAndUsable",
                   [](engine::GameObject& o) {
                       Add<DraggableObject>(o)->dragAndUse = true;
                       Add<UIObjectInfo>(o)->UseText = "Open";
                   },
                   "Open", "Grab", false},
        PromptCase{"LeverWithInfo", [](engine::GameObject& o) { Add<UIObjectInfo>(o)->UseText = "Launch"; }, "Launch",
                   "", false},
        PromptCase{"InfoWithoutWord", [](engine::GameObject& o) { Add<UIObjectInfo>(o)->UseText = ""; }, "Use", "",
                   false}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(InteractManagerTest, TitlesComeFromTheInfoAndFromAnItemShowingItsExamineName) {
    engine::GameObject* lever = Target("Lever", [](engine::GameObject& o) {
        auto* info = Add<UIObjectInfo>(o);
        info->ObjectTitle = "Launch control";
        info->UseText = "Launch";
    });
    Step(2);
    EXPECT_EQ(Title(), "Launch control");
    // Both objects stand at z = 2, so the lever must be gone before the cable can be targeted.
    engine::Destroy(lever);
    WorldItem("Cable", Item::ItemType::InventoryItem, Note, 1, [](Item& i) {
        i.interactShowTitle = true;
        i.examineTitle = "Broken Cable";
    });
    Step(2);
    EXPECT_EQ(Title(), "Broken Cable");
}

TEST_F(InteractManagerTest, ReticleShowsOverItsObjectButNotOverALockedDoor) {
    interact->defaultCrosshair = Sprite("dot");
    // Both fields get the same sprite, so "hand" is expected whichever of them the manager reads.
    interact->interactCrosshair = interact->default_interactCrosshair = Sprite("hand");
    // Nothing has been placed yet, which gives the crosshair's resting state to compare with.
    Step();
    EXPECT_EQ(crosshair->sprite, interact->defaultCrosshair);

    auto reticle = [](engine::GameObject& o) {
        auto* r = Add<Vorlun::UI::CrosshairReticle>(o);
        r->interactSprite = Sprite("gear");
        r->size = 20;
    };
    engine::GameObject* valve = Target("Valve", reticle);
    Step(2);
    EXPECT_EQ(crosshair->sprite->texture, "gear");
    // The reticle's size is applied to the crosshair's rectangle along with its sprite.
    EXPECT_EQ(engine::RectTransform::Ensure(crosshair->gameObject()).sizeDelta().x, 20);
    engine::Destroy(valve);
    Step(2);
    EXPECT_EQ(crosshair->sprite->texture, "dot");

    // The door carries the same reticle as the valve, so only the lock can account for the
    // ordinary interact sprite.
    Target("Door", [&](engine::GameObject& o) {
        reticle(o);
        Door(o, Vorlun::Systems::Type_Use::Locked, false);
    });
    Step(2);
    EXPECT_EQ(crosshair->sprite->texture, "hand");
}

// Zooming stops targeting itself, so the remembered object stays null and the press has nothing to
// act on, although the key is in view and the inventory has room.
TEST_F(InteractManagerTest, WhileTheWeaponZoomsNothingIsTargetedOrUsed) {
    MakeInventory();
    manager->isWeaponZooming = true;
    Item* key = WorldItem("Key", Item::ItemType::InventoryItem, Note);
    PressUse();
    EXPECT_EQ(interact->RaycastObject.Get(), nullptr);
    EXPECT_EQ(Row1(), "");
    EXPECT_EQ(testinv::Carried(*inventory, Note), 0);
    EXPECT_TRUE(key->gameObject().activeSelf());
}

// Unlike zooming, this state leaves targeting on: the title and the hand still appear, while the
// row stays hidden and the press takes nothing.
TEST_F(InteractManagerTest, WhileInUseTitleAndCrosshairShowButNoRowAndNoUse) {
    MakeInventory();
    interact->interactCrosshair = interact->default_interactCrosshair = Sprite("hand");
    interact->inUse = true;
    WorldItem("Key", Item::ItemType::InventoryItem, Note, 1, [](Item& i) {
        i.gameObject().AddComponent<UIObjectInfo>()->ObjectTitle = "Crew key";
    });
    PressUse();
    EXPECT_EQ(Title(), "Crew key");
    EXPECT_EQ(crosshair->sprite->texture, "hand");
    EXPECT_EQ(Row1(), "");
    EXPECT_EQ(testinv::Carried(*inventory, Note), 0);
}

TEST_F(InteractManagerTest, ExamineOnlyRowHidesWhileAPropIsHeld) {
    manager->isHeld = true;
    WorldItem("Statue", Item::ItemType::OnlyExamine, Note, 1, [](Item& i) { i.examineType = Item::ExamineType::Object; });
    Step(2);
    EXPECT_EQ(Row1(), "");
    manager->isHeld = false;
    // One frame is enough to bring the row back, since the statue stayed under the crosshair all
    // along.
    Step();
    EXPECT_EQ(Row1(), "Examine");
}

class InteractWordsTest : public testhost::EngineTest {};

// The manager starts with built-in words and replaces those the table has once it loads. Keys
// missing from the table, here the examine and the no-space words, must keep their defaults.
TEST_F(InteractWordsTest, WordsComeFromTheTextTableOnceItIsLoaded) {
    auto table = std::make_shared<Vorlun::Systems::TextTableScriptable>();
    table->textTables.push_back({"Interact.Take", "Nimm", false});
    table->textTables.push_back({"Interact.CantTake", "Mehr geht nicht", false});
    engine::GameObject* texts = Spawn("Texts");
    // Held inactive until the manager exists, so that the table loads after it and the test covers
    // words that arrive late.
    texts->SetActive(false);
    texts->AddComponent<Vorlun::Systems::TextsSource>()->textTableAsset = table;
    auto* interact = Spawn("Camera")->AddComponent<Vorlun::Player::InteractManager>();
    texts->SetActive(true);
    Step(2);
    EXPECT_EQ(interact->TakeText, "Nimm");
    EXPECT_EQ(interact->CantTake, "Mehr geht nicht");
    EXPECT_EQ(interact->ExamineText, "Examine") << "a key the table lacks keeps its default";
    EXPECT_EQ(interact->NoInventorySpace, "No inventory space!");
}
