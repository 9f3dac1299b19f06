#pragma once

#include "Engine/Core/Event.h"

namespace Root::Scrap::Scripts {

// The game layer's scrap quick inventory (process-wide).
class InventoryManager {
public:
    static inline engine::Event<> InventoryItemsChangeEvent;

    // Drops everything carried.
    static void OnDead() { InventoryItemsChangeEvent.Invoke(); }
};

}  // namespace Root::Scrap::Scripts
