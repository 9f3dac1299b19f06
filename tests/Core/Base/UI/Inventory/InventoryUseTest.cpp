/*
 * Exercises what the player does with held items: using, combining, dropping, examining and
 * handing them to a device, in a full game scene. Set-up writes templates to a temporary folder,
 * builds an item database and inventory, and registers three held items with the switcher. A test
 * then adds items, selects a slot and calls one operation, and the results are read from slots,
 * on-screen messages, scene objects and small probe components. Slot numbers in the tests follow
 * from the order of the adds, since items fill the first free slot.
 */
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"
#include "Core/Base/ArmsItems/Item/LanternItem.h"
#include "Core/Base/ArmsItems/Item/LanternItemNew.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Inventory/InventoryTypes.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Interfaces/IItemSelect.h"
#include "Core/Interfaces/IItemValueProvider.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/ArmsItems/FakeHeldItem.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::Inventory;
using Vorlun::Systems::ItemAction;
using Vorlun::Systems::ItemType;
using Vorlun::UI::ItemData;
using Json = ItemData::Value;
using Msgs = std::vector<std::pair<std::string, std::string>>;

// A held light that answers "Reload" and whose "CanReload" the inventory reads by name.
class ReloadProbe : public engine::Component {
public:
    // Found through the registered name and not through the C++ member, so the string in Reflect
    // has to match the one the inventory asks for.
    bool CanReload = false;
    int reloads = 0;
    void Reload() { ++reloads; }
    // Registers both members by name. Without it, the type would offer nothing for a lookup by
    // name to find.
    static void Reflect(engine::TypeBuilder<ReloadProbe>& type) {
        type.Field("CanReload", &ReloadProbe::CanReload);
        type.Method("Reload", &ReloadProbe::Reload);
    }
};

// Stands in for a held item that accepts a value, and records every value handed to it in order.
// An empty list means it was not called.
class ValueProbe : public engine::Component, public Vorlun::Systems::IItemValueProvider {
public:
    std::vector<std::string> values;
    std::string OnGetValue() override { return {}; }
    void OnSetValue(const std::string& value) override { values.push_back(value); }
};

// Stands in for a device that asks for an item. It keeps the shared pointer, so a test can check
// that the very same data object arrived.
class PickProbe : public engine::Component, public Vorlun::Systems::IItemSelect {
public:
    std::vector<std::pair<int, std::shared_ptr<ItemData>>> picks;
    void OnItemSelect(int ID, std::shared_ptr<ItemData> data) override { picks.emplace_back(ID, std::move(data)); }
};

// Each value is also the index of the record in the database, which is why the set-up can address
// records by these names.
enum : int {
    Revolver = 0,
    Bullets = 1,
    Battery = 2,
    Flashlight = 3,
    Medkit = 4,
    Counter = 5,
    Candle = 6,
    Herb = 7,
    Bowl = 8,
    Mixture = 9,
    Tape = 10,
    Note = 11,
    Oil = 12,
    Broken = 13,
};
// Positions in the switcher's item list. They hold only while the set-up creates the held items in
// this order.
enum : int { RevolverHeld = 0, FlashlightHeld = 1, CandleHeld = 2 };
constexpr int Slots = 6;

// The game scene of the manager fixture with an inventory of six slots over a small item database,
// three held items (revolver, flashlight with a reloadable light, candle with a value provider),
// the player's drop point, and templates for the drop and examine copies in a temporary assets
// folder.
class InventoryUseTest : public GameManagerTest {
protected:
    // The base set-up has to run first, because the manager, switcher, rig and other scene objects
    // used here come from it.
    void SetUp() override {
        GameManagerTest::SetUp();
        RegisterInventoryTypes();
        // Lookups by name go through the type registry, so the probe must be registered before the
        // inventory looks for its field.
        engine::TypeRegistry::Get().Add<ReloadProbe>("InventoryUseTestReloadProbe");
        engine::GameObject* prefab = manager->popups.QuickMessagePrefab.Get();
        auto* note = prefab->GetComponent<Vorlun::UI::Notification>();
        // Gives the message prefab a text to write to. Messages() later reads that same component
        // to see what was shown.
        note->Graphic = Spawn("Graphic", prefab);
        note->Graphic->AddComponent<engine::Text>();

        WriteAssets();
        // Records are filled in before the inventory is made, because its run-time items are built
        // from them during set-up. Broken names held item 7, but only three exist.
        database = testinv::Database({{Revolver, ItemType::Weapon, false, RevolverHeld},
                                      {Bullets, ItemType::Bullets},
                                      {Battery, ItemType::ItemPart, true},
                                      {Flashlight, ItemType::Normal, false, FlashlightHeld},
                                      {Medkit, ItemType::Heal, true},
                                      {Counter},
                                      {Candle, ItemType::Normal, false, CandleHeld},
                                      {Herb},
                                      {Bowl},
                                      {Mixture},
                                      {Tape},
                                      {Note},
                                      {Oil, ItemType::ItemPart, true},
                                      {Broken, ItemType::Normal, false, 7}});
        auto& records = database->ItemDatabase;
        records[Revolver].DropObject = {"g-revolver", "Templates/Revolver"};
        records[Bullets].Title = "Revolver Bullets";
        records[Bullets].DropObject = {"g-bullet", "Templates/Bullet"};
        records[Bullets].PackDropObject = {"g-pack", "Templates/BulletPack"};
        records[Broken].DropObject = {"g-broken", "Templates/Bare"};
        for (int part : {Battery, Oil}) records[static_cast<size_t>(part)].itemToggles->isCombinable = true;
        // The three numbers are partner, resulting item and held item, with -1 for none. A battery
        // therefore yields no new item but points at the flashlight, while the herb further down
        // yields the mixture and points at no held item.
        records[Battery].combineSettings->push_back({Flashlight, -1, FlashlightHeld});
        records[Oil].combineSettings->push_back({Candle, -1, CandleHeld});
        records[Flashlight].itemToggles->showItemOnUse = true;
        records[Medkit].itemSettings->healAmount = 50;
        // Counts in hundredths of the controller's stamina: the heal test sees 0.2 rise to 0.5.
        records[Medkit].itemSettings->staminaAmount = 30;
        records[Medkit].itemToggles->restoreStamina = true;
        records[Medkit].itemSounds->useSound = engine::AudioClip::Create("Bandage", 1.0f);
        records[Candle].useActionType = ItemAction::ItemValue;
        records[Herb].itemToggles->isCombinable = true;
        records[Herb].itemToggles->combineAddItem = true;
        records[Herb].combineSettings->push_back({Bowl, Mixture, -1});

        // Slots drawn with a background image, so a tint shows.
        auto* slotPrefab = Spawn("SlotPrefab");
        // Kept inactive because it serves only as a template for the slots.
        slotPrefab->SetActive(false);
        auto* background = slotPrefab->AddComponent<engine::Image>();
        slotPrefab->AddComponent<Vorlun::UI::InventorySlot>()->SlotBackground = background;
        // The slot prefab is passed through the callback because set-up creates the slot widgets
        // from it.
        inventory = testinv::AddInventory(*Spawn("Inventory"), database, Slots, 3,
                                          [&](Inventory& inv) { inv.prefabs.SlotPrefab = slotPrefab; });
        inventory->gameManager = manager;  // on the manager's own object in a game scene
        inventory->settings.DropStrength = 2;

        auto* arms = Spawn("Arms", rig);
        // The order of these three calls must follow the Held constants, as each call appends to
        // the switcher's list.
        revolver = Held<FakeHeldItem>("Revolver", arms);
        flashlight = Held<FakeHeldItem>("Flashlight", arms);
        light = flashlight->gameObject().AddComponent<ReloadProbe>();
        candle = Held<FakeHeldItem>("Candle", arms);
        candleValue = candle->gameObject().AddComponent<ValueProbe>();

        dropPoint = Spawn("DropPoint", rig);
        // Three different coordinates, so a swapped or dropped axis would show in the position
        // checks.
        dropPoint->transform().SetPosition({1, 2, 3});
        functions->inventoryDropPos = dropPoint;
        Step();
    }

