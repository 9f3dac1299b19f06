/*
 * Checks how an InteractiveItem is taken, hidden, shown again, saved and loaded. Most tests build
 * an item with Make, change it through UseObject, DisableObject or plain fields, and often pass
 * its block to a second item made the same way. That second item starts with its authored values,
 * so a difference shows what the load did. The remaining tests cover damaged blocks, the use of
 * each kind, the carried object path and the last floor position. Many also require an empty error
 * log, so a quiet success counts as part of the result.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/ItemEvent.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "tests/Host/TestHost.h"

#include <functional>
#include <string>
#include <vector>

using Vorlun::Systems::InteractiveItem;
using Json = nlohmann::ordered_json;

// Supplies the world item and the two questions the tests keep asking of it: whether it is shown,
// and whether a given child is on.
class InteractiveItemTest : public testhost::EngineTest {
protected:
    // A world item with a body, a renderer, a collider and one active child ("Glow") and one the
    // level left off ("Spare"); `tune` runs before its creation.
    InteractiveItem* Make(const std::string& name, const std::function<void(InteractiveItem&)>& tune = {},
                          engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Spawn(name, parent);
        // Held inactive until `tune` has run, so the item's creation sees the tuned fields.
        o->SetActive(false);
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::MeshRenderer>();
        o->AddComponent<engine::BoxCollider>();
        Spawn("Glow", o);
        Spawn("Spare", o)->SetActive(false);
        auto* item = o->AddComponent<InteractiveItem>();
        // The default kind; `tune` may change it, as it runs afterwards.
        item->itemType = InteractiveItem::ItemType::InventoryItem;
        if (tune) tune(*item);
        o->SetActive(true);
        return item;
    }
    static bool Shown(const InteractiveItem& item) {
        // Both parts must be on, so a false result does not tell which of the two is off.
        return item.gameObject().GetComponent<engine::MeshRenderer>()->enabled() &&
               item.gameObject().GetComponent<engine::BoxCollider>()->enabled();
    }
    static bool ChildOn(const InteractiveItem& item, const char* name) {
        // Reads the child's own switch, so it does not depend on whether the item itself is
        // active.
        return item.gameObject().Find(name)->activeSelf();
    }
};

TEST_F(InteractiveItemTest, KeyTakenWithDisableRendererStaysHiddenThroughASave) {
    InteractiveItem* key = Make("Key", [](InteractiveItem& i) { i.disableType = InteractiveItem::DisableType::DisableRenderer; });
    // Sent by name, so the item answers without the sender knowing its type.
    key->gameObject().SendMessage("UseObject");
    EXPECT_TRUE(key->gameObject().activeSelf()) << "the object stays";
    EXPECT_FALSE(Shown(*key));
    EXPECT_FALSE(ChildOn(*key, "Glow"));
    // The object stays in the world without a collider, so its body is made kinematic and does not
    // fall.
    EXPECT_TRUE(key->gameObject().GetComponent<engine::Rigidbody>()->isKinematic);

    std::optional<Json> block = key->OnSave();
    ASSERT_TRUE(block.has_value());
    // The flag reads the other way round from its name: false stands for a hidden item, true for
    // one that is shown.
    EXPECT_FALSE((*block)["stateDisable"].get<bool>());

    // Made visible like any new item, so the hiding checked below comes from the load.
    InteractiveItem* restored = Make("Key", [](InteractiveItem& i) { i.disableType = InteractiveItem::DisableType::DisableRenderer; });
    restored->OnLoad(*block);
    EXPECT_FALSE(Shown(*restored));
    EXPECT_FALSE(ChildOn(*restored, "Glow"));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One item kind with the name its test gets.
struct KindCase {
    const char* name;
    InteractiveItem::ItemType kind;
};

// Repeats the hide and show cycle for each item kind.
class InteractiveItemKindTest : public InteractiveItemTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(InteractiveItemKindTest, EnableBringsBackTheChildrenDisableSwitchedOff) {
    InteractiveItem* item = Make("Lamp", [&](InteractiveItem& i) { i.itemType = GetParam().kind; });
    item->DisableObject();
    item->DisableObject();  // hiding twice forgets nothing
    EXPECT_FALSE(ChildOn(*item, "Glow"));
    // Glow must come back even though the second hide found it already off.
    item->EnableObject();
    EXPECT_TRUE(Shown(*item));
    EXPECT_TRUE(ChildOn(*item, "Glow"));
    // Showing the item also undoes the kinematic state that hiding gave its body.
    EXPECT_FALSE(item->gameObject().GetComponent<engine::Rigidbody>()->isKinematic);
    // A child the level left off comes on only for an inventory item, whose drop shows all.
    EXPECT_EQ(ChildOn(*item, "Spare"), GetParam().kind == InteractiveItem::ItemType::InventoryItem);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InteractiveItemKindTest,
                         ::testing::Values(KindCase{"OnlyExamine", InteractiveItem::ItemType::OnlyExamine},
                                           KindCase{"GenericItem", InteractiveItem::ItemType::GenericItem},
                                           KindCase{"InventoryItem", InteractiveItem::ItemType::InventoryItem},
                                           KindCase{"SwitcherItem", InteractiveItem::ItemType::SwitcherItem},
                                           KindCase{"BackpackExpand", InteractiveItem::ItemType::BackpackExpand}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Fixes the key order and every value, then loads the block into an item that was authored without
// them.
TEST_F(InteractiveItemTest, BlockRoundTripsEveryKeyInOrder) {
    InteractiveItem* saved = Make("Battery", [](InteractiveItem& i) {
        i.itemCustomData = {{"charge", "40"}};
        i.disableType = InteractiveItem::DisableType::DisableObject;
    });
    saved->transform().SetPosition({1, 2, 3});
    saved->transform().SetEulerAngles({0, 90, 0});
    // Amount, inventory and switcher ids all differ, so two keys swapped in saving or loading
    // would be noticed.
    saved->inventoryID = 4;
    saved->itemAmount = 3;
    saved->switcherID = 2;
    saved->isExamined = true;
    saved->floatingIconState = false;
    std::optional<Json> block = saved->OnSave();
    ASSERT_TRUE(block.has_value());
    std::vector<std::string> keys;
    // ordered_json keeps the order of writing, so this list is the order in the save.
    for (auto it = block->begin(); it != block->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"position", "rotation", "inv_id", "inv_amount", "weapon_id", "examined",
                                               "customData", "stateDisable", "floatingIcon", "item_type"}));
    EXPECT_EQ((*block)["position"], (Json{{"x", 1.0f}, {"y", 2.0f}, {"z", 3.0f}}));
    // Custom data sits one level deeper, under "data".
    EXPECT_EQ((*block)["customData"]["data"]["charge"], "40");
    // The text "null" and not a JSON null: an item without a parent has no path to name.
    EXPECT_EQ((*block)["customData"]["data"]["object_path"], "null");
    // The item was never hidden, so its saved state is true.
    EXPECT_TRUE((*block)["stateDisable"].get<bool>());

    // Authored without a charge, so the 40 found later can only come from the block.
    InteractiveItem* loaded = Make("Battery", [](InteractiveItem& i) { i.disableType = InteractiveItem::DisableType::DisableObject; });
    (*block)["stateDisable"] = false;
    // The shown state was switched to false just before, so this load has to hide the item as
    // well.
    loaded->OnLoad(*block);
    EXPECT_NEAR(loaded->transform().position().z, 3, 1e-4);
    EXPECT_NEAR(loaded->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(loaded->inventoryID, 4);
    EXPECT_EQ(loaded->itemAmount, 3);
    EXPECT_EQ(loaded->switcherID, 2);
    EXPECT_TRUE(loaded->isExamined);
    EXPECT_FALSE(loaded->floatingIconState);
    EXPECT_EQ(loaded->itemData->Get<std::string>("charge"), "40");
    // With DisableObject the whole object goes off, where DisableRenderer leaves it active.
    EXPECT_FALSE(loaded->gameObject().activeSelf()) << "DisableObject follows the saved state";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Covers the cases in which a block, or the place within it, is left out.
TEST_F(InteractiveItemTest, NoRendererNoBlockAndAnExaminedOrChildItemKeepsItsAuthoredPlace) {
    engine::GameObject* bare = Spawn("Marker");
    // The marker has no renderer, and an item without one saves nothing.
    EXPECT_FALSE(bare->AddComponent<InteractiveItem>()->OnSave().has_value());

    InteractiveItem* examined = Make("Photo");
    // An item under examination is away from its place, so saving its position would move it for
    // good.
    examined->isExamining = true;
    InteractiveItem* part = Make("Lid");
    // A part of another item leaves its place out too.
    part->isChild = true;
    for (InteractiveItem* item : {examined, part}) {
        std::optional<Json> block = item->OnSave();
        ASSERT_TRUE(block.has_value());
        EXPECT_FALSE(block->contains("position"));
        EXPECT_FALSE(block->contains("rotation"));
        InteractiveItem* loaded = Make("Copy");
        // Moved to 5 before the load, so staying there shows that a block without a position moves
        // nothing.
        loaded->transform().SetPosition({5, 0, 5});
        loaded->OnLoad(*block);
        EXPECT_EQ(loaded->transform().position().x, 5);
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(InteractiveItemTest, AnItemLeftExamineOnlyStaysSoThroughASave) {
    InteractiveItem* cable = Make("Cable");
    // Set after creation, so it differs from the InventoryItem that Make authors on the item
    // loaded later.
    cable->itemType = InteractiveItem::ItemType::OnlyExamine;  // taken from examine, left in place
    std::optional<Json> block = cable->OnSave();
    InteractiveItem* loaded = Make("Cable");
    loaded->OnLoad(*block);
    EXPECT_EQ(loaded->itemType, InteractiveItem::ItemType::OnlyExamine);

    block->erase("item_type");  // a save from before the kind was kept
    InteractiveItem* older = Make("Cable");
    older->OnLoad(*block);
    // The authored kind stands, and unlike other missing keys this one is not reported as an
    // error.
    EXPECT_EQ(older->itemType, InteractiveItem::ItemType::InventoryItem);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One way to damage a good block. The name matters beyond the test's title, because the test reads
// its expectations from it.
struct BadBlockCase {
    const char* name;
    std::function<void(Json&)> spoil;
};

// Damages one saved block per case and loads it.
class InteractiveItemBadBlockTest : public InteractiveItemTest, public ::testing::WithParamInterface<BadBlockCase> {};

TEST_P(InteractiveItemBadBlockTest, KeepsTheAuthoredValuesWithOneError) {
    InteractiveItem* saved = Make("Fuse");
    // Amount, examined and tag all differ from a fresh item's values, so a restored field and an
    // untouched one can be told apart.
    saved->itemAmount = 9;
    saved->isExamined = true;
    saved->itemData->Set("tag", "saved");
    Json block = *saved->OnSave();
    GetParam().spoil(block);
    // Empties the log so that the count below covers the load alone.
    logs.Clear();

    InteractiveItem* loaded = Make("Fuse", [](InteractiveItem& i) { i.itemCustomData = {{"tag", "authored"}}; });
    loaded->transform().SetPosition({7, 0, 7});
    loaded->OnLoad(block);
    // One message for the block, even in the case that spoils two keys.
    EXPECT_EQ(logs.Count("[InteractiveItem]"), 1) << logs.Dump();
    const std::string spoiled = GetParam().name;
    if (spoiled != "WholeBlockNotAnObject") {
        // Words in the case name choose the expected value. "AmountAsText" contains "Amount", so
        // the authored 1 must stay; "CustomDataNotAnObject" does not, so the saved 9 arrives.
        // Renaming a case can change what it expects.
        EXPECT_EQ(loaded->itemAmount, spoiled.find("Amount") != std::string::npos ? 1 : 9);
        EXPECT_EQ(loaded->isExamined, spoiled.find("Examined") == std::string::npos);
        EXPECT_EQ(loaded->itemData->Get<std::string>("tag"),
                  spoiled.find("CustomData") != std::string::npos ? "authored" : "saved");
    } else {
        // Nothing is taken from a block that is not an object, so both the amount and the position
        // stay as they were.
        EXPECT_EQ(loaded->itemAmount, 1);
        EXPECT_EQ(loaded->transform().position().x, 7);
    }
}

// Each row's function edits the block in place before it is loaded.
INSTANTIATE_TEST_SUITE_P(
    Blocks, InteractiveItemBadBlockTest,
    ::testing::Values(BadBlockCase{"MissingAmount", [](Json& b) { b.erase("inv_amount"); }},
                      BadBlockCase{"AmountAsText", [](Json& b) { b["inv_amount"] = "9"; }},
                      BadBlockCase{"ExaminedAsNumberAndAmountAsFloat",
                                   [](Json& b) {
                                       // A number does not pass for a boolean, so examined stays
                                       // false.
                                       b["examined"] = 1;
                                       // A fraction is refused rather than cut down to 2, so the
                                       // amount stays 1.
                                       b["inv_amount"] = 2.5;
                                   }},
                      BadBlockCase{"CustomDataNotAnObject", [](Json& b) { b["customData"] = "tag"; }},
                      BadBlockCase{"WholeBlockNotAnObject", [](Json& b) { b = Json::array({1, 2}); }}),
    [](const ::testing::TestParamInfo<BadBlockCase>& info) { return std::string(info.param.name); });

// Sets a usable note beside an item whose event has already run, an examine-only item and one that
// is destroyed on use.
TEST_F(InteractiveItemTest, GenericNoteAnswersUseWithItsEventAndVanishes) {
    int fired = 0;
    InteractiveItem* note = Make("Note", [&](InteractiveItem& i) {
        i.itemType = InteractiveItem::ItemType::GenericItem;
        i.disableType = InteractiveItem::DisableType::DisableObject;
        i.gameObject().AddComponent<Vorlun::Systems::ItemEvent>()->InteractEvent.AddListener([&] { ++fired; });
    });
    note->gameObject().SendMessage("UseObject");
    EXPECT_EQ(fired, 1);
    // The item is marked for removal and also hidden, since its disable type is DisableObject.
    EXPECT_TRUE(note->needToRemove);
    EXPECT_FALSE(note->gameObject().activeSelf());

    int quiet = 0;
    InteractiveItem* done = Make("Done", [&](InteractiveItem& i) {
        i.itemType = InteractiveItem::ItemType::GenericItem;
        auto* event = i.gameObject().AddComponent<Vorlun::Systems::ItemEvent>();
        // Marked as already run before the use, so the listener must not hear it again.
        event->eventExecuted = true;
        event->InteractEvent.AddListener([&] { ++quiet; });
    });
    done->UseObject();
    EXPECT_EQ(quiet, 0);

    InteractiveItem* statue = Make("Statue", [](InteractiveItem& i) {
        i.itemType = InteractiveItem::ItemType::OnlyExamine;
        // Destroy is set on purpose: if the use were answered, the statue would be gone after the
        // step.
        i.disableType = InteractiveItem::DisableType::Destroy;
    });
    statue->UseObject();
    Step();
    EXPECT_TRUE(statue->gameObject().activeSelf()) << "an examine-only item ignores the use";

    // A checked reference is held because a plain pointer could not be asked whether the object
    // still exists.
    engine::Ref<engine::GameObject> battery = &Make("Battery", [](InteractiveItem& i) {
        i.disableType = InteractiveItem::DisableType::Destroy;
    })->gameObject();
    battery->GetComponent<InteractiveItem>()->UseObject();
    // The step gives the destruction time to take effect before the reference is tested.
    Step();
    EXPECT_FALSE(battery.IsValid());
}

// The path is stored in the item's data and kept up to date, so each change of parent must show up
// in it.
TEST_F(InteractiveItemTest, CarriedPathFollowsTheItemToItsNewParent) {
    engine::GameObject* shelf = Spawn("Shelf");
    InteractiveItem* key = Make("Key", {}, shelf);
    // Known as soon as the item is made, without a step.
    EXPECT_EQ(key->itemData->Get<std::string>("object_path"), "Shelf/Key");
    EXPECT_EQ(key->itemData->Get<std::string>("object_scene"), engine::Runtime::Get().activeScene()->name());

    key->gameObject().SetParent(Spawn("Crate"));
    // A new parent is noticed with the passing of time, so the path is read only after a tenth of
    // a second.
    StepSeconds(0.1);
    EXPECT_EQ(key->itemData->Get<std::string>("object_path"), "Crate/Key");
    key->gameObject().SetParent(nullptr);
    StepSeconds(0.1);
    // At the top level the path becomes the text "null", even though the item still has a name.
    EXPECT_EQ(key->itemData->Get<std::string>("object_path"), "null");

    InteractiveItem* note = Make("Note", [](InteractiveItem& i) { i.itemType = InteractiveItem::ItemType::GenericItem; });
    EXPECT_FALSE(note->itemData->Exist("object_path")) << "only carried kinds name their place";
}

// Calls the contact handler directly with made-up collisions, so no physics step is needed.
TEST_F(InteractiveItemTest, FloorPositionFollowsContactsWithSolidGroundOnly) {
    InteractiveItem* can = Make("Can");
    engine::GameObject* floor = Spawn("Floor");
    engine::GameObject* player = Spawn("Player");
    player->SetTag("Player");
    struct Contact {
        engine::GameObject* other;
        bool trigger;
        bool counts;
    };
    // The solid floor comes first and sets the position to 1. The trigger and the player follow at
    // x 2 and 3 and must both leave it at 1.
    const Contact contacts[] = {{floor, false, true}, {floor, true, false}, {player, false, false}};
    float x = 1;
    for (const Contact& c : contacts) {
        can->transform().SetPosition({x, 0, 0});
        engine::Collision hit;
        hit.gameObject = c.other;
        hit.otherIsTrigger = c.trigger;
        can->OnCollisionEnter(hit);
        // A counting contact must store the current x and the others must keep the 1 from the
        // first, so the order of the rows matters.
        EXPECT_EQ(can->lastFloorPosition.x, c.counts ? x : 1) << c.other->name() << (c.trigger ? " trigger" : "");
        x += 1;
    }
}
