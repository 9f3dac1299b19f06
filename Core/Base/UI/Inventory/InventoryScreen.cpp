// The inventory screen: per-frame state, the closing reset, the context menu, notifications.
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Inventory/ContainerInfo.h"
#include "Core/Base/UI/Inventory/ContainerItem.h"
#include "Core/Base/UI/Inventory/InventoryContex.h"
#include "Core/Base/UI/Inventory/InventoryItemData.h"
#include "Core/Base/UI/Inventory/InventorySlot.h"
#include "Core/Base/UI/Inventory/ItemsContainer.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Helpers/Fader.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <array>

namespace Vorlun::Systems {

namespace {

// The strip's message text: the first text under the strip, its own object left out.
engine::Text* NotificationText(const engine::Image& strip) {
    for (engine::Text* text : strip.gameObject().GetComponentsInChildren<engine::Text>(true))
        if (&text->gameObject() != &strip.gameObject()) return text;
    // Callers test for null, so a strip with no separate text object still shows and fades, just
    // without a message.
    return nullptr;
}

// Drops the UI focus, so a button of a closed menu or panel doesn't stay the selected object.
// Without an event system there is nothing to clear.
void ClearSelectedObject() {
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

// Fills one numbered tag of a localized text: with index "0" and value "3", the {0} in the text
// becomes 3. A text with two tags needs two calls, each fed the result of the one before.
std::string FormatArg(const std::string& text, const char* index, const std::string& value) {
    return Kestrane::Utility::Utilities::RegexReplaceTag(text, '{', '}', index, value);
}

}  // namespace

// Refreshes the state flags first, because the steps after them read those flags: the closing
// reset depends on preventUse, and so does UpdateShortcuts. The notification fade comes last and
// runs whether or not the panel is shown.
void Inventory::OnFrame() {
    // Without a switcher the last known ID stays. InventorySlot::ShowContext compares it with the
    // item's own switcher ID to decide whether Use is offered.
    if (Player::ItemSwitcher* switcher = itemSwitcher.Get()) selectedSwitcherID = switcher->currentItem;
    if (Vorlun_GameManager* manager = gameManager.Get()) {
        // With the panel shown and no pause, use is prevented and navigation is on. With the panel
        // closed and no pause it is the reverse. A pause blocks both. Without a manager both flags
        // keep their previous values.
        preventUse = manager->isInventoryShown || manager->isPaused;
        isNavDisabled = !manager->isInventoryShown || manager->isPaused;
    }
    // inventoryOpened acts as a latch for the reset, not as the panel's state: it is cleared while
    // the panel is shown or the game is paused, and set once ClosingReset has run. Without it the
    // reset would run on every frame of play.
    if (preventUse) {
        inventoryOpened = false;
    } else if (!inventoryOpened) {
        ClosingReset();
        inventoryOpened = true;
    }
    UpdateScreen();
    // Must follow the closing reset, which clears isShortcutBind and the selected slot, so a
    // binding left pending when the panel closed can't take a key press during play.
    UpdateShortcuts();

    engine::Image* strip = content.InventoryNotification.Get();
    Kestrane::Helpers::Fader* notifyFader = fader.Get();
    // The strip follows the fader only while a notification is active and not yet faded out. In
    // every other case it is hidden and the flag dropped, so with no fader a notification is
    // hidden again by the next pass through here.
    if (notifyFader && !notifyFader->IsFadedOut() && fadeNotification) {
        // One alpha drives both the strip and its text, so they fade together.
        const float alpha = notifyFader->FadingValue();
        if (strip) {
            strip->SetAlpha(alpha);
            if (engine::Text* text = NotificationText(*strip)) text->SetAlpha(alpha);
        }
    } else {
        if (strip) strip->gameObject().SetActive(false);
        fadeNotification = false;
    }
}

// The container panel's held row and its header, while a container is open.
void Inventory::UpdateScreen() {
    ItemsContainer* container = currentContainer.Get();
    // Past this line either container is set or isContainerFixed is true. The header code below
    // relies on that when it dereferences container.
    if (!container && !isContainerFixed) return;
    if (container) {
        // An open ItemsContainer reports its own selected row. A fixed container has no such
        // object, so its cached rows are searched instead and the first selected one wins.
        selectedCoItem = container->GetSelectedItem();
    } else {
        // Cleared before the search, so that no row from an earlier frame stays held when none is
        // selected now.
        selectedCoItem = engine::Ref<UI::ContainerItem>();
        for (const engine::Ref<UI::ContainerItem>& row : ContainterItemsCache)
            if (UI::ContainerItem* item = row.Get(); item && item->IsSelected()) {
                selectedCoItem = item;
                break;
            }
    }
    engine::Text* capacity = content.ContainerCapacityText.Get();
    if (!capacity) return;
    std::string header;
    // A fixed container shows only how many records it holds, because this header has no capacity
    // to report. Three records put 3 in the {0} tag.
    if (isContainerFixed) {
        header = FormatArg(TextsSource::GetText(ts_bagItemCount.first, ts_bagItemCount.second), "0",
                           std::to_string(FixedContainerData.size()));
    } else {
        // container can't be null here: the guard at the top returned if both it and the fixed
        // flag were missing. With 3 items and a space of 10, {0} becomes 3 and {1} becomes 10.
        header = TextsSource::GetText(ts_bagCapacity.first, ts_bagCapacity.second);
        header = FormatArg(header, "0", std::to_string(container->ContainerCount()));
        header = FormatArg(header, "1", std::to_string(container->GetContainerInfo().ContainerSpace));
    }
    // This runs every frame, so the text is set only when it differs from what is already shown.
    if (capacity->text() != header) capacity->SetText(header);
}

// Runs once on the first frame the panel is closed and the game unpaused: the next opening starts
// with nothing selected, no menu, no container and no notification.
void Inventory::ClosingReset() {
    ClearSelectedObject();
    // Every panel and widget is tested before use, so a scene that leaves some of them unassigned
    // still gets the rest of the reset.
    if (engine::GameObject* info = panels.ItemInfoPanel.Get()) info->SetActive(false);
    HideContexMenu();
    ResetSlotProperties(false);
    StopAllRoutines();  // drops a pending combine wait

    if (engine::GameObject* rows = panels.ContainterContent.Get())
        for (UI::ContainerItem* row : rows->GetComponentsInChildren<UI::ContainerItem>(true))
            engine::Runtime::Get().Destroy(&row->gameObject());
    // The container is told it is closed before the reference is dropped, since afterwards it
    // can't be reached from here.
    if (ItemsContainer* container = currentContainer.Get()) container->isOpened = false;
    currentContainer = engine::Ref<ItemsContainer>();
    if (engine::GameObject* panel = panels.ContainterPanel.Get()) panel->SetActive(false);
    if (ObjectiveManager* shown = objectives.Get()) shown->ShowObjectives(true);

    for (const engine::Ref<UI::ContainerItem>& row : ContainterItemsCache)
        if (UI::ContainerItem* item = row.Get()) item->Deselect();
    ContainterItemsCache.clear();

    if (engine::Image* strip = content.InventoryNotification.Get()) strip->gameObject().SetActive(false);

    // The flag lives on the item widget and outlasts the reference, so it is cleared first.
    // Otherwise a later PutItem would still treat the widget as being moved.
    if (UI::InventoryItemData* moving = itemToMove.Get()) moving->isMoving = false;
    itemToMove = engine::Ref<UI::InventoryItemData>();

    selectedContex = 0;
    // -1 means no slot is selected. ResetInventory tests for a negative value, and the binding
    // mode in UpdateShortcuts needs a selected slot.
    selectedSlotID = -1;
    isStoring = false;
    isNavContainer = false;
    isShortcutBind = false;
    isContexVisible = false;
    fadeNotification = false;
    isContainerFixed = false;
    // Ends a notification started by ShowNotificationFixed, whose fade-out waits for this signal.
    if (Kestrane::Helpers::Fader* notifyFader = fader.Get()) notifyFader->FadeOutSignal();
    // While this reference is set, ResetInventory returns at once, so leaving it would block
    // resets after the next opening.
    IItemSelectComponent = engine::Ref<engine::Component>();
}

// The ctx_ flags say what the caller permits in its current mode, and the item then narrows that
// down. A button appears only if both agree, and Use and Combine also need the matching value in
// the stack's own data. The call doesn't set isContexVisible to true; InventorySlot::ShowContext
// does that afterwards.
void Inventory::ShowContexMenu(bool show, std::shared_ptr<Item> item, int slot, bool ctx_use, bool ctx_combine,
                               bool ctx_examine, bool ctx_drop, bool ctx_shortcut, bool ctx_store, bool ctx_remove) {
    // The order must match the shown array further down, because the two are paired by index.
    const std::array<engine::Ref<UI::InventoryContex>*, 7> buttons{
        &context.contexUse,      &context.contexCombine, &context.contexExamine,  &context.contexDrop,
        &context.contexShortcut, &context.contexStore,   &context.contexRemovable};
    engine::GameObject* panel = panels.ContexPanel.Get();

    // Leaves no trace of the menu: panel and buttons hidden, the list of active buttons emptied
    // and the index back at 0. It serves both a request to hide and a menu that would have no
    // buttons.
    auto close = [&] {
        if (panel) panel->SetActive(false);
        for (engine::Ref<UI::InventoryContex>* button : buttons)
            if (UI::InventoryContex* b = button->Get()) b->gameObject().SetActive(false);
        InventoryContexts.clear();
        selectedContex = 0;
        isContexVisible = false;
    };
    // A missing item or a negative slot counts as a request to close, so callers can pass an empty
    // slot's values without a test of their own.
    if (!show || !item || slot < 0) {
        close();
        return;
    }

    // The last column opens to the left, so the menu stays on the grid's side of the screen.
    UI::InventorySlot* slotWidget = SlotWidget(slot);
    auto* slotRect = slotWidget ? slotWidget->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* panelRect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (slotRect && panelRect) {
        const std::array<engine::Vector3, 4> corners = slotRect->WorldCorners();
        // Slots count from 0, so the test adds one. With four slots in a row, slot 3 gives 4 % 4
        // == 0 and is in the last column, while slot 4 gives 1 and starts the next row. The first
        // condition also prevents a division by zero.
        const bool lastColumn =
            settings.SlotsInRow > 0 && (slot + 1) % settings.SlotsInRow == 0 && slot + 1 <= settings.MaxSlots;
        // The pivot decides which way the panel grows from the point it is placed at: an x of 1
        // extends it to the left, 0 to the right. The corner chosen below has to change together
        // with it.
        panelRect->SetPivot(lastColumn ? engine::Vector2{1, 1} : engine::Vector2{0, 1});
        panel->transform().SetPosition(lastColumn ? corners[1] : corners[2]);
    }

    // Both start false, so a slot without stack data offers neither Use nor Combine, whatever the
    // item's toggles say.
    bool canUse = false;
    bool canCombine = false;
    if (const Stack* stack = ItemDataOfSlot(slot); stack && stack->data) {
        stack->data->TryToGet(ITEM_USE, canUse);
        stack->data->TryToGet(ITEM_COMBINE, canCombine);
    }
    // Replaces the toggles of an item that has none. All its values are false, so of the seven
    // buttons only Store could still appear.
    static const Item::Mapper::Toggles noToggles;
    const Item::Mapper::Toggles& toggles = item->Toggles ? *item->Toggles : noToggles;
    // Without an open ItemsContainer nothing objects to storing here, and ctx_store alone decides.
    bool storeable = true;
    if (ItemsContainer* container = currentContainer.Get()) storeable = container->GetContainerInfo().IsStoreable;
    const std::array<bool, 7> shown{ctx_use && toggles.isUsable && canUse,
                                    ctx_combine && toggles.isCombinable && canCombine,
                                    ctx_examine && toggles.canExamine,
                                    ctx_drop && toggles.isDroppable,
                                    ctx_shortcut && toggles.canBindShortcut,
                                    ctx_store && storeable,
                                    ctx_remove && toggles.isRemovable};
    // Counts only buttons whose widget exists, so an allowed action with no button doesn't open an
    // empty menu.
    bool any = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (UI::InventoryContex* b = buttons[i]->Get()) {
            b->gameObject().SetActive(shown[i]);
            any = any || shown[i];
        }
    }