    // Points the asset root at the test's own folder and writes the files there, so that the
    // template paths in the database resolve.
    void WriteAssets() {
        engine::Assets::SetRoot(tempRoot);
        for (const char* folder : {"Templates", "Textures", "Materials"}) std::filesystem::create_directories(tempRoot / folder);
        std::ofstream(tempRoot / "Materials" / "Plain.json") << R"({"type": "Material", "fields": {}})";
        std::ofstream(tempRoot / "Textures" / "Red.json") << R"({"type": "Texture", "fields": {"width": 4, "height": 4}})";
        // Builds the text of a template with a world item, a trigger collider and a mesh child.
        // The last argument decides whether it also has a rigidbody.
        auto item = [](const char* name, const char* title, bool body) {
            std::string components = std::string(R"([{"type": "InteractiveItem", "fields": {"examineTitle": ")") +
                                     title + R"("}}, {"type": "BoxCollider", "fields": {"isTrigger": true}})";
            if (body) components += R"(, {"type": "Rigidbody"})";
            components += "]";
            return std::string(R"({"id": 1, "name": ")") + name + R"(", "components": )" + components +
                   R"(, "children": [{"id": 2, "name": "Mesh", "components": [{"type": "MeshRenderer", "fields":
                   {"materials": [{"$asset": "Materials/Plain"}]}}]}]})";
        };
        // The pack is written without a rigidbody on purpose, so that dropping it shows one being
        // added. The single bullet already has its own.
        std::ofstream(tempRoot / "Templates" / "BulletPack.json") << item("BulletPack", "Pack", false);
        std::ofstream(tempRoot / "Templates" / "Bullet.json") << item("Bullet", "Bullet", true);
        // Has no components at all, which makes it a template that cannot be examined as an item.
        std::ofstream(tempRoot / "Templates" / "Bare.json") << R"({"id": 1, "name": "Bare"})";
    }

    // Creates a held item with a hidden model child and appends it to the switcher, so its index
    // equals the number of items registered before it.
    template <typename T>
    T* Held(const char* name, engine::GameObject* arms) {
        auto* object = Spawn(name, arms);
        Spawn("Model", object)->SetActive(false);
        switcher->ItemList.push_back(object);
        return object->AddComponent<T>();
    }

    // Null for an empty slot, and the index is not range-checked. The stack belongs to the
    // inventory, so the pointer must not be used once the slot is emptied.
    Inventory::Stack* StackIn(int slot) const { return inventory->Slots[static_cast<size_t>(slot)].itemData.get(); }
    Vorlun::UI::InventorySlot* SlotOf(int slot) const { return inventory->Slots[static_cast<size_t>(slot)].widget.Get(); }
    int ItemIn(int slot) const { return StackIn(slot) ? StackIn(slot)->itemID : -1; }
    int AmountIn(int slot) const { return StackIn(slot) ? StackIn(slot)->itemAmount : 0; }
    void Select(int slot) { inventory->selectedSlotID = slot; }
    // Ends only when each add takes a slot, so it needs a known item that does not stack. A
    // stackable one would grow its stack forever once held.
    void Fill(int itemID) {
        while (inventory->CheckInventorySpace()) inventory->AddItem(itemID, 1);
    }

    // Id and text of each quick message on screen (the widget shows it in capitals).
    Msgs Messages() const {
        // Rows that are gone or about to be destroyed are skipped, so the result holds what is
        // still on screen, in list order.
        Msgs out;
        for (const auto& row : manager->Notifications) {
            if (!row.Get() || row->IsPendingDestroy()) continue;
            auto* note = row->GetComponent<Vorlun::UI::Notification>();
            out.emplace_back(note->id, note->Graphic->GetComponent<engine::Text>()->text());
        }
        return out;
    }
    int Count(const std::string& name) const {
        // Objects waiting for destruction do not count, so a test can check a removal without
        // stepping a frame first.
        int count = 0;
        for (const auto& object : engine::Runtime::Get().activeScene()->objects())
            if (object->name() == name && !object->IsPendingDestroy()) ++count;
        return count;
    }
    // Returns the first live match or null. Tests that need exactly one object check Count as
    // well.
    engine::GameObject* Named(const std::string& name) const {
        for (const auto& object : engine::Runtime::Get().activeScene()->objects())
            if (object->name() == name && !object->IsPendingDestroy()) return object.get();
        return nullptr;
    }

    // Kept so that tests can change records after set-up. Settings reached through a pointer are
    // changed here, plain fields such as Description on the run-time item.
    std::shared_ptr<Vorlun::Systems::InventoryScriptable> database;
    Inventory* inventory = nullptr;
    FakeHeldItem* revolver = nullptr;
    FakeHeldItem* flashlight = nullptr;
    FakeHeldItem* candle = nullptr;
    ReloadProbe* light = nullptr;
    ValueProbe* candleValue = nullptr;
    engine::GameObject* dropPoint = nullptr;
};

