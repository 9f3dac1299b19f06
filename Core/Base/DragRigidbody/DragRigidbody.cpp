/*
 * Lets the player pick up a physics prop at the screen centre, carry it in front of the camera,
 * turn it, change its distance, and drop or throw it. OnFrame drives the work: ReadInput sets the
 * request GrabObject, TryDragObject and HoldObject act on it, and ResetDrag ends the hold. The
 * pick ray is cast after that, so a press acts on the target found in an earlier frame. ResetDrag
 * hands control back to the player except for zoom, which returns when the Zoom button is
 * released.
 */
#include "Core/Base/DragRigidbody/DragRigidbody.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/InteractManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Camera/DelayEffect.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Interfaces/IDragRigidbody.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlun::Player {

using Kestrane::Input::InputHandler;
using Systems::DraggableObject;
using Systems::IDragRigidbody;
using Systems::ScriptManager;
using Systems::Vorlun_GameManager;

namespace {

constexpr const char* Tag = "DragRigidbody";
// Passed to SmoothDamp as its speed cap, so the smoothing time alone limits the change.
constexpr float NoSpeedLimit = std::numeric_limits<float>::infinity();

// Only the first IDragRigidbody component gets the direct call, because the loop breaks there. The
// message sent by name goes out whether or not such a component was found.
void NotifyDrag(engine::GameObject& prop, bool grab) {
    for (auto& c : prop.components()) {
        if (auto* listener = dynamic_cast<IDragRigidbody*>(c.get())) {
            if (grab) {
                listener->OnRigidbodyDrag();
            } else {
                listener->OnRigidbodyRelease();
            }
            break;
        }
    }
    prop.SendMessage(grab ? "OnRigidbodyDrag" : "OnRigidbodyRelease");
}

}  // namespace

void DragRigidbody::OnCreate() {
    interact = gameObject().GetComponent<InteractManager>();
    pfunc = gameObject().GetComponent<PlayerFunctions>();
    // The grab ray takes its length from the interaction ray, so both reach equally far. Without
    // an InteractManager, PickupRange keeps the value it had.
    if (InteractManager* manager = interact.Get()) PickupRange = manager->RaycastRange;
}

void DragRigidbody::OnStart() {
    if (ScriptManager::HasReference()) {
        ScriptManager* scripts = ScriptManager::Instance();
        scriptManager = scripts;
        playerCam = scripts->MainCamera;
        itemSwitcher = scripts->C<ItemSwitcher>();
    }
    if (Vorlun_GameManager::HasReference()) gameManager = Vorlun_GameManager::Instance();
    // The player is looked for among the ancestors first and then in the whole scene. Without one,
    // delay and _rootCollider stay empty and the steps that use them are skipped.
    engine::GameObject* player = gameObject().FindAncestorWithTag("Player");
    if (!player && gameObject().scene()) player = gameObject().scene()->FindWithTag("Player", true);
    if (player) {
        delay = player->GetComponentInChildren<DelayEffect>(true);
        _rootCollider = player->GetComponent<engine::Collider>();
    }
}

// A zero token makes ReadInput subscribe to Zoom on the first frame in which it runs and the
// action exists.
void DragRigidbody::OnEnable() { zoomToken_ = 0; }

void DragRigidbody::OnDisable() {
    // The input handler or the action may be gone before this component is, so both are checked
    // first. The token is cleared either way, ready for the next OnEnable.
    if (zoomToken_ && InputHandler::HasReference() && InputHandler::IsActionExist("Zoom", "Default"))
        if (engine::InputAction* zoom = InputHandler::GetInputAction("Zoom", "Default")) zoom->Unsubscribe(zoomToken_);
    zoomToken_ = 0;
}

