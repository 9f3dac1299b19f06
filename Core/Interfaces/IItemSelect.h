#pragma once

#include <memory>

namespace Vorlun::UI {
class ItemData;
}

namespace Vorlun::Systems {

// A world device that asks the player to pick an item from the inventory.
class IItemSelect {
public:
    virtual ~IItemSelect() = default;
    // The inventory has already taken the picked unit.
    virtual void OnItemSelect(int ID, std::shared_ptr<UI::ItemData> data) = 0;
};

}  // namespace Vorlun::Systems