// ---- Use ----------------------------------------------------------------------------------------

TEST_F(InventoryUseTest, UsingNothingIsAnErrorAndChangesNothing) {
    // The note sits in slot 0. Slot 3 is empty and no slot is selected, so both calls find no item
    // and log the same error.
    inventory->AddItem(Note, 1);
    inventory->UseItem(3);
    inventory->UseSelectedItem();
    EXPECT_EQ(logs.Count("[Inventory Use] Cannot use a null Item!"), 2) << logs.Dump();
    EXPECT_EQ(ItemIn(0), Note);
}

// The unit count starts at two, so unitsLeft is 1 when the heal is taken and 2 when it is refused.
struct HealCase {
    const char* name;
    bool atMaximum;
    int unitsLeft;
    int sounds;
    Msgs messages;
};

class InventoryHealTest : public InventoryUseTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(InventoryHealTest, TakesAUnitAndPlaysOnlyWhenTheHealIsTakenButAlwaysRestoresStamina) {
    const HealCase& c = GetParam();
    inventory->AddItem(Medkit, 2);
    health->Health = c.atMaximum ? health->maximumHealth : 50;
    // The flag is set along with the value because it is a separate field that would not follow a
    // direct write to Health.
    health->isMaximum = c.atMaximum;
    controller->currentStamina = 0.2f;
    inventory->UseItem(0);
    EXPECT_EQ(AmountIn(0), c.unitsLeft);
    // A sound played once shows up as a scene object of this name, so counting the objects counts
    // the sounds.
    EXPECT_EQ(Count("OneShotAudio"), c.sounds);
    EXPECT_FLOAT_EQ(controller->currentStamina, 0.5f);
    EXPECT_EQ(Messages(), c.messages);
    // The hurt case starts at 50 and the kit heals 50, which gives 100. At full health the value
    // must not go past the maximum.
    EXPECT_FLOAT_EQ(health->Health, c.atMaximum ? health->maximumHealth : 100.0f);
}