void DragRigidbody::OnSceneStarted() {
    // A prop carried from the previous scene lands here and is no longer held.
    engine::GameObject* carried = objectHeld.Get();
    if (!carried) return;
    // TryDragObject marked the prop to outlive a scene change; moving it into the active scene
    // ties it to that scene again.
    engine::Runtime::Get().MoveToActiveScene(carried);
    if (engine::GameObject* spawn = SpawnPosition.Get()) {
        carried->transform().SetPosition(spawn->transform().position());
    } else {
        engine::LogError(Tag, "No SpawnPosition for the carried " + carried->name() + "; it stays where it was.");
    }
    // objectLayer still holds the layer that TryDragObject noted before it moved the prop to layer
    // 0.
    carried->SetLayer(objectLayer);
    if (auto* body = carried->GetComponent<engine::Rigidbody>()) body->useGravity = true;
    if (auto* draggable = carried->GetComponent<DraggableObject>()) draggable->isGrabbed = false;
    isObjectHeld = false;
    objectHeld.Reset();
}

void DragRigidbody::OnFrame() {
    Vorlun_GameManager* manager = gameManager.Get();
    const bool held = objectHeld.IsValid();
    // Taken before this frame's input and grab, so the manager and the crosshair learn of a new
    // hold one frame later.
    if (manager) manager->isHeld = held;
    if (InteractManager* crosshair = interact.Get()) {
        crosshair->isHeld = held;
        crosshair->currentDragRigidbody = objectHeld;
    }

    // Counted down before the input is read, so a press is accepted in the same frame in which the
    // wait ends.
    AntiSpam();
    // A pause or an open inventory stops only the reading of input. GrabObject keeps its value, so
    // a prop in hand stays in hand.
    if (InputHandler::InputIsInitialized() && !(manager && (manager->isPaused || manager->isInventoryShown))) ReadInput();

    if (GrabObject) {
        if (!isObjectHeld) {
            TryDragObject();
        } else if (objectHeld.IsValid() && heldRigidbody.IsValid()) {
            if (manager)
                if (auto* mobile = manager->inGameInterface.Get()) mobile->AddUseReason("drop-drag");
            HoldObject();
        } else {
            // The prop or its body no longer exists. ResetDrag must still run, or the player would
            // be left with the crosshair hidden and scripts switched off.
            ResetDrag(false);
        }
    } else if (isObjectHeld) {
        // The request was withdrawn, for example by a second Examine press in ReadInput, so this
        // is a drop without a throw.
        ResetDrag(false);
    }

    // A miss ends the step: nothing is turned in that frame.
    if (!Raycast()) return;
    if (isObjectHeld && heldRigidbody.IsValid()) RotateHeld();
}

void DragRigidbody::AntiSpam() {
    if (!antiSpam) return;
    antiSpamLeft_ -= engine::Time::deltaTime();
    if (antiSpamLeft_ <= 0) antiSpam = false;
}

