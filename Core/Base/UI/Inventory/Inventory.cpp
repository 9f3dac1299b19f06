#include "Core/Base/UI/Inventory/Inventory.h"

#include <algorithm>

namespace Vorlun::Systems {

bool Inventory::CheckItemInventory(int ID) const {
    return std::any_of(stacks.begin(), stacks.end(), [ID](const Stack& s) { return s.itemID == ID; });
}

int Inventory::GetItemAmount(int itemID) const {
    for (const Stack& s : stacks)
        if (s.itemID == itemID) return s.amount;
    return -1;
}

void Inventory::SetItemAmount(int ID, int Amount) {
    for (Stack& s : stacks)
        if (s.itemID == ID) s.amount = Amount;
}

void Inventory::RemoveItemAmount(int ID, int Amount) {
    for (auto it = stacks.rbegin(); it != stacks.rend() && Amount > 0;) {
        if (it->itemID != ID) {
            ++it;
            continue;
        }
        if (Amount < it->amount) {
            it->amount -= Amount;
            return;
        }
        Amount -= it->amount;
        it = std::make_reverse_iterator(stacks.erase(std::next(it).base()));
    }
}

std::string Inventory::AddItem(int itemID, int amount, std::shared_ptr<UI::ItemData> customData, bool autoShortcut) {
    (void)autoShortcut;
    if (amount < 2) amount = 1;
    if (stackableItems.count(itemID)) {
        for (Stack& s : stacks)
            if (s.itemID == itemID) {
                s.amount += amount;
                return {};
            }
    }
    if (!CheckInventorySpace()) return {};
    stacks.push_back({itemID, amount, customData ? std::move(customData) : std::make_shared<UI::ItemData>()});
    return {};
}

void Inventory::Reflect(engine::TypeBuilder<Inventory>& type) {
    type.Field("slotAmount", &Inventory::slotAmount).Range(0, 1000);
}

}  // namespace Vorlun::Systems
