#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace Vorlun::Player {

// The held-item switcher; the death panel puts every item away, the ladder and examine mode free
// the hands.
class ItemSwitcher : public engine::Component {
public:
    int currentItem = -1;  // index of the item in the hands; -1 = empty hands

    // Puts the held items away.
    void DisableItems() {
        itemsDisabled_ = true;
        currentItem = -1;
    }
    bool itemsDisabled() const { return itemsDisabled_; }

    // Lowers (true) or raises (false) the held item.
    void FreeHands(bool free) { handsFreed = free; }
    bool handsFreed = false;

    // The held-item object, none for empty hands.
    engine::GameObject* GetCurrentItem() const { return nullptr; }

    static void Reflect(engine::TypeBuilder<ItemSwitcher>& type) {
        type.Method("DisableItems", &ItemSwitcher::DisableItems);
    }

private:
    bool itemsDisabled_ = false;
};

}  // namespace Vorlun::Player