void DragRigidbody::ReadInput() {
    if (!zoomToken_ && InputHandler::IsActionExist("Zoom", "Default")) {
        // Each release of "Zoom" gives the player functions their zoom back; a grab took it.
        engine::Ref<DragRigidbody> self(this);
        // The callback captures a Ref instead of the raw pointer, so a release that arrives after
        // this component is gone finds nothing and does no harm.
        if (engine::InputAction* zoom = InputHandler::GetInputAction("Zoom", "Default"))
            zoomToken_ = zoom->SubscribeCanceled([self](const engine::InputActionContext&) {
                if (DragRigidbody* drag = self.Get())
                    if (PlayerFunctions* functions = drag->pfunc.Get()) functions->zoomEnabled = true;
            });
    }

    Vorlun_GameManager* manager = gameManager.Get();
    RotateButton = InputHandler::ReadButton("Fire", "Default");
    // Read every frame, so a press during the anti-spam wait is spent rather than kept for later.
    const bool examinePressed = InputHandler::ReadButtonOnce(*this, "Examine", "Default");
    const bool zoomPressed = InputHandler::ReadButtonOnce(*this, "Zoom", "Default");
    auto* examine = gameObject().GetComponent<ExamineManager>();
    const bool examineActed = examine && examine->ActedThisFrame();
    // One button both grabs and drops, so these conditions guard both. A drop therefore needs a
    // valid objectRaycast too, which is why Raycast does not clear it while a prop is held.
    if (examinePressed && objectRaycast.IsValid() && !antiSpam && !(manager && manager->isWeaponZooming) && !examineActed) {
        if (!GrabObject) {
            GrabObject = true;
        } else if (!(interact.IsValid() && interact->RaycastObject.IsValid())) {
            // Reached only when the interaction ray has no object. With one under it, the press is
            // left to that object and the prop stays in hand.
            GrabObject = false;
        }
    }
    if (zoomPressed && isObjectHeld) ThrowObject();

    const engine::Vector2 lookInput = InputHandler::ReadInput<engine::Vector2>("Look", "PlayerExtra");
    rotateValue = {-lookInput.x * rotateSpeed, lookInput.y * rotateSpeed};
    // The dead zone is compared after scaling by rotateSpeed. With a speed of 2 and a dead zone of
    // 0.1, a look input of 0.04 becomes 0.08 and is cut to 0, while 0.1 becomes 0.2 and passes.
    if (std::fabs(rotateValue.x) <= rotationDeadzone) rotateValue.x = 0;
    if (std::fabs(rotateValue.y) <= rotationDeadzone) rotateValue.y = 0;
    const float dt = engine::Time::deltaTime();
    // The smoothing time is counted in frames: rotateSmoothing 5 at 0.02 seconds a frame gives 0.1
    // seconds. The filter runs with empty hands too, so a turn begins from the current input
    // trend.
    smoothRotation = engine::SmoothDamp(smoothRotation, rotateValue, rotationVelocity, rotateSmoothing * dt, NoSpeedLimit, dt);

    if (InputHandler::CurrentDevice() == InputHandler::Device::MouseKeyboard) {
        zoomInputY = InputHandler::ReadInput<engine::Vector2>("Scroll", "PlayerExtra").y * objectZoomSpeed;
    } else {
        // Without a mouse wheel, the movement input changes the distance, but only while the
        // rotate button is down; otherwise walking would push or pull the prop.
        zoomInputY = InputHandler::ReadInput<engine::Vector2>("Move", "Default").y * (RotateButton ? 1.0f : 0.0f);
    }
}

