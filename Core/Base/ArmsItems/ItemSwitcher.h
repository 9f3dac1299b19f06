#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace Vorlun::Systems {
class Inventory;
class ScriptManager;
class SwitcherBehaviour;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

// Decides which held item is in the player's hands: draws one, puts the held one away before
// drawing another, hides it at once on death or drop, lowers it at a wall or while the hands are
// needed elsewhere, and lets the scroll input put it away or bring back the last weapon.
class ItemSwitcher : public engine::Component {
public:
    // How long a put-away may take before the item is hidden at once (scaled seconds); a hide that
    // never ends would otherwise hold the hands for good.
    static constexpr double HideWaitLimit = 5.0;
    static constexpr double AntiSpamSeconds = 1.0;

    engine::Ref<Systems::Inventory> inventory;
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<engine::Camera> mainCamera;

    std::vector<engine::Ref<engine::GameObject>> ItemList;
    int currentItem = -1;  // index of the item in the hands; -1 = empty hands

    uint32_t HitMask = 0;
    bool detectWall = false;
    bool showGizmos = false;
    float wallHitRange = 0;
    engine::Ref<engine::GameObject> WallHitTransform;  // the pivot carrying every held item
    float WallHitSpeed = 5;
    engine::Vector3 WallHitHideWeapon{0, 0, 0};
    engine::Vector3 WallHitShowWeapon{0, 0, 0};

    bool startWithCurrentItem = false;
    bool startWithoutAnimation = false;
    int startingItemID = -1;

    int weaponItem = -1;  // the held-item index scrolling up brings back; -1 = none
    int newItem = 0;
    bool hideWeapon = false;
    bool handsFreed = false;
    bool antiSpam = false;
    bool spam = false;

    void SelectSwitcherItem(int switchID);
    void DeselectItems();
    void DisableItems();
    void ActivateItem(int switchID);
    void FreeHands(bool free);
    int GetIDByObject(const engine::GameObject* switcherObject) const;
    engine::GameObject* GetCurrentItem() const;
    bool IsBusy() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnFixedStep() override;

    static void Reflect(engine::TypeBuilder<ItemSwitcher>& type);

private:
    engine::GameObject* ItemAt(int index) const;
    Systems::SwitcherBehaviour* BehaviourAt(int index) const;
    bool ModelShown(int index) const;
    bool AnyModelShown() const;
    void SelectItem();
    void CancelWait();
    void FindReferences();
    void MouseWHSelectWeapon();
    void WallDetect();
    void MovePivot();
    void Scroll();

    engine::Routine SwitchItem();
    engine::Routine DeselectWait();
    engine::Routine AntiSpam();
    engine::Routine StartUp();

    engine::RoutineHandle waitRoutine_;
};

}  // namespace Vorlun::Player
