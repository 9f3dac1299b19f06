#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Physics.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
}

namespace Vorlun::Player {

// The crosshair interaction: a ray from the centre of the main camera finds the object in sight,
// and a press of "Use" sends it "UseObject". `inUse` stops it while the player is locked.
class InteractManager : public engine::Component {
public:
    float RaycastRange = 3;                                           // metres
    uint32_t cullLayers = engine::Physics::DefaultRaycastLayers;      // what the ray can hit
    uint32_t interactLayers = engine::Physics::DefaultRaycastLayers;  // what counts as interactable
    bool inUse = false;
    // Written every frame by the drag component: whether a prop is held, and which.
    bool isHeld = false;
    engine::Ref<engine::GameObject> currentDragRigidbody;
    // The HUD crosshair image; examine mode and dragging hide it while they hold the view.
    engine::Ref<engine::Image> CrosshairUI;

    engine::Ref<engine::GameObject> RaycastObject;  // the object under the crosshair, or none
    bool UsePressed = false;
    bool isPressed = false;  // one press acts once

    // Acts on the object as a press of "Use" does.
    void Interact(engine::GameObject* target);
    // Hides the prompt rows, then sends "UseObject" to every component of the target.
    void InteractEvent(engine::GameObject* target);
    bool GetInteractBool() const { return RaycastObject.IsValid(); }
    void CrosshairVisible(bool state);

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<InteractManager>& type);
};

}  // namespace Vorlun::Player