void DragRigidbody::TryDragObject() {
    // The wait starts before the target is checked, so a failed grab also blocks Examine for
    // spamWaitTime seconds. Throwing with Zoom is not blocked by it.
    antiSpam = true;
    antiSpamLeft_ = spamWaitTime;

    engine::GameObject* prop = objectRaycast.Get();
    auto* body = prop ? prop->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) {
        if (prop) engine::LogError(Tag, prop->name() + " does not contains a Rigidbody component!");
        // The request must be withdrawn here, or OnFrame would retry the grab on the next frame
        // and log the error over and over.
        GrabObject = false;
        return;
    }
    heldRigidbody = body;
    heldDraggable = prop->GetComponent<DraggableObject>();
    prop->SetParent(nullptr);
    objectHeld = prop;
    // The layer has to be read before it is changed, since ResetDrag and OnSceneStarted put this
    // value back.
    objectLayer = prop->layer();
    prop->SetLayer(0);
    engine::Runtime::Get().DontDestroyOnLoad(prop);

    if (DraggableObject* draggable = heldDraggable.Get(); enableObjectPull && draggable) {
        if (draggable->automaticDistance) {
            distance = engine::Distance(transform().position(), prop->transform().position());
            // A distance outside the range is moved one unit inside it, not just to the limit.
            // With a range of 1 to 5, a prop 7 away starts at 4 and one 0.5 away starts at 2.
            if (distance > maxDistanceZoom) {
                distance = maxDistanceZoom - 1;
            } else if (distance < minDistanceZoom) {
                distance = minDistanceZoom + 1;
            }
        } else {
            distance = draggable->dragDistance;
        }
        draggable->isGrabbed = true;
    }

    body->useGravity = false;
    // HoldObject carries the prop by setting its velocity, which a kinematic body would not
    // follow.
    body->isKinematic = false;
    body->SetFreezeRotation(FreezeRotation);

    if (fixedHold) {
        oldParent = prop->parent();
        body->SetVelocity({});
        engine::GameObject* proxy = engine::Runtime::Get().CreateObject(prop->name() + " velocity");
        proxy->transform().SetPosition(prop->transform().position());
        proxy->AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* proxyBody = proxy->AddComponent<engine::Rigidbody>();
        proxyBody->angularDrag = body->angularDrag;
        proxyBody->drag = body->drag;
        proxyBody->mass = body->mass;
        proxyBody->useGravity = false;
        proxyBody->isKinematic = false;
        fixedVelocityObj = proxy;
        fixedVelocityRigid = proxyBody;
    }

    if (dragHideWeapon)
        if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(true);
    if (Vorlun_GameManager* manager = gameManager.Get()) manager->isGrabbed = true;
    if (DelayEffect* sway = delay.Get()) sway->isEnabled = false;
    // ResetDrag does not turn this back on. A throw happens on the press of Zoom, so restoring it
    // there would zoom the view with the same press; the callback in ReadInput waits for the
    // release.
    if (PlayerFunctions* functions = pfunc.Get()) functions->zoomEnabled = false;
    timeDropCheck = 0;
    if (ScriptManager* scripts = scriptManager.Get()) scripts->ScriptEnabledGlobal = false;
    auto* propCollider = prop->GetComponent<engine::Collider>();
    // The prop is held close to the player, and contact with the player's own collider would make
    // the two push each other. ResetDrag allows the contact again.
    if (engine::Collider* root = _rootCollider.Get(); root && propCollider)
        engine::Physics::IgnoreCollision(*propCollider, *root, true);

    NotifyDrag(*prop, true);
    // Set last, once the prop and the player are prepared. HoldObject first moves the prop on the
    // next frame.
    isObjectHeld = true;
}

void DragRigidbody::HoldObject() {
    if (InteractManager* crosshair = interact.Get()) crosshair->CrosshairVisible(false);
    if (Vorlun_GameManager* manager = gameManager.Get()) manager->HideSprites(0);

    // The far limit is half a unit short of maxDistanceZoom, so minDistanceZoom must be no greater
    // than maxDistanceZoom - 0.5 for std::clamp to be valid.
    distance = std::clamp(distance, minDistanceZoom, maxDistanceZoom - 0.5f);
    engine::Camera* camera = playerCam.Get();
    engine::GameObject* prop = objectHeld.Get();
    engine::Rigidbody* body = heldRigidbody.Get();
    if (!camera || !prop || !body) return;
    const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    const engine::Vector3 target = ray.origin + ray.direction * distance;
    // The speed is proportional to the remaining offset, so the prop slows as it arrives and still
    // collides on the way. At 0.5 units off with DragSmoothing 10, it moves at 5 units a second.
    body->SetVelocity((target - prop->transform().position()) * DragSmoothing);

    if (engine::Rigidbody* proxy = fixedVelocityRigid.Get(); fixedHold && proxy) {
        const float dt = engine::Time::deltaTime();
        engine::Vector3 velocity = proxy->velocity();
        // The returned position is not used; the call is made for the velocity it updates.
        engine::SmoothDamp(proxy->transform().position(), target, velocity, DragSmoothing * dt, NoSpeedLimit, dt);
        proxy->SetVelocity(velocity);
    }

    if (enableObjectZooming) {
        // The limits are tested before the step, so one step may overshoot; the clamp at the top
        // pulls it back next frame. With a maximum of 5, a distance of 4.5 plus 0.2 becomes 4.7
        // and then 4.5 again.
        if ((zoomInputY > 0 && distance < maxDistanceZoom) || (zoomInputY < 0 && distance > minDistanceZoom))
            distance += zoomInputY;
    }

    // Never in the first second, so a grab near a wall is not lost at once.
    if (timeDropCheck < 1) {
        timeDropCheck += engine::Time::deltaTime();
    } else if (engine::Distance(camera->transform().position(), prop->transform().position()) > maxDistanceGrab) {
        // The distance is measured to the prop itself, not to its target point, so a prop stuck
        // behind an obstacle is let go once the player has moved far enough away.
        ResetDrag(false);
    }
}