// At full health the kit stays, no sound plays and a message appears, but stamina is still
// restored in both cases.
INSTANTIATE_TEST_SUITE_P(Health, InventoryHealTest,
                         ::testing::Values(HealCase{"Hurt", false, 1, 1, {}},
                                           HealCase{"AtFullHealth", true, 2, 0, {{"MaxHealth", "YOU HAVE MAXIMUM HEALTH"}}}),
                         [](const ::testing::TestParamInfo<HealCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// The same call draws the weapon and puts it away, depending on whether it is the current item.
TEST_F(InventoryUseTest, AWeaponIsDrawnAsTheScrollWeaponAndPutAwayByASecondUse) {
    inventory->AddItem(Revolver, 6);
    inventory->UseItem(0);
    EXPECT_EQ(switcher->currentItem, RevolverHeld);
    EXPECT_EQ(switcher->weaponItem, RevolverHeld);
    EXPECT_TRUE(revolver->ModelShown());
    // Lets a few frames pass between the two uses, so the second meets a weapon that is already
    // out.
    Step(3);
    inventory->UseItem(0);
    // Putting away takes time, so the test waits for the switcher to report -1, within a limit,
    // instead of expecting it at once.
    RunUntil([&] { return switcher->currentItem == -1; }, 30, "the revolver put away");
    EXPECT_FALSE(revolver->ModelShown());
    EXPECT_EQ(AmountIn(0), 6) << "using a weapon takes nothing";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// An item whose switcher number is -1 must not pass that number on, neither as the item to draw
// nor as the scroll weapon.
TEST_F(InventoryUseTest, AnItemWithoutHeldItemNeverReachesTheSwitcher) {
    database->ItemDatabase[Revolver].itemSettings->useSwitcherID = -1;
    database->ItemDatabase[Candle].itemSettings->useSwitcherID = -1;
    database->ItemDatabase[Candle].itemToggles->doActionUse = true;
    inventory->GetItem(Candle)->Description = "Burns {value}";
    // Preset to a valid item so that an unwanted write of -1 by the revolver would be visible.
    switcher->weaponItem = CandleHeld;
    inventory->AddItem(Revolver, 1);
    // Value and description token are both there, so the lack of a held item is the one reason the
    // probe stays empty.
    inventory->AddItem(Candle, 1, std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{{"Value", "4"}}));
    inventory->UseItem(0);
    inventory->UseItem(1);
    EXPECT_EQ(switcher->currentItem, -1);
    EXPECT_EQ(switcher->weaponItem, CandleHeld);
    EXPECT_TRUE(candleValue->values.empty());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

struct ValueCase {
    const char* name;
    const char* description;
    // Empty means that the key is left out of the data altogether, which is not the same as an
    // empty text.
    std::optional<const char*> value;
    std::vector<std::string> handed;
};

class InventoryItemValueTest : public InventoryUseTest, public ::testing::WithParamInterface<ValueCase> {};

// Handing over a value needs both the token in the description and a value in the item's data.
// Removing either one leaves the probe untouched.
TEST_P(InventoryItemValueTest, HandsTheValueOnlyWhenTheDescriptionAsksForIt) {
    const ValueCase& c = GetParam();
    // The description is read when the item is used, so changing it on the run-time item after
    // set-up is enough.
    inventory->GetItem(Candle)->Description = c.description;
    database->ItemDatabase[Candle].itemToggles->doActionUse = true;
    auto data = std::make_shared<ItemData>();
    if (c.value) data->Set("Value", *c.value);
    inventory->AddItem(Candle, 1, data);
    inventory->UseItem(0);
    EXPECT_EQ(candleValue->values, c.handed);
}

// The number 37 reaches the probe as the same text that was stored, without the words around the
// token.
INSTANTIATE_TEST_SUITE_P(Candle, InventoryItemValueTest,
                         ::testing::Values(ValueCase{"Token", "Burns {value} more", "37", {"37"}},
                                           ValueCase{"NoToken", "Burns a while", "37", {}},
                                           ValueCase{"NoValue", "Burns {value} more", std::nullopt, {}}),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// One row per direction of counting and outcome. The length of values is also the number of uses
// the test makes.
struct CounterCase {
    const char* name;
    ItemAction action;
    int start;
    int trigger;
    std::vector<int> values;  // after each use
    int triggeredAt;          // the use (1-based) that runs the consequences; 0: none
};

class InventoryCounterTest : public InventoryUseTest, public ::testing::WithParamInterface<CounterCase> {};

// All consequences are switched on together, so a threshold that is missed must suppress every one
// of them and a threshold that is reached must run them all.
TEST_P(InventoryCounterTest, StoresTheNewValueAndRunsTheConsequencesAtTheThreshold) {
    const CounterCase& c = GetParam();
    auto& record = database->ItemDatabase[Counter];
    inventory->GetItem(Counter)->UseActionType = c.action;
    record.itemToggles->doActionUse = true;
    record.useActionSettings->triggerValue = c.trigger;
    record.useActionSettings->triggerItemID = Note;
    // Given to the item that is added, not to the counter. The end of the test reads it back from
    // the note's data.
    record.useActionSettings->triggerCustomValue = "opened";
    record.useActionSettings->actionAddItem = true;
    record.useActionSettings->actionRestrictUse = true;
    record.useActionSettings->actionRestrictCombine = true;
    record.useActionSettings->actionRemove = true;
    // The number is stored as text, and the checks read it back as an int, so both forms have to
    // be understood.
    auto data = std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{{"Value", std::to_string(c.start)}});
    inventory->AddItem(Counter, 1, data);

    for (size_t use = 0; use < c.values.size(); ++use) {
        inventory->UseItem(0);
        // The test holds the data through its own pointer, so it stays readable after the last use
        // has removed the counter from its slot.
        EXPECT_EQ(data->Get<int>("Value"), c.values[use]) << "use " << use + 1;
        // True from the triggering use onwards, since the consequences last. With triggeredAt 0 it
        // is never true.
        const bool triggered = c.triggeredAt != 0 && static_cast<int>(use) + 1 >= c.triggeredAt;
        EXPECT_EQ(data->Get<bool>("CanUse"), !triggered) << "use " << use + 1;
        EXPECT_EQ(data->Get<bool>("CanCombine"), !triggered) << "use " << use + 1;
        EXPECT_EQ(inventory->CheckItemInventory(Counter), !triggered) << "use " << use + 1;
        EXPECT_EQ(inventory->CheckItemInventory(Note), triggered) << "use " << use + 1;
    }
    if (c.triggeredAt != 0) {
        // Passing -1 finds the note without naming a slot, because the test does not fix where the
        // added item goes.
        const Inventory::Stack* added = inventory->ItemDataOfItem(Note, -1);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->data->Get<std::string>("Value"), "opened");
    }
}

// Increase from 2 reaches 3 on the first use. From 0, two uses give 1 and 2 and stay below.
// Decrease from 5 gives 4 and then 3, so it triggers on the second use.
INSTANTIATE_TEST_SUITE_P(Actions, InventoryCounterTest,
                         ::testing::Values(CounterCase{"IncreaseReaches", ItemAction::Increase, 2, 3, {3}, 1},
                                           CounterCase{"IncreaseBelow", ItemAction::Increase, 0, 3, {1, 2}, 0},
                                           CounterCase{"DecreaseReachesOnTheSecondUse", ItemAction::Decrease, 5, 3, {4, 3}, 2}),
                         [](const ::testing::TestParamInfo<CounterCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// ---- Combine ------------------------------------------------------------------------------------

TEST_F(InventoryUseTest, CombineSelectionMarksOnlyPartnersThatMayCombine) {
    // Slots 0 to 3 hold the herb, a free bowl, a bowl that may not combine and an unrelated note.
    inventory->AddItem(Herb, 1);
    inventory->AddItem(Bowl, 1);
    // A designer's "CanCombine" given with the world item's pairs stays as set.
    inventory->AddItem(Bowl, 1, std::make_shared<ItemData>(Json{{"CanCombine", "false"}}));
    inventory->AddItem(Note, 1);
    // A real boolean reads as false too, not only the text "false" used for the bowl above.
    EXPECT_FALSE(ItemData(Json{{"CanUse", false}}).Get<bool>("CanUse"));
    EXPECT_TRUE(inventory->HasCombinePartner(*inventory->GetItem(Herb)));

    Select(0);
    inventory->CombineItem();
    EXPECT_EQ(inventory->firstCandidate.Get(), SlotOf(0));
    // Only slot 1 qualifies. The herb itself, the restricted bowl, the note and the empty slots
    // are all left out.
    const std::vector<bool> candidates{false, true, false, false, false, false};
    for (int slot = 0; slot < Slots; ++slot) {
        EXPECT_EQ(SlotOf(slot)->isCombineCandidate, candidates[static_cast<size_t>(slot)]) << slot;
        EXPECT_EQ(SlotOf(slot)->isSelectable, candidates[static_cast<size_t>(slot)]) << slot;
        // All slots enter selection mode and lose dragging, including those that cannot be picked,
        // so nothing can be moved while a partner is being chosen.
        EXPECT_TRUE(SlotOf(slot)->isItemSelect) << slot;
        EXPECT_FALSE(SlotOf(slot)->isDraggable) << slot;
    }

    // Only the bowl that may not combine is left: no partner.
    inventory->RemoveSlotItem(1);
    EXPECT_FALSE(inventory->HasCombinePartner(*inventory->GetItem(Herb)));
}

// CombineWith relies on a first item chosen by CombineItem. Called alone it logs one error and
// consumes nothing.
TEST_F(InventoryUseTest, CombiningWithoutAFirstItemIsAnError) {
    inventory->AddItem(Bowl, 1);
    inventory->CombineWith(inventory->GetItem(Bowl), 0);
    EXPECT_EQ(logs.Count("Selected Slot ID cannot be null!"), 1) << logs.Dump();
    EXPECT_EQ(ItemIn(0), Bowl);
}

// An input with more than one unit is a stack. The keep flags say which input survives, and
// refused means that the result found no place.
struct CombineCase {
    const char* name;
    int herbs;
    int bowls;
    bool herbKept;
    bool bowlKept;
    bool full;  // every other slot holds a note
    std::vector<int> layout;  // item per slot, -1 for none
    std::vector<int> amounts;
    bool refused;
};

class InventoryCombineTest : public InventoryUseTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(InventoryCombineTest, PlacesTheResultByTheUnitsAndKeepsWhatTheRecordsKeep) {
    const CombineCase& c = GetParam();
    auto& records = database->ItemDatabase;
    // Stackable only when the case has several units. Otherwise two herbs would spread over two
    // slots and shift the bowl away from slot 1.
    records[Herb].itemToggles->isStackable = c.herbs > 1;
    records[Bowl].itemToggles->isStackable = c.bowls > 1;
    records[Herb].itemToggles->combineKeepItem = c.herbKept;
    records[Bowl].itemToggles->combineKeepItem = c.bowlKept;
    inventory->AddItem(Herb, c.herbs);
    inventory->AddItem(Bowl, c.bowls);
    // Runs after the inputs are in place, so they keep slots 0 and 1 and the notes take the rest.
    if (c.full) Fill(Note);

    Select(0);
    inventory->CombineItem();
    inventory->CombineWith(inventory->GetItem(Bowl), 1);
    // The closing screen stops the inventory's routines: nothing may still be waiting.
    inventory->StopAllRoutines();
    Step(2);

    std::vector<int> layout;
    std::vector<int> amounts;
    for (int slot = 0; slot < Slots; ++slot) {
        layout.push_back(ItemIn(slot));
        amounts.push_back(AmountIn(slot));
    }
    // The table lists three slots for a full inventory, as the remaining ones hold more notes, so
    // the actual lists are cut to that length.
    if (c.full) {
        layout.resize(c.layout.size());
        amounts.resize(c.amounts.size());
    }
    EXPECT_EQ(layout, c.layout);
    EXPECT_EQ(amounts, c.amounts);
    const Msgs expected = c.refused ? Msgs{{"InventorySpace", "NO INVENTORY SPACE!"}} : Msgs{};
    EXPECT_EQ(Messages(), expected);
    // On refusal the first item stays chosen, and a successful combination clears it.
    EXPECT_EQ(inventory->firstCandidate.Get() != nullptr, c.refused) << "a refused combination stays pending";
}

// A single unit that is used up frees its slot for the mixture, so one herb with three bowls gives
// the mixture in slot 0 and two bowls left. Two stacks of two free no slot, so the mixture needs a
// third one, and without it the combination is refused.
INSTANTIATE_TEST_SUITE_P(
    Units, InventoryCombineTest,
    ::testing::Values(
        CombineCase{"SingleWithStack", 1, 3, false, false, false, {Mixture, Bowl, -1, -1, -1, -1}, {1, 2, 0, 0, 0, 0}, false},
        CombineCase{"SinglesSecondKept", 1, 1, false, true, false, {Mixture, Bowl, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0}, false},
        CombineCase{"SinglesFirstKept", 1, 1, true, false, false, {Herb, Mixture, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0}, false},
        CombineCase{"StacksWithRoom", 2, 2, false, false, false, {Herb, Bowl, Mixture, -1, -1, -1}, {1, 1, 1, 0, 0, 0}, false},
        CombineCase{"StacksWhenFull", 2, 2, false, false, true, {Herb, Bowl, Note}, {2, 2, 1}, true},
        // The kept single stays, so the result needs a free slot: refused rather than lost.
        CombineCase{"KeptSingleWithStackWhenFull", 1, 3, true, false, true, {Herb, Bowl, Note}, {1, 3, 1}, true},
        // The consumed single frees its own slot for the result.
        CombineCase{"SingleWithStackWhenFull", 1, 3, false, false, true, {Mixture, Bowl, Note}, {1, 2, 1}, false}),
    [](const ::testing::TestParamInfo<CombineCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// Gives the herb every side effect at once, then blocks the combination by space, so any effect
// that ran before the space check would be caught.
TEST_F(InventoryUseTest, ARefusedCombinationPlaysRunsAndSelectsNothing) {
    auto& herb = database->ItemDatabase[Herb];
    herb.itemToggles->isStackable = true;
    herb.itemToggles->doActionCombine = true;
    herb.itemToggles->combineShowItem = true;
    inventory->GetItem(Herb)->UseActionType = ItemAction::Increase;
    // Starting from 0, a single increase would reach this threshold and restrict combining, so an
    // action that ran too early would change both the value and the flag.
    herb.useActionSettings->triggerValue = 1;
    herb.useActionSettings->actionRestrictCombine = true;
    herb.itemSounds->combineSound = engine::AudioClip::Create("Crush", 1.0f);
    (*herb.combineSettings)[0].combineSwitcherID = FlashlightHeld;
    database->ItemDatabase[Bowl].itemToggles->isStackable = true;
    auto data = std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{{"Value", "0"}});
    inventory->AddItem(Herb, 2, data);
    inventory->AddItem(Bowl, 2);
    // Both inputs are stacks of two, which leaves no slot to be freed once the notes fill the
    // rest.
    Fill(Note);

    Select(0);
    inventory->CombineItem();
    inventory->CombineWith(inventory->GetItem(Bowl), 1);
    EXPECT_EQ(Count("OneShotAudio"), 0);
    EXPECT_EQ(data->Get<int>("Value"), 0);
    EXPECT_TRUE(data->Get<bool>("CanCombine"));
    EXPECT_EQ(switcher->currentItem, -1);
    EXPECT_EQ(Messages(), (Msgs{{"InventorySpace", "NO INVENTORY SPACE!"}}));
    // CombineItem had left only the bowl selectable. After the refusal all six slots can be
    // selected again.
    for (int slot = 0; slot < Slots; ++slot) EXPECT_TRUE(SlotOf(slot)->isSelectable) << slot;
}

// The part starts at three units, so partsLeft shows whether one was consumed. An empty logged
// text means that no log line is checked.
struct ReloadCase {
    const char* name;
    int part;
    bool canReload;
    int reloads;
    int partsLeft;
    Msgs messages;
    const char* logged;
};

class InventoryReloadTest : public InventoryUseTest, public ::testing::WithParamInterface<ReloadCase> {};

// Success, a light that is not ready and a held item without the flag all end with the inventory
// closed and the selection cleared.
TEST_P(InventoryReloadTest, ReadsTheHeldLightsFlagSendsReloadAndClosesTheInventory) {
    const ReloadCase& c = GetParam();
    inventory->AddItem(c.part, 3);
    inventory->AddItem(Flashlight, 1);
    inventory->AddItem(Candle, 1);
    light->CanReload = c.canReload;
    // Opened first, so that finding it closed afterwards means the combination closed it.
    manager->ShowInventory(true);
    ASSERT_TRUE(manager->isInventoryShown);

    Select(0);
    inventory->CombineItem();
    // The flashlight is in slot 1 and the candle in slot 2, and each part pairs with just one of
    // them.
    const int partner = c.part == Battery ? 1 : 2;
    inventory->CombineWith(inventory->GetItem(ItemIn(partner)), partner);
    EXPECT_EQ(light->reloads, c.reloads);
    EXPECT_EQ(AmountIn(0), c.partsLeft);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_FALSE(manager->isInventoryShown);
    EXPECT_EQ(inventory->firstCandidate.Get(), nullptr);
    if (*c.logged) {
        EXPECT_TRUE(logs.Contains(c.logged)) << logs.Dump();
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// One reload turns three batteries into two. The oil case sets the flashlight's flag to true while
// combining with the candle, so a lookup on the wrong object would reload instead of logging the
// text.
INSTANTIATE_TEST_SUITE_P(
    Parts, InventoryReloadTest,
    ::testing::Values(ReloadCase{"CanReload", Battery, true, 1, 2, {}, ""},
                      ReloadCase{"CannotReload", Battery, false, 0, 3, {{"", "CANNOT RELOAD ITEM YET!"}}, ""},
                      ReloadCase{"NoReloadableLight", Oil, true, 0, 3, {},
                                 "Candle object does not have script with CanReload property!"}),
    [](const ::testing::TestParamInfo<ReloadCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// The inventory finds these members by name, so renaming one would still compile. This suite
// checks the real light types, where the tests above use a probe.
template <typename T>
class HeldLightReloadFieldTest : public ::testing::Test {};
using HeldLights = ::testing::Types<Vorlun::Player::FlashlightItem, Vorlun::Player::FlashlightItem_Old,
                                    Vorlun::Player::LanternItem, Vorlun::Player::LanternItemNew>;
class HeldLightNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // The last branch catches whatever is left, so a type added to the list needs a branch of
        // its own or its tests are labelled LanternNew.
        if constexpr (std::is_same_v<T, Vorlun::Player::FlashlightItem>) return "Flashlight";
        else if constexpr (std::is_same_v<T, Vorlun::Player::FlashlightItem_Old>) return "BatteryFlashlight";
        else if constexpr (std::is_same_v<T, Vorlun::Player::LanternItem>) return "Lantern";
        else return "LanternNew";
    }
};
TYPED_TEST_SUITE(HeldLightReloadFieldTest, HeldLights, HeldLightNames);

TYPED_TEST(HeldLightReloadFieldTest, ExposesCanReloadAndReloadByName) {
    // This suite derives from the plain test class, not from the game fixture, so it has to ask
    // for the process-wide set-up itself.
    testhost::EnsureProcessSetUp();
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Of<TypeParam>();
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("CanReload"), nullptr);
    EXPECT_NE(type->FindMethod("Reload"), nullptr);
}

// ---- Drop ---------------------------------------------------------------------------------------

TEST_F(InventoryUseTest, AStackDropsAsOnePackWithTheWholeAmount) {
    // More than one unit selects the pack template. The title, amount and ID are then written onto
    // the spawned world item.
    inventory->AddItem(Bullets, 3);
    Select(0);
    inventory->DropItemGround();

    ASSERT_EQ(Count("RS_BulletPack"), 1);
    engine::GameObject* pack = Named("RS_BulletPack");
    auto* world = pack->GetComponent<InteractiveItem>();
    EXPECT_EQ(world->examineTitle, "3x Revolver Bullets");
    EXPECT_EQ(world->titleOrMsg, "Revolver Bullets");
    EXPECT_EQ(world->itemAmount, 3);
    EXPECT_EQ(world->inventoryID, Bullets);
    EXPECT_EQ(world->itemType, InteractiveItem::ItemType::InventoryItem);
    EXPECT_EQ(world->disableType, InteractiveItem::DisableType::Destroy);
    // No single bullets appear beside the pack. The check also shows that the count matches whole
    // names, since the pack's name begins the same way.
    EXPECT_EQ(Count("RS_Bullet"), 0);
    EXPECT_EQ(StackIn(0), nullptr);
    EXPECT_FALSE(inventory->CheckItemInventory(Bullets));

    EXPECT_EQ(pack->transform().position(), engine::Vector3(1, 2, 3));
    auto* body = pack->GetComponent<engine::Rigidbody>();
    // The pack template has no rigidbody, so this one was added by the drop, as the log line
    // checked below also says.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::ContinuousDynamic);
    EXPECT_TRUE(logs.Contains("[Inventory Drop] Rigidbody component added to RS_BulletPack!"));
    // The template's collider is a trigger. It has to become solid, because a trigger does not
    // stop a body from falling through the ground.
    EXPECT_FALSE(pack->GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Describes where the picked-up object is and what the stack remembers about it. The last field
// says whether that object returns or a new copy is made.
struct PickedUpCase {
    const char* name;
    bool atRoot;
    bool inactive;
    bool handle;
    bool sameScene;
    bool reused;
};

class InventoryDropPickedUpTest : public InventoryUseTest, public ::testing::WithParamInterface<PickedUpCase> {};

TEST_P(InventoryDropPickedUpTest, BringsThePickedUpObjectBackInsteadOfANewOne) {
    const PickedUpCase& c = GetParam();
    engine::GameObject* shelf = Spawn("Shelf");
    // Has no "RS_" prefix, which new copies carry, so the name tells a returned object from a
    // spawned one.
    engine::GameObject* picked = Spawn("Bullet", c.atRoot ? nullptr : shelf);
    auto* world = picked->AddComponent<InteractiveItem>();
    world->itemData = std::make_shared<ItemData>();
    world->disableType = InteractiveItem::DisableType::DisableObject;
    // The path is the object's place in the hierarchy, and an object at the root is stored with
    // the text "null", which leads nowhere by itself.
    auto data = std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{
        {"object_path", c.atRoot ? "null" : "Shelf/Bullet"},
        {"object_scene", c.sameScene ? manager->currentScene : std::string("OtherScene")}});
    // A direct pointer to the object, which lets the drop find it where the path cannot.
    if (c.handle) data->pickedObject = picked;
    if (c.inactive) picked->SetActive(false);
    inventory->AddItem(Bullets, 1, data);

    Select(0);
    inventory->DropItemGround();
    EXPECT_EQ(StackIn(0), nullptr);
    EXPECT_EQ(Count("RS_Bullet"), c.reused ? 0 : 1);
    engine::GameObject* dropped = c.reused ? picked : Named("RS_Bullet");
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->activeInHierarchy());
    // A returned object leaves its shelf and becomes a root object, so its position no longer
    // depends on the old parent.
    EXPECT_EQ(dropped->parent(), nullptr);
    EXPECT_EQ(dropped->transform().position(), engine::Vector3(1, 2, 3));
    auto* item = dropped->GetComponent<InteractiveItem>();
    EXPECT_EQ(item->itemAmount, 1);
    // The picked object was set to be disabled on pick-up. After a drop, both kinds are destroyed
    // on the next one.
    EXPECT_EQ(item->disableType, InteractiveItem::DisableType::Destroy);
    if (c.reused) {
        EXPECT_EQ(item->itemData, data) << "the world item takes the stack's data back";
    } else {
        EXPECT_EQ(picked->activeSelf(), !c.inactive) << "the object the path cannot reach is left alone";
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The path is enough for an active nested object. One at the root or an inactive one is reached
// through the handle, and an inactive one without it is replaced by a new copy. A stack from
// another scene gets a new copy even though the handle is set.
INSTANTIATE_TEST_SUITE_P(Places, InventoryDropPickedUpTest,
                         ::testing::Values(PickedUpCase{"NestedByPath", false, false, false, true, true},
                                           PickedUpCase{"AtTheRoot", true, false, true, true, true},
                                           PickedUpCase{"Inactive", false, true, true, true, true},
                                           PickedUpCase{"InactiveWithoutHandle", false, true, false, true, false},
                                           PickedUpCase{"OtherScene", false, false, true, false, false}),
                         [](const ::testing::TestParamInfo<PickedUpCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(InventoryUseTest, APathTextureGoesOnTheDroppedAndTheExaminedCopy) {
    auto data = std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{{"Path", "Textures/Red"}});
    // Two single adds make two one-unit stacks that share the data, so one can be examined and
    // then dropped while both carry the texture path.
    inventory->AddItem(Bullets, 1, data);
    inventory->AddItem(Bullets, 1, data);
    const auto red = engine::Assets::Load<engine::Texture>("Textures/Red");
    ASSERT_NE(red, nullptr);

    Select(0);
    inventory->ExamineItem();
    engine::GameObject* copy = Named("Inspect: Bullet");
    ASSERT_NE(copy, nullptr);
    // The search includes inactive children. The template's material has no texture of its own, so
    // the red one must come from the item's data.
    EXPECT_EQ(copy->GetComponentInChildren<engine::MeshRenderer>(true)->material()->mainTexture(), red);
    EXPECT_TRUE(examine->isExamining);
    EXPECT_TRUE(manager->isExamining);

    Select(0);
    // A stack of one uses the single bullet template, so the copy is named RS_Bullet and not after
    // the pack.
    inventory->DropItemGround();
    engine::GameObject* dropped = Named("RS_Bullet");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetComponentInChildren<engine::MeshRenderer>(true)->material()->mainTexture(), red);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// A copy is made before the check for a world item fails, so the test also looks for a leftover
// object after a frame.
TEST_F(InventoryUseTest, ExaminingATemplateWithoutWorldItemIsAnErrorAndLeavesNoCopy) {
    inventory->AddItem(Broken, 1);
    Select(0);
    inventory->ExamineItem();
    EXPECT_TRUE(logs.Contains("Examinable object Bare does not have an InteractiveItem.")) << logs.Dump();
    Step();
    EXPECT_EQ(Count("Bare"), 0);
    EXPECT_FALSE(examine->isExamining);
}

TEST_F(InventoryUseTest, DroppingTheHeldWeaponHidesItAndAFailedDropBringsItBack) {
    inventory->AddItem(Revolver, 6);
    // Draws the revolver directly through the switcher, so the drop meets a weapon that is already
    // held.
    switcher->SelectSwitcherItem(RevolverHeld);
    ASSERT_TRUE(revolver->ModelShown());

    // Its drop template is missing: nothing leaves the inventory and the revolver stays drawn.
    inventory->GetItem(Revolver)->ItemDrop.Object = "Templates/Missing";
    // The template cannot be loaded, so the drop has to undo its effect on the held weapon: it
    // stays drawn and its stack stays in slot 0.
    Select(0);
    inventory->DropItemGround();
    EXPECT_TRUE(logs.Contains("[Inventory Drop] Cannot Instantiate World Item!")) << logs.Dump();
    EXPECT_EQ(switcher->currentItem, RevolverHeld);
    EXPECT_TRUE(revolver->ModelShown());
    EXPECT_EQ(ItemIn(0), Revolver);

    inventory->GetItem(Revolver)->ItemDrop.Object = "Templates/Bullet";
    Select(0);
    inventory->DropItemGround();
    // Checked without stepping a frame, so a successful drop must hide the weapon at once instead
    // of running the slower putting away.
    EXPECT_EQ(switcher->currentItem, -1);
    EXPECT_FALSE(revolver->ModelShown());
    EXPECT_EQ(StackIn(0), nullptr);
    EXPECT_EQ(Count("RS_Bullet"), 1);
}

// ---- Item selection -----------------------------------------------------------------------------

struct SelectCase {
    const char* name;
    std::vector<int> listed;
    std::vector<std::string> tags;
    std::vector<bool> selectable;  // slots 0..3
    std::vector<bool> tinted;
};

class InventorySelectTest : public InventoryUseTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(InventorySelectTest, MakesListedItemsSelectableAndTintsTheOthers) {
    const SelectCase& c = GetParam();
    auto tagged = [](const char* tag) {
        return std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{{"Tag", tag}});
    };
    inventory->AddItem(Revolver, 1);
    inventory->AddItem(Tape, 1, tagged("blue"));
    inventory->AddItem(Tape, 1, tagged("red"));
    inventory->AddItem(Note, 1);
    // A colour set by the test, so the comparison shows that the tint comes from this setting.
    inventory->coloring.SlotDisabled = engine::Color(0.5f, 0.5f, 0.5f, 1);
    auto* probe = Spawn("VCR")->AddComponent<PickProbe>();

    inventory->OnInventorySelect(c.listed, c.tags, probe, "Select VideoTape to Insert", "none");
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), probe);
    EXPECT_TRUE(manager->isInventoryShown);
    for (int slot = 0; slot < Slots; ++slot) {
        const auto s = static_cast<size_t>(slot);
        // Slots beyond the four listed are empty, and count as neither selectable nor tinted.
        const bool selectable = s < c.selectable.size() && c.selectable[s];
        const bool tinted = s < c.tinted.size() && c.tinted[s];
        EXPECT_EQ(SlotOf(slot)->isSelectable, selectable) << slot;
        EXPECT_TRUE(SlotOf(slot)->isItemSelect) << slot;
        EXPECT_FALSE(SlotOf(slot)->isDraggable) << slot;
        engine::Image* background = SlotOf(slot)->SlotBackground.Get();
        EXPECT_EQ(background && background->color == inventory->coloring.SlotDisabled, tinted) << slot;
    }
    EXPECT_TRUE(Messages().empty());
}

// The first case uses item ID 0, which must not be mistaken for no item. With tags, the blue tape
// cannot be picked but is not tinted either, because its ID is listed.
INSTANTIATE_TEST_SUITE_P(
    Filters, InventorySelectTest,
    ::testing::Values(SelectCase{"ItemZero", {Revolver}, {}, {true, false, false, false}, {false, true, true, true}},
                      SelectCase{"Tapes", {Tape}, {}, {false, true, true, false}, {true, false, false, true}},
                      SelectCase{"TapesTagged", {Tape}, {"red", "green"}, {false, false, true, false}, {true, false, false, true}}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// While a device is asking, choosing a slot hands the item over instead of combining it, through
// the same CombineWith call.
TEST_F(InventoryUseTest, APickedItemGoesToTheAskingDeviceWithItsData) {
    auto data = std::make_shared<ItemData>(std::vector<std::pair<std::string, Json>>{{"Tag", "blue"}});
    inventory->AddItem(Tape, 1, data);
    // A second tape without a tag, to show that only the chosen slot is emptied.
    inventory->AddItem(Tape, 1);
    auto* probe = Spawn("VCR")->AddComponent<PickProbe>();
    inventory->OnInventorySelect({Tape}, {"blue"}, probe, "", "none");

    inventory->CombineWith(inventory->GetItem(Tape), 0);
    ASSERT_EQ(probe->picks.size(), 1u);
    EXPECT_EQ(probe->picks[0].first, Tape);
    // The same data object, not a copy, so the device sees what the stack carried after the stack
    // itself is gone.
    EXPECT_EQ(probe->picks[0].second, data);
    EXPECT_EQ(StackIn(0), nullptr);
    EXPECT_EQ(ItemIn(1), Tape);
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), nullptr);
    EXPECT_FALSE(manager->isInventoryShown);
    for (int slot = 0; slot < Slots; ++slot) EXPECT_FALSE(SlotOf(slot)->isItemSelect) << slot;
}

// A request that nothing can satisfy leaves no device waiting and keeps the inventory closed.
TEST_F(InventoryUseTest, NothingToPickShowsTheCallersTextOnce) {
    inventory->AddItem(Note, 1);
    auto* probe = Spawn("VCR")->AddComponent<PickProbe>();
    inventory->OnInventorySelect({Tape}, {}, probe, "Select", "You don't have any Video Tapes!");
    // Two empty lists still count as a filter and match nothing, unlike the overload without
    // lists. The message is not shown twice, and the empty text of the next call shows none.
    inventory->OnInventorySelect({}, {}, probe, "Select", "You don't have any Video Tapes!");
    inventory->OnInventorySelect({Tape}, {}, probe, "Select", "");
    EXPECT_EQ(Messages(), (Msgs{{"NoItems", "YOU DON'T HAVE ANY VIDEO TAPES!"}}));
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), nullptr);
    EXPECT_FALSE(manager->isInventoryShown);

    inventory->RemoveSlotItem(0);
    // The note is gone, so even a request for any item at all finds nothing.
    inventory->OnInventorySelect(probe, "Select", "Nothing to give");
    EXPECT_EQ(Messages().size(), 1u) << "the message with that id is still on screen";
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), nullptr);
    EXPECT_FALSE(manager->isInventoryShown);

    // Without filters every held item may be picked.
    inventory->AddItem(Note, 1);
    inventory->OnInventorySelect(probe, "Select", "Nothing to give");
    // With something to give, the same call makes the filled slot selectable, leaves the empty one
    // out and keeps the device waiting for the pick.
    EXPECT_TRUE(SlotOf(0)->isSelectable);
    EXPECT_FALSE(SlotOf(1)->isSelectable);
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), probe);
}

}  // namespace
