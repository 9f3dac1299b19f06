#pragma once

#include "Core/Base/UI/Inventory/ItemDataPair.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlun::UI {
class ItemData;
}

namespace Vorlun::Systems {

class Inventory;
class Vorlun_GameManager;

// A volume that gives or takes items the first time the player walks in, then never again.
class TriggerInventory : public engine::Component, public engine::ITriggerListener {
public:
    // Stored as an int: only append.
    enum class MessageType { None = 0, PickupHint = 1, PickupMessage = 2, ItemName = 3 };

    struct InventoryEvent {
        struct ItemSettings {
            unsigned Amount = 0;  // 0 or 1 add one; 0 removes one unit (or the stack)
            bool RemoveItem = false;
            bool RemoveAllStacks = false;
            bool UseSlotID = false;
            bool BindShortcut = false;
            bool AllowMessages = false;
            std::vector<ItemDataPair> CustomData;
            static void Reflect(engine::TypeBuilder<ItemSettings>& type);
        };
        unsigned ItemID = 0;
        unsigned SlotID = 0;
        ItemSettings settings;
        static void Reflect(engine::TypeBuilder<InventoryEvent>& type);
    };

    engine::Ref<Inventory> inventory;
    engine::Ref<Vorlun_GameManager> gameManager;
    std::vector<InventoryEvent> InventoryEvents;
    MessageType TypeMessage = MessageType::None;
    unsigned MessageTime = 3;
    std::string PickupMessage = "Picked up";
    std::string NoInventorySpace = "No inventory space!";
    engine::UIEvent<> OnInventoryTrigger;
    bool IsTriggered = false;  // saved with the level

    std::shared_ptr<UI::ItemData> MakeItemCustomData(const std::vector<ItemDataPair>& dataPairs) const;
    // `hadRoom`: the inventory had room for the item before it was added.
    void ShowMessage(const std::string& itemName, bool allowMessages, bool hadRoom);

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<TriggerInventory>& type);

private:
    void OnInitTexts();
    void RunEvent(Inventory& items, const InventoryEvent& event);
};

}  // namespace Vorlun::Systems