void DragRigidbody::RotateHeld() {
    Vorlun_GameManager* manager = gameManager.Get();
    if (RotateButton && enableObjectRotation) {
        // Physics must not turn the prop while the player does, so rotation is frozen here even
        // when FreezeRotation is off.
        heldRigidbody->SetFreezeRotation(true);
        if (manager) manager->LockPlayerControls(false, false, false, 0, false, false, 0);
        if (engine::Camera* camera = playerCam.Get()) {
            engine::Transform& prop = objectHeld->transform();
            const engine::Transform& view = camera->transform();
            // Multiplying on the left turns the prop about the camera's axes, so the same input
            // looks the same on screen however the prop is already turned.
            prop.SetRotation(engine::Quaternion::AngleAxis(smoothRotation.x, view.up()) * prop.rotation());
            prop.SetRotation(engine::Quaternion::AngleAxis(smoothRotation.y, view.right()) * prop.rotation());
        }
        // Remembers that the controls were locked, so the other branch unlocks them once after the
        // button is let go instead of on every frame.
        isRotatePressed = true;
    } else if (isRotatePressed) {
        // Movement comes back; interaction waits for the release.
        if (manager) manager->LockPlayerControls(true, false, false, 0, false, false, 0);
        isRotatePressed = false;
    }
}

bool DragRigidbody::Raycast() {
    Vorlun_GameManager* manager = gameManager.Get();
    ScriptManager* scripts = scriptManager.Get();
    engine::Camera* camera = playerCam.Get();
    std::optional<engine::RaycastHit> hit;
    if (camera) {
        const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
        hit = engine::Physics::Raycast(ray.origin, ray.direction, PickupRange, CullLayers);
    }
    if (!hit || !hit->gameObject) {
        // A miss while carrying changes nothing, so the player can look past everything and still
        // drop the prop.
        if (!isObjectHeld) {
            objectRaycast.Reset();
            if (manager) manager->canGrab = false;
            if (scripts) scripts->IsGrabRaycast = false;
        }
        return false;
    }
    engine::GameObject* obj = hit->collider ? &hit->collider->gameObject() : hit->gameObject;
    // InteractLayer is a single layer number compared for equality, whereas CullLayers is the
    // filter given to the ray. An object needs both the layer and a DraggableObject to count as a
    // target.
    if (obj->layer() == InteractLayer && obj->GetComponent<DraggableObject>()) {
        objectRaycast = obj;
        if (manager) manager->canGrab = true;
    } else if (!isObjectHeld) {
        objectRaycast.Reset();
        if (manager) manager->canGrab = false;
    }
    if (scripts) scripts->IsGrabRaycast = objectRaycast.IsValid();
    return true;
}

