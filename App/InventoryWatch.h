#pragma once

#include "Engine/Core/Ref.h"

#include <string>

namespace Vorlun::Systems {
class Inventory;
}

// The runner's summary lines of the inventory screen, printed as they change: the carried items in
// slot order, the open context menu, the open container and the screen's notice. The widgets' own
// texts stay quiet; these lines say what the player sees of them.
class InventoryWatch {
public:
    // After each frame.
    void Poll();

private:
    void Report(std::string& last, std::string line);

    engine::Ref<Vorlun::Systems::Inventory> inventory_;
    std::string items_;
    std::string menu_;
    std::string container_;
    std::string notice_;
};
