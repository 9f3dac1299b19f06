/*
 * Loads the bundled scenes and item tables and compares the inventory data wired into them with
 * fixed expectations: widget references, menu calls, item templates, containers and the supplies
 * trigger. Scene tests go through Load, which registers the bundled scene list, loads one scene
 * and steps a few frames; after that they read the live state through Inventory::Instance(), so
 * the load has to come first. The screen tests run once per scene named at their instantiation,
 * while the others work on the tables or on ShipScene. The captured log is part of the result, so
 * a warning or an error can fail a test whose values match.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryContainer.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryDeselect.h"
#include "Core/Base/UI/Inventory/InventoryFixedContainer.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Inventory/TriggerInventory.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/PersistentCall.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::Inventory;
using Vorlun::Systems::InteractiveItem;
using Vorlun::UI::InventoryContex;
using Vorlun::UI::InventorySlot;

// These are the layer numbers the bundled data is expected to use: item templates, the locker and
// the stash sit on the first, the supplies volume on the second. Renumbering the layers in the
// data means changing them here too.
constexpr int InteractLayer = 8;
constexpr int TriggerLayer = 2;

// The bundled scenes as the runner loads them, through the scene list.
class BundledInventoryTest : public testhost::EngineTest {
protected:
    // Returns false when the scene cannot be loaded, so callers wrap the call in ASSERT_TRUE and
    // stop there. The scene list is checked with EXPECT because gtest's ASSERT macros return
    // without a value and do not compile in a function that returns bool.
    bool Load(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(testhost::UseBundledSceneList(error)) << error;
        engine::Runtime& rt = engine::Runtime::Get();
        if (!rt.LoadSceneNow(scene)) return false;
        // Callers see the scene after three frames, not as it stands right after loading.
        Step(3);
        return true;
    }
    engine::GameObject* Find(const std::string& path) const { return engine::Runtime::Get().Find(path); }
};

// WithParamInterface adds GetParam(), which here is the name of the scene to load; the fixture
// supplies Load and the log capture.
class BundledInventoryScreenTest : public BundledInventoryTest, public ::testing::WithParamInterface<std::string> {};

// Each game scene loads without a complaint, and its GameManager's inventory builds its grid from
// the HUD's templates: every copy's references point into the copy, and the starting item shows.
TEST_P(BundledInventoryScreenTest, LoadsCleanAndBuildsTheGridFromTheHudTemplates) {
    ASSERT_TRUE(Load(GetParam()));
    // Warning is the lowest level counted, so errors count as well. The check stands right behind
    // the load and therefore covers the loading and the three frames stepped after it.
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Warning), 0) << logs.Dump();
    ASSERT_TRUE(Inventory::HasReference());
    Inventory* inventory = Inventory::Instance();
    EXPECT_EQ(inventory->gameObject().name(), "GameManager");

    // Eight slots in rows of four make two rows, and the limit of 16 is twice the starting amount.
    // The 8 must agree with the size of Slots asserted further down.
    EXPECT_EQ(inventory->settings.SlotAmount, 8);
    EXPECT_EQ(inventory->settings.SlotsInRow, 4);
    EXPECT_EQ(inventory->settings.MaxSlots, 16);
    EXPECT_EQ(inventory->settings.DropStrength, 5);
    EXPECT_TRUE(inventory->settings.TakeBackOneByOne);
    EXPECT_EQ(inventory->cpSettings.ShortcutActions,
              (std::vector<std::string>{"Shortcut1", "Shortcut2", "Shortcut3", "Shortcut4"}));
    for (const auto& sprite : {inventory->slotSprites.SlotWithItem, inventory->slotSprites.SlotSelected,
                               inventory->slotSprites.SlotFrameEmpty, inventory->slotSprites.SlotFrameItem})
        EXPECT_NE(sprite, nullptr);

    // Keeps the object under which each slot copy must hang; the loop over the slots compares
    // parents with this pointer.
    engine::GameObject* content = inventory->panels.SlotsContent.Get();
    ASSERT_NE(content, nullptr);
    for (engine::GameObject* prefab : {inventory->prefabs.SlotPrefab.Get(), inventory->prefabs.ItemPrefab.Get(),
                                       inventory->prefabs.ContainerItemPrefab.Get()}) {
        ASSERT_NE(prefab, nullptr);
        EXPECT_FALSE(prefab->activeSelf()) << prefab->name() << ": a template never shows itself";
    }
    // Fatal on purpose: with a wrong number of slots, the comparisons that follow would only add
    // noise to the real failure.
    ASSERT_EQ(inventory->Slots.size(), 8u);
    for (const Inventory::Slot& slot : inventory->Slots) {
        SCOPED_TRACE("slot " + std::to_string(slot.slotID));
        InventorySlot* widget = slot.widget.Get();
        ASSERT_NE(widget, nullptr);
        engine::GameObject& object = widget->gameObject();
        EXPECT_EQ(object.parent(), content);
        // The widget has to be a copy. Wiring the template itself into a slot would pass the null
        // checks but fail here.
        EXPECT_NE(&object, inventory->prefabs.SlotPrefab.Get());
        ASSERT_GE(object.childCount(), 1);
        // Expected shape of a slot: the slot object carries the background, its first child the
        // frame, and the frame's first child the amount text. The checks compare addresses and not
        // names, because a copy and its template look alike; a reference still pointing into the
        // template is caught only this way. Each childCount check comes before the GetChild(0)
        // that relies on it.
        engine::GameObject* frame = object.GetChild(0);
        ASSERT_NE(widget->SlotBackground.Get(), nullptr);
        ASSERT_NE(widget->SlotFrame.Get(), nullptr);
        ASSERT_NE(widget->ItemAmount.Get(), nullptr);
        EXPECT_EQ(&widget->SlotBackground->gameObject(), &object);
        EXPECT_EQ(&widget->SlotFrame->gameObject(), frame);
        ASSERT_GE(frame->childCount(), 1);
        EXPECT_EQ(&widget->ItemAmount->gameObject(), frame->GetChild(0));
    }

    // The start scene's switcher also hands over its starting held item, so look the stack up.
    const Inventory::Stack* first = inventory->ItemDataOfItem(4, -1);
    ASSERT_NE(first, nullptr) << "the starting Painkillers";
    EXPECT_EQ(first->itemAmount, 1);
    ASSERT_NE(first->widget.Get(), nullptr);
    engine::GameObject& item = first->widget->gameObject();
    // The stack's own slotID picks the slot, so the test does not depend on where the starting
    // item landed. This relies on a slot's ID being its index in Slots.
    EXPECT_EQ(item.parent(), &inventory->Slots[static_cast<size_t>(first->slotID)].widget->gameObject());
    EXPECT_NE(item.GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(item.GetComponent<engine::CanvasGroup>(), nullptr);
    ASSERT_GE(item.childCount(), 1);
    EXPECT_NE(item.GetChild(0)->GetComponent<engine::Image>(), nullptr) << "the shortcut mark";
}

// The info panel, the notification strip, the container panel with its row template and the
// background click zone are wired into the inventory's groups.
TEST_P(BundledInventoryScreenTest, ThePanelsAndTheRowTemplateAreWired) {
    ASSERT_TRUE(Load(GetParam()));
    Inventory* inventory = Inventory::Instance();
    EXPECT_NE(inventory->panels.ItemInfoPanel.Get(), nullptr);
    EXPECT_NE(inventory->panels.ContainterPanel.Get(), nullptr);
    EXPECT_NE(inventory->panels.ContainterContent.Get(), nullptr);
    ASSERT_NE(inventory->content.ItemLabel.Get(), nullptr);
    ASSERT_NE(inventory->content.ItemDescription.Get(), nullptr);
    // The label and the description must be direct children of the info panel; putting a layout
    // object in between would fail these comparisons.
    EXPECT_EQ(inventory->content.ItemLabel->gameObject().parent(), inventory->panels.ItemInfoPanel.Get());
    EXPECT_EQ(inventory->content.ItemDescription->gameObject().parent(), inventory->panels.ItemInfoPanel.Get());
    ASSERT_NE(inventory->content.ContainerNameText.Get(), nullptr);
    ASSERT_NE(inventory->content.ContainerCapacityText.Get(), nullptr);
    EXPECT_EQ(inventory->content.ContainerNameText->gameObject().parent(), inventory->panels.ContainterPanel.Get());
    ASSERT_NE(inventory->content.InventoryNotification.Get(), nullptr);
    // The strip is the object that carries the notification; its text is looked for on the first
    // child, so the order of the children matters.
    engine::GameObject& strip = inventory->content.InventoryNotification->gameObject();
    ASSERT_GE(strip.childCount(), 1);
    EXPECT_NE(strip.GetChild(0)->GetComponent<engine::Text>(), nullptr);

    auto* row = inventory->prefabs.ContainerItemPrefab->GetComponent<Vorlun::UI::ContainerItem>();
    ASSERT_NE(row, nullptr);
    // The three references have different component types, so the list holds them by their common
    // base to share one loop. The parent check proves that they belong to this row template and
    // not to another one.
    for (engine::Component* part : std::vector<engine::Component*>{row->ItemSprite.Get(), row->ItemTitle.Get(),
                                                                   row->ItemCount.Get()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->gameObject().parent(), &row->gameObject());
    }
    auto* zone = engine::Runtime::Get().FindObjectOfType<Vorlun::UI::InventoryDeselect>(true);
    ASSERT_NE(zone, nullptr);
    EXPECT_NE(zone->gameObject().GetComponent<engine::Image>(), nullptr) << "a click zone needs a graphic";
    // Comparing parents makes the zone a sibling of the notification strip, which ties it to the
    // same panel without naming that panel.
    EXPECT_EQ(zone->gameObject().parent(), strip.parent()) << "it lies inside the inventory panel";
}

// The seven menu buttons sit in display order under the menu panel, each with its label, and each
// calls its inventory method; Remove takes one unit per press.
TEST_P(BundledInventoryScreenTest, TheContextMenuButtonsCallTheInventoryInOrder) {
    ASSERT_TRUE(Load(GetParam()));
    Inventory* inventory = Inventory::Instance();
    engine::GameObject* menu = inventory->panels.ContexPanel.Get();
    ASSERT_NE(menu, nullptr);
    const Inventory::ContextButtons& c = inventory->context;
    // Each row pairs a button reference with its label and the method it must call. The row number
    // is also the expected child index under the menu, so the order here is the order on screen. A
    // new button needs a row here and a new count in the assertion and the loop.
    const std::vector<std::pair<InventoryContex*, std::pair<std::string, std::string>>> buttons = {
        {c.contexUse.Get(), {"Use", "UseSelectedItem"}},
        {c.contexCombine.Get(), {"Combine", "CombineItem"}},
        {c.contexExamine.Get(), {"Examine", "ExamineItem"}},
        {c.contexDrop.Get(), {"Drop", "DropItemGround"}},
        {c.contexStore.Get(), {"Store", "StoreSelectedItem"}},
        {c.contexShortcut.Get(), {"Shortcut", "BindShortcutItem"}},
        {c.contexRemovable.Get(), {"Remove", "RemoveSelectedItem"}}};
    ASSERT_EQ(menu->childCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const auto& [button, names] = buttons[static_cast<size_t>(i)];
        SCOPED_TRACE(names.first);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(menu->GetChild(i), &button->gameObject());
        // The button must refer to the Image on its own object; a reference copied from a
        // neighbouring button would fail.
        EXPECT_EQ(button->ContexImage.Get(), button->gameObject().GetComponent<engine::Image>());
        ASSERT_GE(button->gameObject().childCount(), 1);
        auto* label = button->gameObject().GetChild(0)->GetComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), names.first);
        // Exactly one call is wanted, since a second one would run another action on the same
        // press. The assertion also guards the index 0 below.
        ASSERT_EQ(button->OnSelect.persistentCalls.size(), 1u);
        const engine::PersistentCall& call = button->OnSelect.persistentCalls[0];
        // The target must be the live inventory of this scene. The method is stored as text, so
        // the compiler cannot notice when data and code drift apart; comparing the name here does.
        EXPECT_EQ(call.target.Get(), inventory);
        EXPECT_EQ(call.method, names.second);
    }

    // The starting unit plus two makes 3. The press then runs through the stored call, as a click
    // would, and acts on the selected slot, so slot 0 has to hold this item: with another one
    // there the count would stay 3 instead of dropping to 2.
    inventory->AddItem(4, 2);
    ASSERT_EQ(inventory->GetItemAmount(4), 3);
    inventory->selectedSlotID = 0;
    c.contexRemovable->OnSelect.Invoke();
    EXPECT_EQ(inventory->GetItemAmount(4), 2) << "one unit per press, not the stack";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Both scenes run through the whole screen suite, and a scene added to this list gets the same
// tests.
INSTANTIATE_TEST_SUITE_P(GameScenes, BundledInventoryScreenTest, ::testing::Values("ShipStartScene", "ShipScene"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Gtest needs test names that are unique and free of spaces and
                             // punctuation, so the name is built from the index and the scene by
                             // the shared helper.
                             return testhost::CaseName(info.index, info.param);
                         });

// Every placed item has its sprite and its drop template, stackable ones also a pack template; each
// template is listed once in the shared object references, and each instantiates as a world item
// of its own ID.
TEST_F(BundledInventoryTest, EveryPlacedItemHasItsSpriteAndDropTemplates) {
    auto database = engine::Assets::Load<Vorlun::Systems::InventoryScriptable>("Tables/Items");
    ASSERT_NE(database, nullptr);
    auto references = engine::Assets::Load<Vorlun::Systems::ObjectReferences>("Tables/ObjectReferences");
    ASSERT_NE(references, nullptr);
    std::map<std::string, std::string> listed;  // GUID -> template
    for (const auto& entry : references->References) {
        // A GUID written with hyphens has 32 hex digits and 4 hyphens, hence 36 characters.
        EXPECT_EQ(entry.GUID.size(), 36u) << entry.Object;
        // The second member of emplace's result is false when the key is already there, which is
        // how a repeated GUID shows up.
        EXPECT_TRUE(listed.emplace(entry.GUID, entry.Object).second) << "GUID listed twice: " << entry.GUID;
    }

    // The single drop of these IDs must be a SwitcherItem, that of the other placed IDs an
    // InventoryItem: ID 2 expects the first, ID 4 the second.
    const std::set<int> held = {0, 2, 5, 7, 9};  // drawn through the item switcher
    std::set<std::string> used;
    // Compares one template reference with its listing, then builds the object and inspects it. An
    // ASSERT in here leaves just the lambda, so after a broken template the loop still goes on to
    // the next record.
    auto check = [&](const Vorlun::Systems::ObjectReference& ref, const std::string& expected, int id, int type) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(ref.Object, expected);
        // This has to come before the lookup with square brackets, which would insert an empty
        // entry for an unknown GUID and so falsify the size compared at the end.
        ASSERT_EQ(listed.count(ref.GUID), 1u) << "not in the object references";
        EXPECT_EQ(listed[ref.GUID], ref.Object);
        // Recorded before the template is built, so one that fails to build is not reported as
        // unused on top.
        used.insert(ref.GUID);
        engine::GameObject* object = engine::SceneLoader::InstantiateTemplate(ref.Object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->layer(), InteractLayer);
        EXPECT_NE(object->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(object->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(object->GetComponent<engine::MeshRenderer>(), nullptr);
        auto* world = object->GetComponent<InteractiveItem>();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->inventoryID, id);
        EXPECT_EQ(static_cast<int>(world->itemType), type);
        EXPECT_EQ(world->itemAmount, 1);
        EXPECT_TRUE(world->useItemTitle);
        EXPECT_EQ(world->examineType, InteractiveItem::ExamineType::Object);
    };

    // This test loads no game scene, so it asks for a fresh one to build the templates in.
    NewScene();
    const auto& records = database->ItemDatabase;
    // The table must reach ID 40, the last placed item. With fewer records the loop would end
    // early and leave that item unchecked without a word.
    ASSERT_GT(records.size(), 40u);
    for (int id = 0; id < static_cast<int>(records.size()); ++id) {
        const auto& record = records[static_cast<size_t>(id)];
        SCOPED_TRACE(record.Title);
        // IDs 0 to 17 and 40 lie somewhere in the game; ID 18, for one, does not and must have an
        // empty drop GUID. Placing a further item means extending this condition, or its filled
        // GUID fails the test.
        const bool placed = id <= 17 || id == 40;
        if (!placed) {
            EXPECT_TRUE(record.DropObject.GUID.empty());
            continue;
        }
        // Sprite and template names are the title without its spaces: "Broken Cable" becomes
        // "BrokenCable", so its drop template is "Templates/Drop_BrokenCable". Changing a title
        // therefore means renaming the assets too.
        std::string name = record.Title;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        ASSERT_NE(record.itemSprite, nullptr);
        EXPECT_EQ(record.itemSprite->name(), name);
        const int single = held.count(id) ? static_cast<int>(InteractiveItem::ItemType::SwitcherItem)
                                          : static_cast<int>(InteractiveItem::ItemType::InventoryItem);
        check(record.DropObject, "Templates/Drop_" + name, id, single);
        // A pack is expected to be an InventoryItem even where the single drop is a SwitcherItem,
        // so the type worked out above is not reused for it.
        if (record.itemToggles->isStackable)
            check(record.PackDropObject, "Templates/Pack_" + name, id,
                  static_cast<int>(InteractiveItem::ItemType::InventoryItem));
        else
            EXPECT_TRUE(record.PackDropObject.GUID.empty());
    }
    // Each GUID in used was found in listed, so equal sizes mean equal sets. A listed template
    // that no record refers to makes listed the larger one.
    EXPECT_EQ(used.size(), listed.size()) << "every listed template belongs to an item";
    // One frame runs with the built templates in the scene, so that what they log during it is
    // counted below.
    Step();
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Warning), 0) << logs.Dump();
}

// The wreck follows the start scene in the list; its crew quarters hold the locker, the stash and
// the supplies volume, and the player starts between them at full health, outside the volume.
TEST_F(BundledInventoryTest, ShipSceneHoldsTheCrewQuarters) {
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::ReadSceneList("Scenes/SceneList", scenes, error)) << error;
    std::vector<std::string> names;
    for (const auto& scene : scenes) names.push_back(scene.name);
    const auto start = std::find(names.begin(), names.end(), "ShipStartScene");
    const auto ship = std::find(names.begin(), names.end(), "ShipScene");
    ASSERT_NE(ship, names.end());
    // When the start scene is missing, find returns the end, which is not before the wreck's
    // entry, so this line catches that case as well.
    EXPECT_LT(start, ship);

    ASSERT_TRUE(Load("ShipScene"));
    engine::GameObject* locker = Find("CrewLocker");
    ASSERT_NE(locker, nullptr);
    EXPECT_EQ(locker->layer(), InteractLayer);
    EXPECT_NE(locker->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(locker->transform().position(), engine::Vector3(-13, 0, 23.5f));
    auto* container = locker->GetComponent<Vorlun::Systems::InventoryContainer>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->containerName, "Crew locker");
    EXPECT_EQ(container->containerSpace, 6);
    // The size is fatal because the next lines index both entries. They are compared by position,
    // so swapping them in the data fails although the contents stay the same.
    ASSERT_EQ(container->startingItems.size(), 2u);
    EXPECT_EQ(container->startingItems[0].item, 8);
    EXPECT_EQ(container->startingItems[0].amount, 1);
    EXPECT_EQ(container->startingItems[1].item, 1);
    EXPECT_EQ(container->startingItems[1].amount, 12);

    engine::GameObject* stash = Find("Stash");
    ASSERT_NE(stash, nullptr);
    EXPECT_EQ(stash->layer(), InteractLayer);
    EXPECT_NE(stash->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(stash->transform().position(), engine::Vector3(-8, 0, 23.7f));
    auto* fixed = stash->GetComponent<Vorlun::Systems::InventoryFixedContainer>();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->ContainerName, "Stash");

    engine::GameObject* volume = Find("QuartersSupplies");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->layer(), TriggerLayer);
    EXPECT_EQ(volume->transform().position(), engine::Vector3(-4, 1, 22));
    auto* box = volume->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A trigger box reports what enters it and does not block it, so the player can walk into the
    // volume.
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, engine::Vector3(2, 2, 2));
    auto* supplies = volume->GetComponent<Vorlun::Systems::TriggerInventory>();
    ASSERT_NE(supplies, nullptr);
    EXPECT_EQ(supplies->TypeMessage, Vorlun::Systems::TriggerInventory::MessageType::PickupMessage);
    // The trigger must refer to this scene's own inventory, the one the other tests read.
    EXPECT_EQ(supplies->inventory.Get(), Inventory::Instance());
    // First aid only: the cable's two parts lie in the corridor and in the street.
    const std::vector<std::pair<unsigned, unsigned>> gifts = {{3, 1}, {4, 2}};
    // Equal sizes rule out extra gifts and keep the index in range for both lists.
    ASSERT_EQ(supplies->InventoryEvents.size(), gifts.size());
    for (size_t i = 0; i < gifts.size(); ++i) {
        const auto& event = supplies->InventoryEvents[i];
        EXPECT_EQ(event.ItemID, gifts[i].first) << i;
        EXPECT_EQ(event.settings.Amount, gifts[i].second) << i;
        EXPECT_TRUE(event.settings.AllowMessages) << i;
        EXPECT_FALSE(event.settings.RemoveItem) << i;
    }

    engine::GameObject* player = engine::Runtime::Get().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const engine::Vector3 at = player->transform().position();
    // The bounds enclose the quarters: x from -14 to -2 and z from 16 to 24.
    EXPECT_GT(at.x, -14);
    EXPECT_LT(at.x, -2);
    EXPECT_GT(at.z, 16);
    EXPECT_LT(at.z, 24);
    // Unscaled, the box is 2 wide around x = -4 and spans -5 to -3. Asking for more than 1.4 from
    // its centre leaves 0.4 beyond the box's side, so a start at x = -5.2 would fail and one at
    // -5.5 would pass.
    EXPECT_GT(std::abs(at.x - -4.0f), 1.4f) << "not inside the supplies volume";
    auto* health = player->GetComponent<Vorlun::Player::HealthManager>();
    ASSERT_NE(health, nullptr);
    // Compared with the player's own maximum, so retuning that value does not break the test.
    EXPECT_FLOAT_EQ(health->Health, health->maximumHealth);
}

// Walking into the supplies volume puts its first aid into the inventory once, and nothing else.
TEST_F(BundledInventoryTest, TheSuppliesVolumeGivesItsItemsOnce) {
    ASSERT_TRUE(Load("ShipScene"));
    Inventory* inventory = Inventory::Instance();
    engine::GameObject* player = engine::Runtime::Get().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Puts the player at the volume's centre in x and z. The box is centred at height 1 and is 2
    // high, so 1.08 lies well inside it.
    player->transform().SetPosition(engine::Vector3(-4, 1.08f, 22));
    Step(5);
    EXPECT_EQ(inventory->GetItemAmount(3), 1);
    EXPECT_EQ(inventory->GetItemAmount(4), 3) << "the starting one and two more";
    // GetItemAmount answers -1 for an item that is not held, so comparing with 0 would fail here.
    EXPECT_EQ(inventory->GetItemAmount(14), -1) << "not held";
    EXPECT_EQ(inventory->GetItemAmount(15), -1) << "not held";

    // x = -8 is 4 away from the volume's centre, clearly outside. The frames stepped here separate
    // the two visits; without them the second move would not be a new entry.
    player->transform().SetPosition(engine::Vector3(-8, 1.08f, 19));
    Step(5);
    player->transform().SetPosition(engine::Vector3(-4, 1.08f, 22));
    Step(5);
    // A second gift would have raised this count to 2.
    EXPECT_EQ(inventory->GetItemAmount(3), 1) << "never again";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