// Ends a hold in every case: drop, throw, lost prop or too great a distance. References are
// checked one by one, so the player's side is restored even when the prop is gone.
void DragRigidbody::ResetDrag(bool throwObj) {
    if (Vorlun_GameManager* manager = gameManager.Get())
        if (auto* mobile = manager->inGameInterface.Get()) mobile->RemoveUseReason("drop-drag");
    if (dragHideWeapon)
        if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(false);
    if (Vorlun_GameManager* manager = gameManager.Get()) {
        manager->LockPlayerControls(true, true, false, 0, false, false, 0);
        manager->isGrabbed = false;
    }
    if (DraggableObject* draggable = heldDraggable.Get()) draggable->isGrabbed = false;

    // Plain pointers are taken because heldRigidbody is cleared further down, while the prop is
    // still needed at the end for its scene and layer.
    engine::GameObject* prop = objectHeld.Get();
    engine::Rigidbody* body = heldRigidbody.Get();
    if (prop && body) {
        if (fixedHold) prop->SetParent(oldParent.Get());
        body->useGravity = true;
        body->SetFreezeRotation(false);
        auto* propCollider = prop->GetComponent<engine::Collider>();
        if (engine::Collider* root = _rootCollider.Get(); root && propCollider)
            engine::Physics::IgnoreCollision(*propCollider, *root, false);
        NotifyDrag(*prop, false);
        if (throwObj) {
            // An impulse is divided by the mass, so a heavier prop leaves more slowly: a
            // ThrowStrength of 10 adds 5 units a second to a mass of 2.
            if (engine::Camera* camera = playerCam.Get())
                body->AddForce(camera->transform().forward() * ThrowStrength, engine::ForceMode::Impulse);
        } else if (engine::Rigidbody* proxy = fixedVelocityRigid.Get(); fixedHold && proxy) {
            body->AddForce(proxy->velocity(), engine::ForceMode::VelocityChange);
        }
    }
    if (engine::GameObject* proxy = fixedVelocityObj.Get()) engine::Destroy(proxy);
    fixedVelocityObj.Reset();
    fixedVelocityRigid.Reset();

    if (InteractManager* crosshair = interact.Get()) crosshair->CrosshairVisible(true);
    if (ScriptManager* scripts = scriptManager.Get()) scripts->ScriptEnabledGlobal = true;
    if (DelayEffect* sway = delay.Get()) sway->isEnabled = true;
    objectRaycast.Reset();
    heldRigidbody.Reset();
    heldDraggable.Reset();
    GrabObject = false;
    isObjectHeld = false;
    isRotatePressed = false;
    timeDropCheck = 0;

    if (prop) {
        // Ends the protection from scene changes that the grab gave the prop, so it belongs to the
        // current scene again.
        engine::Runtime::Get().MoveToActiveScene(prop);
        prop->SetLayer(objectLayer);
    }
    objectHeld.Reset();
}

void DragRigidbody::Reflect(engine::TypeBuilder<DragRigidbody>& type) {
    // PickupRange is not listed, as OnCreate takes it from the InteractManager.
    type.Field("CullLayers", &DragRigidbody::CullLayers);
    type.Field("InteractLayer", &DragRigidbody::InteractLayer);
    type.Field("SpawnPosition", &DragRigidbody::SpawnPosition);
    type.Field("ThrowStrength", &DragRigidbody::ThrowStrength);
    type.Field("DragSmoothing", &DragRigidbody::DragSmoothing);
    type.Field("minDistanceZoom", &DragRigidbody::minDistanceZoom);
    type.Field("maxDistanceZoom", &DragRigidbody::maxDistanceZoom);
    type.Field("maxDistanceGrab", &DragRigidbody::maxDistanceGrab);
    type.Field("spamWaitTime", &DragRigidbody::spamWaitTime);
    type.Field("rotateSpeed", &DragRigidbody::rotateSpeed);
    type.Field("rotateSmoothing", &DragRigidbody::rotateSmoothing);
    type.Field("rotationDeadzone", &DragRigidbody::rotationDeadzone);
    type.Field("objectZoomSpeed", &DragRigidbody::objectZoomSpeed);
    type.Field("FreezeRotation", &DragRigidbody::FreezeRotation);
    type.Field("enableObjectPull", &DragRigidbody::enableObjectPull);
    type.Field("enableObjectRotation", &DragRigidbody::enableObjectRotation);
    type.Field("enableObjectZooming", &DragRigidbody::enableObjectZooming);
    type.Field("dragHideWeapon", &DragRigidbody::dragHideWeapon);
    type.Field("fixedHold", &DragRigidbody::fixedHold);
    // These two are registered by name as methods, so their signatures are tied to the registry as
    // well as to direct callers.
    type.Method("DropObject", &DragRigidbody::DropObject);
    type.Method("ThrowObject", &DragRigidbody::ThrowObject);
}

}  // namespace Vorlun::Player
