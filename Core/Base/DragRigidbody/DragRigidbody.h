#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/Physics.h"

#include <cstdint>

namespace engine {
class Camera;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Vorlun::Systems {
class DraggableObject;
class ScriptManager;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class DelayEffect;
class InteractManager;
class ItemSwitcher;
class PlayerFunctions;

// Prop dragging on the player's camera rig: grab a physics prop with "Examine", carry it in front of
// the camera by its velocity (so it still collides), pull it nearer or push it away, turn it with
// "Fire" held, throw it with "Zoom". A prop held over a level change is set down in the next scene.
class DragRigidbody : public engine::Component {
public:
    // References
    engine::Ref<engine::Camera> playerCam;
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<InteractManager> interact;
    engine::Ref<PlayerFunctions> pfunc;
    engine::Ref<DelayEffect> delay;
    engine::Ref<ItemSwitcher> itemSwitcher;
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<engine::Collider> _rootCollider;

    uint32_t CullLayers = engine::Physics::DefaultRaycastLayers;
    int InteractLayer = 0;                          // the layer draggable props lie on
    engine::Ref<engine::GameObject> SpawnPosition;  // where a prop carried from the last scene lands

    // Tuning
    float ThrowStrength = 2;   // impulse of a throw
    float DragSmoothing = 10;  // from distance to velocity, 1/s
    float minDistanceZoom = 1.5f;
    float maxDistanceZoom = 3;
    float maxDistanceGrab = 4;  // metres from the camera beyond which the prop is dropped
    float spamWaitTime = 0.5f;  // seconds
    float rotateSpeed = 10;
    float rotateSmoothing = 1;
    float rotationDeadzone = 0.1f;
    float objectZoomSpeed = 3;  // scroll units to metres

    // Switches
    bool FreezeRotation = true;
    bool enableObjectPull = true;
    bool enableObjectRotation = true;
    bool enableObjectZooming = true;
    bool dragHideWeapon = false;
    bool fixedHold = false;  // hold through a proxy body

    engine::Ref<engine::GameObject> oldParent;

    // Outlive scene loads: the prop in hand and its layer before the grab.
    static inline engine::Ref<engine::GameObject> objectHeld;
    static inline int objectLayer = 0;

    engine::Ref<engine::GameObject> objectRaycast;
    engine::Ref<engine::Rigidbody> heldRigidbody;
    engine::Ref<Systems::DraggableObject> heldDraggable;
    engine::Ref<engine::GameObject> fixedVelocityObj;
    engine::Ref<engine::Rigidbody> fixedVelocityRigid;

    float PickupRange = 3;
    float distance = 0;  // the current hold distance, metres

    bool RotateButton = false;
    bool GrabObject = false;
    bool isObjectHeld = false;  // a prop is held
    bool isRotatePressed = false;
    bool antiSpam = false;
    float timeDropCheck = 0;  // seconds held so far, up to 1
    float zoomInputY = 0;
    engine::Vector2 rotateValue;
    engine::Vector2 rotationVelocity;
    engine::Vector2 smoothRotation;

    void DropObject() { ResetDrag(false); }
    void ThrowObject() { ResetDrag(true); }
    bool CheckHold() const { return isObjectHeld; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnSceneStarted() override;
    void OnFrame() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DragRigidbody>& type);

private:
    void TryDragObject();
    void HoldObject();
    void ResetDrag(bool throwObj);
    void AntiSpam();
    void ReadInput();
    bool Raycast();  // false on a miss
    void RotateHeld();

    float antiSpamLeft_ = 0;  // scaled seconds
    int zoomToken_ = 0;
};

}  // namespace Vorlun::Player
