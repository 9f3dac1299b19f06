/*
 * Changes what the player holds by asking items to hide and waiting until their models are
 * inactive. A selection puts its target in newItem, and SelectItem copies that to currentItem once
 * the item is drawn, so currentItem still names the old item while it hides. The wait runs as a
 * routine kept in waitRoutine_, and a newer request replaces it. Every frame the code also casts
 * for a wall, slides the pivot that carries the items and reads the scroll input.
 */
#include "Core/Base/ArmsItems/ItemSwitcher.h"

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Base/ArmsItems/Weapon/WeaponController.h"
#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Rendering/Camera.h"

#include <string>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "Item Switcher";
}

// ---- References and look-ups

void ItemSwitcher::OnCreate() { FindReferences(); }

// Fills only the references that are still empty, so it can run every frame and pick up managers
// that appear later. The camera comes last because it is read from scriptManager.
void ItemSwitcher::FindReferences() {
    if (!inventory && Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    if (!gameManager && Systems::Vorlun_GameManager::HasReference()) gameManager = Systems::Vorlun_GameManager::Instance();
    if (!scriptManager && Systems::ScriptManager::HasReference()) scriptManager = Systems::ScriptManager::Instance();
    if (!mainCamera)
        if (Systems::ScriptManager* rig = scriptManager.Get()) mainCamera = rig->MainCamera;
}

engine::GameObject* ItemSwitcher::ItemAt(int index) const {
    // An index of -1 gives null here, so callers can pass currentItem without checking for empty
    // hands first.
    if (index < 0 || index >= static_cast<int>(ItemList.size())) return nullptr;
    return ItemList[static_cast<size_t>(index)].Get();
}

Systems::SwitcherBehaviour* ItemSwitcher::BehaviourAt(int index) const {
    engine::GameObject* item = ItemAt(index);
    return item ? item->GetComponent<Systems::SwitcherBehaviour>() : nullptr;
}

// The item counts as put away once its model (first child) is inactive.
bool ItemSwitcher::ModelShown(int index) const {
    engine::GameObject* item = ItemAt(index);
    return item && item->childCount() > 0 && item->GetChild(0)->activeSelf();
}

bool ItemSwitcher::AnyModelShown() const {
    for (int i = 0; i < static_cast<int>(ItemList.size()); ++i)
        if (ModelShown(i)) return true;
    return false;
}

int ItemSwitcher::GetIDByObject(const engine::GameObject* switcherObject) const {
    // An empty list entry also yields null, so without this check a null argument would match that
    // entry instead of giving -1.
    if (!switcherObject) return -1;
    for (size_t i = 0; i < ItemList.size(); ++i)
        if (ItemList[i].Get() == switcherObject) return static_cast<int>(i);
    return -1;
}

engine::GameObject* ItemSwitcher::GetCurrentItem() const { return ItemAt(currentItem); }

bool ItemSwitcher::IsBusy() const {
    // Examining and dragging are handled elsewhere on the rig, so the search starts from the
    // topmost ancestor rather than from this object.
    const engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    if (auto* examine = root->GetComponentInChildren<ExamineManager>(true); examine && examine->isExamining) return true;
    if (auto* drag = root->GetComponentInChildren<DragRigidbody>(true); drag && drag->isObjectHeld) return true;
    return false;
}

// ---- Selection

void ItemSwitcher::SelectSwitcherItem(int switchID) {
    if (IsBusy()) return;
    // Choosing the held item again puts it away. This also holds while it is still hiding, because
    // currentItem changes only after the wait.
    if (switchID == currentItem) {
        DeselectItems();
        return;
    }
    // A bad index would otherwise put the held item away and then draw nothing.
    if (!ItemAt(switchID)) {
        engine::LogError(Tag, "No held item at index " + std::to_string(switchID) + " (" +
                                  std::to_string(ItemList.size()) + " items); the hands stay as they are.");
        return;
    }
    // With item 2 held and 0 requested, newItem becomes 0 and SwitchItem asks 2 to hide; when its
    // model is inactive, SelectItem draws 0 and currentItem goes from 2 to 0.
    newItem = switchID;
    if (!AnyModelShown()) {
        SelectItem();
    } else {
        // A wait left running from an earlier request would also reach its end and act on newItem
        // or currentItem a second time.
        CancelWait();
        waitRoutine_ = StartRoutine(SwitchItem());
    }
}

void ItemSwitcher::SelectItem() {
    if (Systems::SwitcherBehaviour* item = BehaviourAt(newItem)) {
        item->OnSwitcherSelect();
        currentItem = newItem;
    } else {
        engine::LogError(Tag, "Object does not contains SwitcherBehaviour subcalss!");
    }
}

void ItemSwitcher::CancelWait() {
    if (waitRoutine_) StopRoutine(waitRoutine_);
    waitRoutine_ = {};
}

engine::Routine ItemSwitcher::SwitchItem() {
    if (currentItem < 0 || newItem < 0) co_return;
    // Kept apart from currentItem, which DisableItems can set to -1 while this routine sleeps.
    const int hiding = currentItem;
    const double begin = engine::Time::time();
    if (Systems::SwitcherBehaviour* item = BehaviourAt(hiding)) item->OnSwitcherDeselect();
    while (ModelShown(hiding)) {
        co_await engine::NextFrame{};
        // The model may have gone inactive during the frame just waited, and then the item must
        // not be asked to hide again.
        if (!ModelShown(hiding)) break;
        Systems::SwitcherBehaviour* item = BehaviourAt(hiding);
        // The limit counts from the first request, not from the last refusal, so repeated asking
        // does not extend it.
        if (engine::Time::time() - begin >= HideWaitLimit) {
            engine::LogError(Tag, "Held item " + std::to_string(hiding) + " did not hide within " +
                                      std::to_string(static_cast<int>(HideWaitLimit)) + " s; hiding it at once.");
            if (item) item->OnSwitcherDeactivate();
            break;
        }
        // An item may refuse a put-away while it reloads or plays a clip; ask until it hides.
        if (item) item->OnSwitcherDeselect();
    }
    // Cleared before the draw so that a later CancelWait does not act on the handle of a routine
    // that is ending.
    waitRoutine_ = {};
    SelectItem();
}

void ItemSwitcher::DeselectItems() {
    if (currentItem == -1) return;
    if (IsBusy()) return;
    if (Systems::SwitcherBehaviour* item = BehaviourAt(currentItem)) item->OnSwitcherDeselect();
    // Drops a pending SwitchItem, so putting the item away wins over a draw that was still waiting
    // for its turn.
    CancelWait();
    waitRoutine_ = StartRoutine(DeselectWait());
}

engine::Routine ItemSwitcher::DeselectWait() {
    const double begin = engine::Time::time();
    while (AnyModelShown()) {
        co_await engine::NextFrame{};
        if (!AnyModelShown()) break;
        if (engine::Time::time() - begin >= HideWaitLimit) {
            engine::LogError(Tag, "Held items did not hide within " + std::to_string(static_cast<int>(HideWaitLimit)) +
                                      " s; hiding them at once.");
            // At the limit every model still shown is hidden, not just the current one, since the
            // loop above waits for all of them.
            for (int i = 0; i < static_cast<int>(ItemList.size()); ++i)
                if (ModelShown(i))
                    if (Systems::SwitcherBehaviour* item = BehaviourAt(i)) item->OnSwitcherDeactivate();
            break;
        }
        if (ModelShown(currentItem))
            if (Systems::SwitcherBehaviour* item = BehaviourAt(currentItem)) item->OnSwitcherDeselect();
    }
    waitRoutine_ = {};
    // Reset only after the models are gone; until then another selection still finds the hiding
    // item here and waits for it in SwitchItem.
    currentItem = -1;
}

// Unlike DeselectItems, this skips the busy check and does not wait for a hide clip: the hands
// count as empty as soon as the call returns.
void ItemSwitcher::DisableItems() {
    if (currentItem == -1) return;
    if (Systems::SwitcherBehaviour* item = BehaviourAt(currentItem)) item->OnSwitcherDeactivate();
    currentItem = -1;
}

void ItemSwitcher::ActivateItem(int switchID) {
    Systems::SwitcherBehaviour* item = BehaviourAt(switchID);
    if (!item) {
        engine::LogError(Tag, "No held item with a SwitcherBehaviour at index " + std::to_string(switchID) +
                                  "; nothing is shown.");
        return;
    }
    // Shows the item at once, without the busy check and without asking another item to hide
    // first.
    item->OnSwitcherActivate();
    currentItem = switchID;
    newItem = switchID;
}

void ItemSwitcher::FreeHands(bool free) {
    if (currentItem == -1) return;
    // The item is told only when the value changes, so repeated calls with the same value do
    // nothing.
    if (free == handsFreed) return;
    if (Systems::SwitcherBehaviour* item = BehaviourAt(currentItem)) item->OnSwitcherWallHit(free);
    hideWeapon = free;
    // While this is set, WallDetect returns early; otherwise its next ray into open space would
    // raise the item again.
    handsFreed = free;
}

void ItemSwitcher::MouseWHSelectWeapon() {
    if (currentItem == weaponItem) return;
    engine::GameObject* weapon = ItemAt(weaponItem);
    Systems::Inventory* inv = inventory.Get();
    // The weapon must still be in the inventory and carry a WeaponController, or scrolling up
    // leaves the hands as they are.
    if (weapon && weapon->GetComponent<WeaponController>() && inv && inv->CheckSwitcherItemInventory(weaponItem))
        SelectSwitcherItem(weaponItem);
}

// ---- Start-up

void ItemSwitcher::OnStart() {
    if (startWithCurrentItem) StartRoutine(StartUp());
}

engine::Routine ItemSwitcher::StartUp() {
    while (!Kestrane::Input::InputHandler::InputIsInitialized()) co_await engine::NextFrame{};
    // Managers missing at creation may exist by now, and the starting item below needs the
    // inventory.
    FindReferences();
    if (startingItemID >= 0) {
        if (Systems::Inventory* inv = inventory.Get())
            inv->AddItem(startingItemID, 1, nullptr, true);
        else
            engine::LogError(Tag, "No inventory in the scene; the starting item is not added.");
    }
    if (startWithoutAnimation) {
        ActivateItem(currentItem);
    } else {
        // The editor-set index is meant to be drawn, not toggled away.
        const int start = currentItem;
        // If the start index is itself -1, SelectSwitcherItem takes it as a repeat of the current
        // one and DeselectItems returns at once, leaving the hands empty.
        currentItem = -1;
        SelectSwitcherItem(start);
    }
}

// ---- Per frame

void ItemSwitcher::OnFrame() {
    FindReferences();
    // The wall check sets hideWeapon before the pivot reads it, so the pivot reacts in the same
    // frame. Both run even while ScriptGlobalState is false; only scrolling and the grab block
    // stop then.
    WallDetect();
    MovePivot();
    Systems::ScriptManager* rig = scriptManager.Get();
    if (!rig || !rig->ScriptGlobalState) return;
    Scroll();
    if (currentItem != -1) {
        Systems::Vorlun_GameManager* manager = gameManager.Get();
        // Sent every frame with the present state, so the false that follows a release lifts the
        // block again.
        if (Systems::SwitcherBehaviour* item = BehaviourAt(currentItem))
            item->OnSwitcherDisable(manager && manager->isGrabbed);
    }
}

void ItemSwitcher::WallDetect() {
    if (!WallHitTransform || !detectWall || handsFreed || currentItem == -1) return;
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    const bool hit = engine::Physics::Raycast(view.position(), view.forward(), wallHitRange, HitMask).has_value();
    if (Systems::SwitcherBehaviour* item = BehaviourAt(currentItem)) item->OnSwitcherWallHit(hit);
    hideWeapon = hit;
}

void ItemSwitcher::MovePivot() {
    engine::GameObject* pivot = WallHitTransform.Get();
    if (!pivot) return;
    engine::Transform& t = pivot->transform();
    const engine::Vector3 target = hideWeapon ? WallHitHideWeapon : WallHitShowWeapon;
    // The step is scaled by frame time: at the default speed of 5, a frame of 0.02 s moves the
    // pivot at most 0.1 units.
    t.SetLocalPosition(engine::MoveTowards(t.localPosition(), target, WallHitSpeed * engine::Time::deltaTime()));
}

void ItemSwitcher::Scroll() {
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    if (manager && manager->isGrabbed) {
        // Set on every frame of a grab. After the release the first frame starts AntiSpam, so
        // scrolling stays ignored for one more scaled second.
        antiSpam = true;
    } else if (!antiSpam) {
        if (!Kestrane::Input::InputHandler::HasReference()) return;  // a scene without input has no scroll
        const float scroll = Kestrane::Input::InputHandler::ReadInput<engine::Vector2>("Scroll", "PlayerExtra").y;
        if (scroll < 0 && currentItem != -1)
            DeselectItems();
        else if (scroll > 0 && weaponItem != -1)
            MouseWHSelectWeapon();
    } else if (!spam) {
        StartRoutine(AntiSpam());
    }
}

engine::Routine ItemSwitcher::AntiSpam() {
    antiSpam = true;
    // Marks the cooldown as running; without it Scroll would start another routine on each frame
    // of the wait.
    spam = true;
    co_await engine::WaitForSeconds(AntiSpamSeconds);
    antiSpam = false;
    spam = false;
}

// ---- Per physics step

void ItemSwitcher::OnFixedStep() {
    if (weaponItem == -1) return;
    Systems::Inventory* inv = inventory.Get();
    // Forgets a weapon that has left the inventory, so scrolling up has nothing to bring back.
    if (!inv || !inv->CheckSwitcherItemInventory(weaponItem)) weaponItem = -1;
}

void ItemSwitcher::Reflect(engine::TypeBuilder<ItemSwitcher>& type) {
    type.Field("ItemList", &ItemSwitcher::ItemList);
    type.Field("currentItem", &ItemSwitcher::currentItem);
    type.Field("HitMask", &ItemSwitcher::HitMask);
    type.Field("detectWall", &ItemSwitcher::detectWall);
    type.Field("showGizmos", &ItemSwitcher::showGizmos);
    type.Field("wallHitRange", &ItemSwitcher::wallHitRange);
    type.Field("WallHitTransform", &ItemSwitcher::WallHitTransform);
    type.Field("WallHitSpeed", &ItemSwitcher::WallHitSpeed);
    type.Field("WallHitHideWeapon", &ItemSwitcher::WallHitHideWeapon);
    type.Field("WallHitShowWeapon", &ItemSwitcher::WallHitShowWeapon);
    type.Field("startWithCurrentItem", &ItemSwitcher::startWithCurrentItem);
    type.Field("startWithoutAnimation", &ItemSwitcher::startWithoutAnimation);
    type.Field("startingItemID", &ItemSwitcher::startingItemID);
    type.Method("DisableItems", &ItemSwitcher::DisableItems);
}

}  // namespace Vorlun::Player
