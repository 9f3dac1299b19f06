#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// The held-item switcher; the death panel puts every item away.
class ItemSwitcher : public engine::Component {
public:
    // Puts the held items away.
    void DisableItems() { itemsDisabled_ = true; }
    bool itemsDisabled() const { return itemsDisabled_; }

    static void Reflect(engine::TypeBuilder<ItemSwitcher>& type) {
        type.Method("DisableItems", &ItemSwitcher::DisableItems);
    }

private:
    bool itemsDisabled_ = false;
};

}  // namespace Vorlun::Player
