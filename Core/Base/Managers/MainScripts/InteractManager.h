#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Physics.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Camera;
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace Root::Common {
class OutlineController;
}

namespace Vorlun::Systems {
class DraggableObject;
class DynamicObject;
class Inventory;
class InteractiveItem;
class UIObjectInfo;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class ItemSwitcher;

// The crosshair interaction: a ray from the centre of the main camera finds the object in sight,
// highlights it, writes its title and prompt rows, and a press of "Use" picks it up or sends it
// "UseObject". `inUse` stops the acting while the player is locked.
class InteractManager : public Singleton<InteractManager> {
public:
    // ---- Ray
    float RaycastRange = 3;                                           // metres
    uint32_t cullLayers = engine::Physics::DefaultRaycastLayers;      // what the ray can hit
    uint32_t interactLayers = engine::Physics::DefaultRaycastLayers;  // what counts as interactable

    // ---- Crosshair
    std::shared_ptr<engine::Sprite> defaultCrosshair;
    int crosshairSize = 5;
    std::shared_ptr<engine::Sprite> interactCrosshair;
    int interactSize = 10;
    // The values at creation, so a per-object reticle can be undone.
    std::shared_ptr<engine::Sprite> default_interactCrosshair;
    int default_interactSize = 10;
    int default_crosshairSize = 5;
    // The HUD crosshair image; examine mode and dragging hide it while they hold the view.
    engine::Ref<engine::Image> CrosshairUI;

    // ---- Words, through the text table
    std::string TakeText = "Take";
    std::string UseText = "Use";
    std::string GrabText = "Grab";
    std::string UnlockText = "Unlock";
    std::string DragText = "Drag";
    std::string ExamineText = "Examine";
    std::string RemoveText = "Remove";
    std::string PickupHint = "You took the";
    std::string PickupMessage = "Picked up";
    std::string BackpacksMax = "You can't carry more backpacks!";
    std::string CantTake = "You can't take more";
    std::string NoInventorySpace = "No inventory space!";

    // ---- Per-frame results
    engine::Ref<engine::GameObject> RaycastObject;  // the object under the crosshair, or none
    engine::Ref<engine::GameObject> LastRaycastObject;
    engine::Ref<Systems::InteractiveItem> interactItem;
    engine::Ref<Systems::DynamicObject> dynamicObj;
    engine::Ref<Systems::UIObjectInfo> objectInfo;
    engine::Ref<Systems::DraggableObject> dragRigidbody;
    engine::Ref<Root::Common::OutlineController> outlineController;
    std::string bp_Use;
    std::string bp_Pickup;
    bool UsePressed = false;
    bool isPressed = false;  // one press acts once
    bool isCorrectLayer = false;

    // Written only by the game manager's player-control lock.
    bool inUse = false;
    // Written every frame by the drag component: whether a prop is held, and which.
    bool isHeld = false;
    engine::Ref<engine::GameObject> currentDragRigidbody;

    // Acts on the object as a press of "Use" does: the pick-up, then "UseObject".
    void Interact(engine::GameObject* target);
    // Hides the prompt rows, then sends "UseObject" to every component of the target.
    void InteractEvent(engine::GameObject* target);
    bool GetInteractBool() const { return RaycastObject.IsValid(); }
    void CrosshairVisible(bool state);
    void ResetCrosshair();
    void CrosshairChange(bool useTexture);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<InteractManager>& type);

private:
    void LoadWords();
    // The scene references, taken again while one is missing (the rig may come before the HUD).
    void Resolve();
    void OnHit(engine::GameObject& hit);
    void OnNoHit();
    void PromptRows(engine::GameObject& target);
    void Row(int row, const std::string& word, bool glyphUse);
    void OutlineOff(engine::GameObject* object);
    // False when the item must stay untouched in the world; `shortcut` gets the bound shortcut.
    bool PickUp(Systems::InteractiveItem& item, std::string& shortcut);
    void ItemMessage(Systems::InteractiveItem& item, const std::string& shortcut);
    void Quick(const std::string& message, const std::string& id = {}, bool isWarning = false);

    engine::Ref<Systems::Vorlun_GameManager> gameManager_;
    engine::Ref<engine::Camera> playerCam_;
    engine::Ref<ItemSwitcher> itemSwitcher_;
};

}  // namespace Vorlun::Player
