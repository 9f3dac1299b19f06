/*
 * Gives items to the player or takes them away when the player enters a trigger volume. OnCreate
 * finds the inventory and game manager and subscribes to the texts; OnTriggerEnter then runs the
 * events in list order, invokes the UI event and marks the trigger as used. Each event goes
 * through RunEvent, which either removes items without a message from here, or adds them with
 * custom data and reports the outcome through ShowMessage.
 */
#include "Core/Base/UI/Inventory/TriggerInventory.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Physics/Collider.h"

#include <limits>

namespace Vorlun::Systems {

namespace {
// Designer amounts beyond an int would wrap negative and add or take nothing sensible.
int ToInt(unsigned value) {
    // With a 32-bit int, 3000000000 becomes 2147483647; the cast runs only for values that fit.
    return value > static_cast<unsigned>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(value);
}
}  // namespace

void TriggerInventory::OnCreate() {
    // A reference that is already set wins; the shared instance only fills an empty one.
    if (!inventory && Inventory::HasReference()) inventory = Inventory::Instance();
    if (!gameManager && Vorlun_GameManager::HasReference()) gameManager = Vorlun_GameManager::Instance();
    TextsSource::Subscribe(*this, [this] { OnInitTexts(); });
}

void TriggerInventory::OnInitTexts() {
    PickupMessage = TextsSource::GetText<std::string>("Interact.PickupMessage", "Picked up");
    NoInventorySpace = TextsSource::GetText<std::string>("Interact.NoInventorySpace", "No inventory space!");
}

void TriggerInventory::OnTriggerEnter(engine::Collider& other) {
    Inventory* items = inventory.Get();
    // Returning here leaves IsTriggered unset, so without an inventory the trigger is not used up
    // and a later entry can still run it.
    if (!other.gameObject().CompareTag("Player") || IsTriggered || !items) return;
    for (const InventoryEvent& event : InventoryEvents) RunEvent(*items, event);
    OnInventoryTrigger.Invoke();
    IsTriggered = true;
}

void TriggerInventory::RunEvent(Inventory& items, const InventoryEvent& event) {
    const int itemID = ToInt(event.ItemID);
    const int slotID = ToInt(event.SlotID);
    const InventoryEvent::ItemSettings& s = event.settings;
    if (s.RemoveItem) {
        // An item the inventory does not hold ends the event with no message.
        if (!items.CheckItemInventory(itemID)) return;
        // With UseSlotID the Amount is ignored; otherwise 0 goes through RemoveItem, while 4 goes
        // through RemoveItemAmount with 4.
        if (s.UseSlotID)
            items.RemoveSlotItem(slotID, s.RemoveAllStacks);
        else if (s.Amount == 0)
            items.RemoveItem(itemID, s.RemoveAllStacks, false);
        else
            items.RemoveItemAmount(itemID, ToInt(s.Amount));
        return;
    }
    std::shared_ptr<UI::ItemData> data = MakeItemCustomData(s.CustomData);
    const int amount = s.Amount < 2 ? 1 : ToInt(s.Amount);
    // Asked before adding, since the new item may itself take the last free slot and make a
    // success look like a full inventory.
    bool hadRoom = items.CheckInventorySpace() || items.CheckItemInventoryStack(itemID);
    // Starts at the full amount because the AddItemToSlot path reports no count, so that path
    // never reaches the partial message below.
    int placed = amount;
    if (s.UseSlotID) {
        items.AddItemToSlot(slotID, itemID, amount, data, s.BindShortcut);
    } else {
        items.AddItem(itemID, amount, data, s.BindShortcut, &placed);
        // The reported count replaces the earlier check. With 5 asked and 3 placed, the pickup
        // message (if allowed) is followed by the no-space one; with 0 placed only the latter
        // appears.
        hadRoom = placed > 0;
    }
    const std::shared_ptr<Item> item = items.GetItem(itemID);
    const std::string title = item ? item->Title : std::string();
    ShowMessage(title, s.AllowMessages, hadRoom);
    // Some units found no slot: the player is told, as when none fit.
    if (hadRoom && placed < amount) ShowMessage(title, s.AllowMessages, false);
}

std::shared_ptr<UI::ItemData> TriggerInventory::MakeItemCustomData(const std::vector<ItemDataPair>& dataPairs) const {
    UI::ItemData::Value dictionary = UI::ItemData::Value::object();
    // A repeated key keeps its last value. Values go in as text, and the ItemData constructor adds
    // missing defaults, so an empty list still yields an object with both.
    for (const ItemDataPair& pair : dataPairs) dictionary[pair.Key] = pair.Value;
    return std::make_shared<UI::ItemData>(std::move(dictionary));
}

void TriggerInventory::ShowMessage(const std::string& itemName, bool allowMessages, bool hadRoom) {
    Vorlun_GameManager* manager = gameManager.Get();
    if (!manager) return;
    // Tested before allowMessages and TypeMessage, so a lack of room is reported even when pickup
    // messages are off.
    if (!hadRoom) {
        manager->ShowQuickMessage(NoInventorySpace, "NoSpace", false);
        return;
    }
    if (!allowMessages) return;
    switch (TypeMessage) {
        case MessageType::ItemName:
            manager->ShowQuickMessage(itemName, "", false);
            break;
        case MessageType::PickupMessage:
            manager->ShowQuickMessage(PickupMessage + " " + itemName, "", false);
            break;
        case MessageType::PickupHint:
            // Only the hint uses MessageTime.
            manager->ShowHintPopup(PickupMessage + " " + itemName, static_cast<float>(MessageTime));
            break;
        case MessageType::None:
            break;
    }
}

void TriggerInventory::InventoryEvent::ItemSettings::Reflect(engine::TypeBuilder<ItemSettings>& type) {
    type.Field("Amount", &ItemSettings::Amount);
    type.Field("RemoveItem", &ItemSettings::RemoveItem);
    type.Field("RemoveAllStacks", &ItemSettings::RemoveAllStacks);
    type.Field("UseSlotID", &ItemSettings::UseSlotID);
    type.Field("BindShortcut", &ItemSettings::BindShortcut);
    type.Field("AllowMessages", &ItemSettings::AllowMessages);
    type.Field("CustomData", &ItemSettings::CustomData);
}

void TriggerInventory::InventoryEvent::Reflect(engine::TypeBuilder<InventoryEvent>& type) {
    type.Field("ItemID", &InventoryEvent::ItemID);
    type.Field("SlotID", &InventoryEvent::SlotID);
    type.Field("settings", &InventoryEvent::settings);
}

void TriggerInventory::Reflect(engine::TypeBuilder<TriggerInventory>& type) {
    type.Field("inventory", &TriggerInventory::inventory);
    type.Field("gameManager", &TriggerInventory::gameManager);
    type.Field("InventoryEvents", &TriggerInventory::InventoryEvents);
    type.Field("TypeMessage", &TriggerInventory::TypeMessage);
    type.Field("MessageTime", &TriggerInventory::MessageTime);
    type.Field("PickupMessage", &TriggerInventory::PickupMessage);
    type.Field("NoInventorySpace", &TriggerInventory::NoInventorySpace);
    type.Field("OnInventoryTrigger", &TriggerInventory::OnInventoryTrigger);
    // Saved so that a used trigger stays used after a load.
    type.Field("IsTriggered", &TriggerInventory::IsTriggered).Saveable().Hidden();
}

}  // namespace Vorlun::Systems
