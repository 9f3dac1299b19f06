/*
 * Declares the operations an inventory needs from a container in the world, such as storing,
 * taking and counting items, and leaves them all to derived components. The one piece of state
 * kept here is the open flag.
 */
#pragma once

#include "Core/Base/UI/Inventory/ContainerInfo.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace Vorlun::UI {
// Forward declarations are enough, as these types appear below only behind pointers and
// references.
class ContainerItem;
class ItemData;
}  // namespace Vorlun::UI

namespace Vorlun::Systems {

class Item;

// How the inventory talks to a world container.
class ItemsContainer : public engine::Component {
public:
    bool isOpened = false;  // set while the container is shown

    virtual void Store(std::shared_ptr<Item> item, int amount, std::shared_ptr<UI::ItemData> customData) = 0;
    virtual void Take(UI::ContainerItem* item, bool allAmount) = 0;
    virtual void IncreaseItemAmount(const Item& item, int amount) = 0;
    virtual void RemoveItem(UI::ContainerItem* item, bool allAmount) = 0;
    virtual bool ContainsID(int id) const = 0;
    virtual int ContainerCount() const = 0;
    virtual UI::ContainerItem* GetSelectedItem() const = 0;
    virtual ContainerInfo GetContainerInfo() const = 0;

    static void Reflect(engine::TypeBuilder<ItemsContainer>& /*type*/) {}
};

}  // namespace Vorlun::Systems