    // Rebuilt from the panel's children after the buttons were switched, so the list holds just
    // the visible ones, in the order they have in the panel and not that of the array above.
    InventoryContexts.clear();
    if (panel)
        for (engine::GameObject* child : panel->children())
            if (child->activeSelf())
                if (auto* button = child->GetComponent<UI::InventoryContex>()) InventoryContexts.emplace_back(button);

    if (any && panel) {
        panel->SetActive(true);
    } else {
        close();
    }
}

void Inventory::ResetInventory() {
    // An item selection or a shortcut binding in progress must survive a reset request.
    // ShortcutBind therefore clears isShortcutBind before it calls this.
    if (IItemSelectComponent.Get() || isShortcutBind) return;
    ClearSelectedObject();
    ResetSlotProperties(false);
    SetSlotsState(true);
    // With no slot selected the reset ends here, and the texts, the menu and any item being moved
    // are left as they are.
    if (selectedSlotID < 0) return;
    if (UI::InventoryItemData* moving = itemToMove.Get()) moving->isMoving = false;
    itemToMove = engine::Ref<UI::InventoryItemData>();
    if (UI::InventorySlot* slot = SlotWidget(selectedSlotID)) slot->isSelected = false;
    HideContexMenu();
    if (engine::Text* label = content.ItemLabel.Get()) label->SetText("");
    if (engine::Text* description = content.ItemDescription.Get()) description->SetText("");
    selectedSlotID = -1;
    isContexVisible = false;
}

// Returns every slot widget to its idle state: selectable, draggable and out of any menu, move or
// combine mode. With exceptSelected true the selection marks are kept. Slots without a widget are
// skipped.
void Inventory::ResetSlotProperties(bool exceptSelected) {
    for (const Slot& record : Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        slot->isSelectable = true;
        slot->isDraggable = true;
        slot->contexVisible = false;
        slot->itemIsMoving = false;
        slot->isCombineCandidate = false;
        slot->isItemSelect = false;
        if (!exceptSelected) slot->isSelected = false;
    }
}

// With state true every slot becomes selectable and the except list is ignored. With state false
// all but the listed objects are disabled. ShowContext uses this to leave just the slot whose menu
// is open.
void Inventory::SetSlotsState(bool state, const std::vector<engine::GameObject*>& except) {
    // Disabling needs at least one exception, so a call can't lock the whole grid by passing an
    // empty list.
    if (!state && except.empty()) return;
    for (const Slot& record : Slots) {
        UI::InventorySlot* slot = record.widget.Get();
        if (!slot) continue;
        if (state) {
            slot->isSelectable = true;
        } else if (std::find(except.begin(), except.end(), &slot->gameObject()) == except.end()) {
            slot->isSelectable = false;
        }
    }
}

// Only the image tint belongs to the given slot. The texts, the menu and the slot flags are reset
// for the whole grid, even if that slot has no widget.
void Inventory::Deselect(int slotID) {
    if (UI::InventorySlot* slot = SlotWidget(slotID))
        if (auto* image = slot->gameObject().GetComponent<engine::Image>()) image->color = engine::Color::White();
    if (engine::Text* label = content.ItemLabel.Get()) label->SetText("");
    if (engine::Text* description = content.ItemDescription.Get()) description->SetText("");
    HideContexMenu();
    ResetSlotProperties(false);
    selectedSlotID = -1;
}

namespace {

// Both notification forms: the text on the strip, the strip shown, a fade from its current alpha.
void StartNotification(Inventory& inventory, const std::string& message, bool untilSignal) {
    Kestrane::Helpers::Fader::FadeSettings fade;
    if (engine::Image* strip = inventory.content.InventoryNotification.Get()) {
        if (engine::Text* text = NotificationText(*strip)) text->SetText(message);
        strip->gameObject().SetActive(true);
        // Starting from the present alpha lets a message that replaces a visible one continue from
        // there instead of jumping back.
        fade.startValue = strip->color.a;
    }
    // Set before the fader is tested: OnFrame shows the fade only while this flag is true.
    inventory.fadeNotification = true;
    Kestrane::Helpers::Fader* fader = inventory.fader.Get();
    if (!fader) return;
    fade.endValue = 0.8f;
    fade.fadeInSpeed = 1.2f;
    fade.fadeOutSpeed = 3;
    fade.destroyFader = false;
    // A notification ends in one of two ways: after a wait of 4, or when someone calls
    // FadeOutSignal. The second keeps a prompt up for as long as the player needs to answer it.
    if (untilSignal) {
        fade.fadeOutAfterSignal = true;
    } else {
        fade.fadeOutWait = 4;
    }
    fader->Fade(fade);
}

}  // namespace

void Inventory::ShowNotification(const std::string& text) { StartNotification(*this, text, false); }
// Stays until FadeOutSignal, which ShortcutBind sends once a key is bound and ClosingReset sends
// when the panel closes.
void Inventory::ShowNotificationFixed(const std::string& text) { StartNotification(*this, text, true); }

}  // namespace Vorlun::Systems
