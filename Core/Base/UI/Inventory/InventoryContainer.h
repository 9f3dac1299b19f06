#pragma once

#include "Core/Base/UI/Inventory/ContainerItemData.h"
#include "Core/Base/UI/Inventory/ItemsContainer.h"
#include "Core/Interfaces/ISaveable.h"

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

    static void Reflect(engine::TypeBuilder<InventoryContainer>& type);
};

}  // namespace Vorlun::Systems
