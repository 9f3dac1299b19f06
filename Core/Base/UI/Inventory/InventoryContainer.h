#pragma once

#include "Core/Base/UI/Inventory/ContainerItemData.h"
#include "Core/Base/UI/Inventory/ItemsContainer.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Vorlun::Systems {

class Inventory;

// A storage object in the level: its own limited entries, its starting items, a save block.
class InventoryContainer : public ItemsContainer, public ISaveable {
public:
    struct StartingItem {
        int item = 0;
        int amount = 1;
        static void Reflect(engine::TypeBuilder<StartingItem>& type);
    };

    std::vector<ContainerItemData> containerItems;
    std::vector<StartingItem> startingItems;
    bool randomItems = false;
    int randomCount = 0;
    std::string containerName;
    int containerSpace = 0;
    bool canStore = true;
    std::shared_ptr<engine::AudioClip> OpenSound;
    float Volume = 1;
    bool canAddStartingItem = true;  // cleared when a saved state is restored

    Inventory* inventory() const;

    void Store(std::shared_ptr<Item> item, int amount, std::shared_ptr<UI::ItemData> customData) override;
    void Take(UI::ContainerItem* item, bool allAmount) override;
    void IncreaseItemAmount(const Item& item, int amount) override;
    void RemoveItem(UI::ContainerItem* item, bool allAmount) override;
    bool ContainsID(int id) const override;
    int ContainerCount() const override;
    UI::ContainerItem* GetSelectedItem() const override;
    ContainerInfo GetContainerInfo() const override;

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    // The receiver of the interaction message "UseObject".
    void UseObject();

    void OnStart() override;

    // The stored form of a list of entries, shared by a world container's block and the fixed
    // storage: one member per item ID, {"item_amount", "item_custom"}; an ID held by several entries
    // gets a list of such records instead, so repeated entries survive a save.
    static nlohmann::ordered_json WriteContainerBlock(const std::vector<ContainerItemData>& entries);
    // Reads that form back (either shape per member), in order. Records naming no item of the
    // inventory, or with a bad amount, are left out; every problem is gathered into `error` (empty
    // when there was none). A block that is not an object gives no entries.
    static std::vector<ContainerItemData> ReadContainerBlock(const Inventory& inventory,
                                                             const nlohmann::ordered_json& block, std::string& error);

    static void Reflect(engine::TypeBuilder<InventoryContainer>& type);

private:
    engine::Routine AddStartingItems();
    // The entry at the row's place in the open panel, or none (logged) when the two lists disagree.
    int EntryIndexOf(const UI::ContainerItem* row) const;

    // Set once the container has held an entry or been restored: from then on an empty container
    // saves an empty block, so a load does not bring its starting items back.
    bool everHeld_ = false;
};

}  // namespace Vorlun::Systems
