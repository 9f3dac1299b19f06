/*
 * Turns the inventory's current state into up to four text lines and prints one when it differs
 * from what was last noted. Poll reads the live inventory and its panels, builds the carried
 * items, the context menu, the container and the notice as strings, and passes them to Report,
 * which holds the comparison. The remembered strings belong to one inventory, so they are dropped
 * when another takes its place. Nothing here writes to the inventory.
 */
#include "App/InventoryWatch.h"

#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/ItemsContainer.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace {

using Vorlun::Systems::Inventory;

std::string Join(const std::string& head, const std::string& item) { return head.empty() ? item : head + ", " + item; }

// A stack without an item falls back to its own title. When AmountText gives no value or an empty
// one, the title stands alone, so no trailing space is left.
std::string StackText(const Inventory::Stack& stack) {
    if (!stack.item) return stack.itemTitle;
    const std::string amount = Vorlun::UI::InventoryItemData::AmountText(*stack.item, stack.itemAmount).value_or("");
    return amount.empty() ? stack.item->Title : stack.item->Title + " " + amount;
}

// The first text found under the button is its label; a missing or empty label falls back to the
// object's name, so an open button still shows up in the menu line.
std::string ButtonLabel(const Vorlun::UI::InventoryContex& button) {
    if (const auto* label = button.gameObject().GetComponentInChildren<engine::Text>(true))
        if (!label->text().empty()) return label->text();
    return button.gameObject().name();
}

std::string RowText(const Vorlun::UI::ContainerItem& row) {
    const std::string count = row.CountText();
    return count.empty() ? row.TitleText() : row.TitleText() + " " + count;
}

// The search resumes behind the inserted value, so a value that holds the token itself cannot loop
// forever. With token "{0}" and value "3", "{0}/{1}" becomes "3/{1}".
std::string Fill(std::string text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

}  // namespace

// An empty line is remembered but not printed. That way a menu that closes and opens again with
// the same entries is printed a second time.
void InventoryWatch::Report(std::string& last, std::string line) {
    if (line == last) return;
    last = std::move(line);
    if (!last.empty()) engine::Observe(engine::ObservationKind::Hud, last);
}

void InventoryWatch::Poll() {
    Inventory* inv = Inventory::HasReference() ? Inventory::Instance() : nullptr;
    if (inv != inventory_.Get()) {
        inventory_ = inv;
        items_.clear();
        menu_.clear();
        container_.clear();
        notice_.clear();
    }
    if (!inv || inv->Slots.empty()) return;

    std::string items;
    for (const Inventory::Slot& slot : inv->Slots)
        if (slot.itemData) items = Join(items, StackText(*slot.itemData));
    // A scene starting with nothing carried says nothing; emptied later, it says so.
    std::string line = "Inventory: " + (items.empty() ? std::string("empty") : items);
    // The line built above is at least "Inventory: empty", so items_ is blank only until the first
    // line for this inventory is stored. Storing it here makes Report see no change.
    if (items_.empty() && items.empty()) items_ = line;
    Report(items_, line);

    std::string menu;
    if (inv->isContexVisible)
        for (const auto& ref : inv->InventoryContexts)
            if (const auto* button = ref.Get()) menu = Join(menu, ButtonLabel(*button));
    Report(menu_, menu.empty() ? std::string() : "Menu: " + menu);

    std::string container;
    const engine::GameObject* panel = inv->panels.ContainterPanel.Get();
    Vorlun::Systems::ItemsContainer* world = inv->currentContainer.Get();
    // A container counts as open when a world container or the fixed one is set. A panel that is
    // not assigned does not hide it; one that is assigned must be active.
    if ((world || inv->isContainerFixed) && (!panel || panel->activeInHierarchy())) {
        const engine::Text* name = inv->content.ContainerNameText.Get();
        std::string header = name ? name->text() : std::string();
        std::string rows;
        for (const auto& ref : inv->ContainterItemsCache)
            if (const auto* row = ref.Get()) rows = Join(rows, RowText(*row));
        std::string capacity;
        if (world) {
            const auto info = world->GetContainerInfo();
            // The inner call puts in the item count and the outer one the space. A text "{0}/{1}"
            // with 3 items and 20 places gives "3/20".
            capacity = Fill(Fill(Vorlun::Systems::TextsSource::GetText<std::string>(inv->ts_bagCapacity.first,
                                                                                    inv->ts_bagCapacity.second),
                                 "{0}", std::to_string(world->ContainerCount())),
                            "{1}", std::to_string(info.ContainerSpace));
        } else {
            capacity = Fill(Vorlun::Systems::TextsSource::GetText<std::string>(inv->ts_bagItemCount.first,
                                                                               inv->ts_bagItemCount.second),
                            "{0}", std::to_string(inv->FixedContainerData.size()));
        }
        // Join leaves out an empty header and its comma. Header "Chest", capacity "3/20" and one
        // row "Rope" give "Container: Chest, 3/20: Rope".
        container = "Container: " + Join(header, capacity) + (rows.empty() ? "" : ": " + rows);
    }
    Report(container_, container);

    std::string notice;
    if (const engine::Image* strip = inv->content.InventoryNotification.Get())
        if (inv->fadeNotification && strip->gameObject().activeInHierarchy())
            if (const auto* text = strip->gameObject().GetComponentInChildren<engine::Text>(true))
                if (!text->text().empty()) notice = "Notice: " + text->text();
    Report(notice_, notice);
}
