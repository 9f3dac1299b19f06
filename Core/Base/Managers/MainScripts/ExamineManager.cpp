/*
 * Lets the player lift the item in view, hold it before the camera, turn, zoom, read or click it,
 * then take it or put it back. OnFrame steps a small state machine: isExamining is what the player
 * wants, isObjectHeld what is in effect. FirstPhase sets up the item and the rig, HoldObject moves
 * the item each frame, and DropObject, or TakeObject for the whole item, finishes in
 * EndExamination, which clears the state. An advanced object can have one part raised at a time
 * through SecondExaminedObject; priorityObject is the item the keys act on. ExamineObject sends an
 * inventory copy down the same path by setting the fields the aim ray normally sets.
 */
#include "Core/Base/Managers/MainScripts/ExamineManager.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/Interact/ExamineObjectAnimation.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/ObjectPutter.h"
#include "Core/Base/Managers/MainScripts/InteractManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveObject.h"
#include "Core/Base/Player/Camera/DelayEffect.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlun::Player {

namespace {

using Kestrane::Input::InputHandler;
using Systems::InteractiveItem;

// Reach of the cursor ray in CursorClick. The aim ray in CastAim uses pickupRange instead, so the
// two can differ.
constexpr float ClickRayLength = 5;

bool IsGamepad(ExamineManager::Device device) {
    return device == ExamineManager::Device::DualshockGamepad || device == ExamineManager::Device::XboxGamepad;
}

// The limit itself counts as inside, and values beyond it are not rescaled: with a deadzone of 2,
// an input of -2 gives 0 and 2.5 stays 2.5.
float Deadzoned(float value, float deadzone) { return std::fabs(value) <= deadzone ? 0.0f : value; }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- Lifecycle ----------------------------------------------------------------------------------

void ExamineManager::OnStart() {
    interact = gameObject().GetComponent<InteractManager>();
    // The bundled rig keeps the player functions on the camera's parent.
    pfunc = gameObject().GetComponentInParent<PlayerFunctions>(true);
    // Both components are needed before anything else is set up. Without them inert_ makes OnFrame
    // return at once, and the rest of this setup, with its text subscription, is skipped.
    if (!interact.Get() || !pfunc.Get()) {
        engine::LogError("ExamineManager", "Missing one or more scripts in " + gameObject().name());
        inert_ = true;
        return;
    }
    if (Systems::Vorlun_GameManager::HasReference()) {
        gameManager = Systems::Vorlun_GameManager::Instance();
        paperUI = gameManager->gamePanels.PaperReadPanel;
        paperText = gameManager->userInterface.PaperReadText;
    }
    if (Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    if (Systems::FloatingIconManager::HasReference()) floatingItem = Systems::FloatingIconManager::Instance();
    if (Systems::ScriptManager::HasReference()) {
        scriptManager = Systems::ScriptManager::Instance();
        PlayerCam = scriptManager->MainCamera;
        ArmsCam = scriptManager->ArmsCamera;
        itemSwitcher = scriptManager->C<ItemSwitcher>();
    }
    if (!PlayerCam.Get()) PlayerCam = Kestrane::Utility::Utilities::MainPlayerCamera();
    if (engine::GameObject* player = gameObject().FindAncestorWithTag("Player"))
        delay = player->GetComponentInChildren<DelayEffect>(true);
    if (engine::Light* light = examineLight.Get()) light->SetEnabled(false);
    // The masks are read here, before an examination has replaced them, because EndExamination
    // puts exactly these values back.
    if (engine::Camera* cam = PlayerCam.Get()) DefaultMainCamMask = cam->cullingMask;
    if (engine::Camera* cam = ArmsCam.Get()) DefaultArmsCamMask = cam->cullingMask;
    // Examining reaches as far as interacting does; this replaces a pickupRange set in the editor.
    pickupRange = interact->RaycastRange;
    Systems::TextsSource::Subscribe(*this, [this] { ReadText = Systems::TextsSource::GetText("Examine.Read", "Read"); });
}

// True just in the frame whose Examine press was accepted by OnFrame, for lifting as well as for
// letting go. It relies on this component being stepped before the one that asks.
bool ExamineManager::ActedThisFrame() const { return actedFrame == engine::Time::frameCount(); }

// Drops the wish to examine when nothing has been lifted yet. It restores no layers, masks or
// controls, so a held item has to go through DropObject or TakeObject.
void ExamineManager::CancelExamine() {
    isExamining = false;
    if (Systems::Vorlun_GameManager* manager = Manager()) manager->isExamining = false;
}

// Looks the manager up again while the reference is empty, so one that appears after OnStart is
// still found. The result can be null and callers check it.
Systems::Vorlun_GameManager* ExamineManager::Manager() {
    if (!gameManager.Get() && Systems::Vorlun_GameManager::HasReference())
        gameManager = Systems::Vorlun_GameManager::Instance();
    return gameManager.Get();
}

// Having no inventory at all counts as having no space.
bool ExamineManager::HasInventorySpace() {
    if (!inventory.Get() && Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    return inventory.Get() && inventory->CheckInventorySpace();
}

engine::Camera* ExamineManager::AimCamera() {
    if (!PlayerCam.Get()) PlayerCam = Kestrane::Utility::Utilities::MainPlayerCamera();
    return PlayerCam.Get();
}

// ---- The frame step -----------------------------------------------------------------------------

void ExamineManager::OnFrame() {
    if (inert_) return;
    ReadInputs();

    // An object held by the drag component blocks the Examine key below, so the two never hold
    // something through the same press.
    auto* drag = gameObject().GetComponent<DragRigidbody>();
    otherHeld = drag && drag->isObjectHeld;
    Systems::Vorlun_GameManager* manager = Manager();
    if (manager && manager->isPaused) return;

    const bool zooming = manager && manager->isWeaponZooming;
    // objectRaycast and firstExamine were set by CastAim at the end of the previous frame, so the
    // key acts on what was aimed at then. While an item is held they still name that item, which
    // is how the same key lets go of it.
    InteractiveItem* target = firstExamine.Get();
    if (examineKey && objectRaycast.Get() && target && !antiSpam && target->examineType != InteractiveItem::ExamineType::None &&
        !zooming && !otherHeld) {
        // One key does both. The first press sets true and lifts the item in this same frame; a
        // later press sets false while isObjectHeld is still true, which leads to the put-back
        // branch below. Presses within spamWaitTime of the lift are ignored through antiSpam.
        isExamining = !isExamining;
        actedFrame = engine::Time::frameCount();
    }

    if (isExamining) {
        if (isObjectHeld) {
            HoldObject();
        } else if (firstExamine.Get() && objectRaycast.Get()) {
            FirstPhase();
            // Freezes the target from here on: CastAim leaves objectRaycast and firstExamine alone
            // until EndExamination clears this flag.
            tryExamine = true;
        } else {
            // The item went away before it could be lifted.
            CancelExamine();
        }
    } else if (isObjectHeld) {
        // With a part raised, the press returns just the part. isExamining goes back to true so
        // that the main item stays held, and putting that down takes another press.
        if (secondExamine.Get()) {
            SecondExaminedObject(false);
            isExamining = true;
        } else {
            DropObject();
        }
    }

    // The ray is cast after the state step, so HoldObject works with the aim direction of the
    // previous frame and this result serves the next one.
    CastAim();
    if (isObjectHeld && priorityObject.Get()) HeldObjectActions();
}

// Gathers the frame's input into fields for the other methods to read. The order matters: device
// picks the rotation speed further down, and the refs left by the last CastAim decide whether the
// item keys are read at all.
void ExamineManager::ReadInputs() {
    // Until the input handler is ready the fields keep the values they had.
    if (!InputHandler::InputIsInitialized()) return;
    device = InputHandler::CurrentDevice();
    const std::optional<Kestrane::Input::ActionBinding::CompositePart> use = InputHandler::CompositeOf("Use");
    bp_Use = use ? use->GetBindingPath() : std::string();
    // Turning and clicking share the Fire button: the held state turns the item, the single press
    // clicks with the cursor. HeldObjectActions keeps them apart through cursorShown.
    rotateKey = InputHandler::ReadButton("Fire");
    selectKey = InputHandler::ReadButtonOnce(*this, "Fire");
    lookVector = InputHandler::ReadInput<engine::Vector2>("Look", "PlayerExtra");
    movementVector = InputHandler::ReadInput<engine::Vector2>("Move");
    // Cleared each time so that a press lasts one frame, and so that the keys read as not pressed
    // when there is no item to use them on.
    readTakeKey = examineKey = cursorKey = false;
    if (objectRaycast.Get() || firstExamine.Get()) {
        readTakeKey = InputHandler::ReadButtonOnce(*this, "Use");
        examineKey = InputHandler::ReadButtonOnce(*this, "Examine");
        cursorKey = InputHandler::ReadButtonOnce(*this, "Zoom");
    }
    const float speed = IsGamepad(device) ? gamepadRotateSpeed : rotateSpeed;
    // The deadzone applies after the speed factor, so a higher speed also narrows the dead part of
    // the stick. With speed 5 and deadzone 2, a look of 0.4 gives 2 and is dropped, while 0.5
    // gives 2.5 and turns the item.
    rotateValue = {Deadzoned(-lookVector.x * speed, rotationDeadzone), Deadzoned(lookVector.y * speed, rotationDeadzone)};
    const float dt = engine::Time::deltaTime();
    // The smoothing time is a multiple of the frame time, so the lag is counted in frames rather
    // than seconds: a rotateSmoothing of 4 at a frame time of 0.02 gives 0.08 s. Infinity leaves
    // the turning speed without a cap.
    smoothRotation = engine::SmoothDamp(smoothRotation, rotateValue, rotationVelocity, rotateSmoothing * dt,
                                        std::numeric_limits<float>::infinity(), dt);
}

// Refreshes the view ray and, while nothing is lifted, the item it points at. The viewport point
// 0.5, 0.5 is the middle of the screen.
void ExamineManager::CastAim() {
    engine::Camera* camera = AimCamera();
    if (!camera) return;
    PlayerAim = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    // PlayerAim is needed for holding the copy, so it is updated before this return. The target is
    // not: ExamineObject has chosen it, and a ray result would overwrite it.
    if (isInspect) return;
    engine::GameObject* hitObject = nullptr;
    InteractiveItem* hitItem = nullptr;
    // The object hit must be on InteractLayer and carry the InteractiveItem itself; parents are
    // not searched. An object on that layer without the component clears the target like a miss
    // does.
    if (auto hit = engine::Physics::Raycast(PlayerAim.origin, PlayerAim.direction, pickupRange, CullLayers)) {
        if (hit->gameObject && hit->gameObject->layer() == InteractLayer) {
            hitObject = hit->gameObject;
            hitItem = hitObject->GetComponent<InteractiveItem>();
        }
    }
    // While an item is lifted or held the ray never swaps it for another one behind it.
    if (!tryExamine) {
        if (hitItem) {
            objectRaycast = hitObject;
            firstExamine = hitItem;
        } else {
            objectRaycast = nullptr;
            firstExamine = nullptr;
        }
    }
    if (Systems::ScriptManager* rig = scriptManager.Get()) rig->IsExamineRaycast = objectRaycast.Get() != nullptr;
}

// Applies this frame's keys to priorityObject, which is the raised part if there is one and the
// main item otherwise. It first runs in the frame of the lift, right after FirstPhase.
void ExamineManager::HeldObjectActions() {
    InteractiveItem* priority = priorityObject.Get();
    Systems::Vorlun_GameManager* manager = Manager();

    // Turning.
    if (rotateKey && !isReading && !cursorShown && priority->examineRotate != InteractiveItem::ExamineRotate::None) {
        // Stops HoldObject from easing the main item back to its camera-facing rotation, which
        // would work against the player's turning.
        firstFaceBreak = true;
        if (secondExamine.Get()) secondFaceBreak = false;
        engine::Camera* camera = AimCamera();
        if (camera) {
            engine::Transform& t = priority->transform();
            const engine::Vector3 up = camera->transform().up();
            const engine::Vector3 right = camera->transform().right();
            // The angles are degrees about the camera's axes, and the turn is multiplied on the
            // left of the current rotation. It therefore follows the screen directions however the
            // item is already turned.
            const engine::Quaternion horizontal = engine::Quaternion::AngleAxis(smoothRotation.x, up);
            const engine::Quaternion vertical = engine::Quaternion::AngleAxis(smoothRotation.y, right);
            switch (priority->examineRotate) {
                case InteractiveItem::ExamineRotate::Horizontal: t.SetRotation(horizontal * t.rotation()); break;
                case InteractiveItem::ExamineRotate::Vertical: t.SetRotation(vertical * t.rotation()); break;
                case InteractiveItem::ExamineRotate::Both: t.SetRotation(vertical * (horizontal * t.rotation())); break;
                case InteractiveItem::ExamineRotate::None: break;
            }
        }
    }

    if (isPaper) {
        // For a paper the Use key opens and closes the text, so the take branch below is out of
        // reach. A paper without text ignores the key.
        if (readTakeKey && !priority->paperText.empty()) isReading = !isReading;
        if (isReading) {
            if (engine::Text* text = paperText.Get()) {
                text->SetText(priority->paperText);
                text->fontSize = static_cast<float>(priority->paperFontSize);
            }
            SetActive(paperUI, true);
        } else {
            SetActive(paperUI, false);
        }
    } else if (priority->allowExamineTake && priority->itemType != InteractiveItem::ItemType::OnlyExamine && !isInspect &&
               readTakeKey) {
        // A full inventory takes no inventory item; no key reacts.
        if (priority->itemType == InteractiveItem::ItemType::InventoryItem &&
            !HasInventorySpace())
            return;
        // A raised part is taken on its own and the main item stays held. The last argument of
        // TakeObject is true for an item that is not removed when picked up, and so has to go back
        // to its place.
        const bool takeSecond = secondExamine.Get() && priority == secondExamine.Get();
        TakeObject(takeSecond, priority->disableType == InteractiveItem::DisableType::None);
        // Taking the main item has already ended the examination; going on would let the cursor
        // code below act for an item that is no longer held.
        return;
    }

    // Covers a change of priorityObject too: when the keys move to an item that allows no cursor,
    // one still showing is hidden.
    if (!priority->enableCursor) {
        if (cursorShown) SetCursorShown(false);
    } else if (cursorKey) {
        SetCursorShown(!cursorShown);
    }

    if (cursorShown) {
        // A gamepad has no pointer, so the movement input drives a cursor image, and CursorClick
        // takes its position from that image.
        if (IsGamepad(device) && manager) manager->MoveConsoleCursor(movementVector);
        if (selectKey) CursorClick();
    }
}

void ExamineManager::SetCursorShown(bool shown) {
    cursorShown = shown;
    Systems::Vorlun_GameManager* manager = Manager();
    if (!manager) return;
    if (IsGamepad(device)) {
        manager->ShowConsoleCursor(shown);
    } else {
        manager->ShowCursor(shown);
    }
}

// Casts a ray from the camera through the cursor and acts on the first rule that fits the object
// hit: pick it up, play its animation, send it a message, or raise it as a part.
void ExamineManager::CursorClick() {
    engine::Camera* camera = AimCamera();
    if (!camera) return;
    engine::Vector3 screen;
    if (IsGamepad(device)) {
        Systems::Vorlun_GameManager* manager = Manager();
        engine::Image* cursor = manager ? manager->userInterface.ConsoleCursor.Get() : nullptr;
        if (!cursor) return;
        screen = cursor->transform().position();
    } else {
        const engine::Vector2 pointer = InputHandler::GetMousePosition();
        screen = {pointer.x, pointer.y, 0};
    }
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    auto hit = engine::Physics::Raycast(ray.origin, ray.direction, ClickRayLength, CullLayers);
    if (!hit || !hit->gameObject) return;
    engine::GameObject* clicked = hit->gameObject;
    auto* item = clicked->GetComponent<InteractiveItem>();
    auto* animation = clicked->GetComponent<Systems::ExamineObjectAnimation>();
    // The order decides for objects that fit several rules: an item marked for click pickup is
    // picked up even if it also has an enabled animation.
    if (item && item->mouseClickPickup) {
        if (interact.Get()) interact->Interact(clicked);
    } else if (animation && animation->isEnabled) {
        animation->PlayAnimation();
    } else if (!item) {
        // Objects that are no InteractiveItem, and have no enabled animation, handle the click in
        // their own Interact message.
        clicked->SendMessage("Interact");
    } else if (InteractiveItem* first = firstExamine.Get(); item != first && !secondExamine.Get() && first &&
                                                              first->examineType == InteractiveItem::ExamineType::AdvancedObject) {
        // A part can be raised only when no other part is up, the main item is an AdvancedObject
        // and its allowedInteracts lists the part.
        const auto& allowed = first->allowedInteracts;
        if (std::any_of(allowed.begin(), allowed.end(), [item](const engine::Ref<InteractiveItem>& r) { return r.Get() == item; })) {
            // Must be set before the call, which reads the part from this field and returns if it
            // is empty.
            secondExamine = item;
            SecondExaminedObject(true);
        }
    }
}

// ---- Lifting and holding ------------------------------------------------------------------------

void ExamineManager::FirstPhase() {
    // Lifts firstExamine: remembers what has to be restored, then changes the item, the cameras
    // and the player for the examination. OnFrame calls it once per lift, with firstExamine known
    // to be set; from the next frame HoldObject moves the item.
    InteractiveItem* item = firstExamine.Get();
    Systems::Vorlun_GameManager* manager = Manager();
    StartAntiSpam();

    priorityObject = item;
    objectHeld = &item->gameObject();
    engine::GameObject& held = item->gameObject();
    // The place to return to. ObjectPutter receives it on the way back, so it must be read before
    // HoldObject first moves the item.
    objectPosition = held.transform().position();
    objectRotation = held.transform().rotation();
    isPaper = item->examineType == InteractiveItem::ExamineType::Paper;
    if (engine::Light* light = examineLight.Get()) light->SetEnabled(true);
    // An inventory copy counts as already known: ShowExamineText then shows its title at once,
    // without the wait and the sound. That is why this comes before the call below.
    if (isInspect) item->isExamined = true;

    if (isPaper) {
        if (manager)
            manager->ShowPaperExamineSprites(bp_Use, item->examineRotate != InteractiveItem::ExamineRotate::None,
                                             !item->paperText.empty(), ReadText);
    } else {
        if (!item->examineTitle.empty()) ShowExamineText(*item);
        ShowHelpRows(*item, false);
    }

    if (item->examineSound) Kestrane::Utility::Utilities::PlayOneShot2D(held.transform().position(), item->examineSound, item->examineVolume);

    // Puts the item's renderers on the layer the examine camera masks are set up for. The children
    // are included, so the parts of an advanced object come along.
    SetMeshLayer(held, ExamineLayer);
    for (engine::MeshRenderer* renderer : held.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    // Triggers do not push anything while the item floats before the player. Mesh colliders are
    // left as they are, both here and in RestoreHeldObject.
    for (engine::Collider* collider : held.GetComponentsInChildren<engine::Collider>(true))
        if (!collider->isMesh()) collider->isTrigger = true;
    if (item->examineType == InteractiveItem::ExamineType::AdvancedObject) SetAdvancedColliders(*item, true);
    // Records the physics flags of each body under the item before HoldObject makes the root body
    // kinematic. ObjectPutter gets the list along with the old position.
    ExamineRBs.clear();
    for (engine::Rigidbody* body : held.GetComponentsInChildren<engine::Rigidbody>(true))
        ExamineRBs.push_back({&body->gameObject(), {body->isKinematic, body->useGravity}});
    SetCollideWithPlayer(held, false);

    if (item->faceCamera) {
        // The facing rotation is worked out once, at the lift, and HoldObject eases towards that
        // fixed value.
        faceRotationFirst = FaceRotation(*item);
        faceToCameraFirst = true;
    }

    SetCameraMasks(MainCameraMask, ArmsCameraMask);
    // Saved first because the next call can switch this flag off; EndExamination writes the saved
    // value back.
    floatingIconEn = item->floatingIcon;
    SetFloatingIconsVisible(false);
    if (DelayEffect* sway = delay.Get()) sway->isEnabled = false;
    item->isExamining = true;
    if (manager) {
        manager->isExamining = true;
        manager->HideSprites(0);
        manager->LockPlayerControls(false, false, false, 1, true, true, 1);
    }
    if (Systems::ScriptManager* rig = scriptManager.Get()) rig->ScriptEnabledGlobal = false;
    firstDistance = item->examineDistance.value;
    if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(true);
    held.SendMessage("OnExamine");
    // Switches OnFrame from lifting to holding, so FirstPhase does not run again for this item.
    isObjectHeld = true;
}

// The rotation that faces the camera, with the item's own faceRotation added as an offset in the
// view's frame. Without a camera the item's present rotation comes back, so easing towards it
// changes nothing.
engine::Quaternion ExamineManager::FaceRotation(const InteractiveItem& item) {
    engine::Camera* camera = AimCamera();
    if (!camera) return item.transform().rotation();
    const engine::Transform& view = camera->transform();
    return engine::Quaternion::LookRotation(view.forward(), view.up()) * engine::Quaternion::Euler(item.faceRotation);
}

// Chooses which key hints appear; the keys themselves are tested in HeldObjectActions. For a main
// item the take hint depends on its type: a GenericItem follows allowExamineTake, other takeable
// types need inventory space, and an inventory copy shows none.
void ExamineManager::ShowHelpRows(const InteractiveItem& item, bool part) {
    Systems::Vorlun_GameManager* manager = Manager();
    if (!manager) return;
    bool take = true;
    if (part) {
        take = item.itemType != InteractiveItem::ItemType::OnlyExamine;
    } else if (item.itemType == InteractiveItem::ItemType::OnlyExamine || isInspect) {
        take = false;
    } else if (item.itemType == InteractiveItem::ItemType::GenericItem) {
        take = item.allowExamineTake;
    } else {
        take = HasInventorySpace();
    }
    manager->ShowExamineSprites(true, take, item.examineRotate != InteractiveItem::ExamineRotate::None, item.enableCursor);
}

// Runs each frame while an item is held: zooms, then eases the raised part and the main item
// towards points along the aim direction. The crosshair and the player functions it switches off
// come back when the examination ends.
void ExamineManager::HoldObject() {
    if (InteractManager* crosshair = interact.Get()) crosshair->CrosshairVisible(false);
    if (PlayerFunctions* functions = pfunc.Get()) functions->SetEnabled(false);
    const float zoom = InputHandler::ReadInput<engine::Vector2>("Scroll", "PlayerExtra").y * zoomSpeed;
    engine::Camera* camera = AimCamera();
    const float dt = engine::Time::deltaTime();
    // The share of the remaining way covered this frame. A pickupSpeed of 10 at 0.02 s covers a
    // fifth of it; a 0.5 s hitch would give 5, which the cap turns into 1, so the item lands on
    // the target instead of shooting past it.
    const float move = std::min(1.0f, pickupSpeed * dt);
    const float turn = std::min(1.0f, pickupRotateSpeed * dt);
    const engine::Vector3 eye = camera ? camera->transform().position() : engine::Vector3();
    const engine::Vector3 aim = PlayerAim.direction;

    // Zoom goes to the part while one is raised; the main item then keeps its firstDistance, and
    // is still moved further down.
    if (InteractiveItem* part = secondExamine.Get()) {
        // Keeps the distance within the item's own limits: from 0.5 with a zoom of 0.2 and a
        // maximum of 0.6, the result is 0.6. std::clamp requires RealMin not to exceed RealMax.
        secondDistance = std::clamp(secondDistance + zoom, part->examineDistance.RealMin(), part->examineDistance.RealMax());
        engine::Transform& t = part->transform();
        t.SetPosition(engine::Lerp(t.position(), eye + aim * secondDistance, move));
        if (!secondFaceBreak && faceToCameraSecond) t.SetRotation(engine::Quaternion::Slerp(t.rotation(), faceRotationSecond, turn));
    } else if (InteractiveItem* first = firstExamine.Get()) {
        firstDistance = std::clamp(firstDistance + zoom, first->examineDistance.RealMin(), first->examineDistance.RealMax());
    }

    engine::GameObject* held = objectHeld.Get();
    if (!held) return;
    // Gravity and forces would pull against the position set below. The flags from before the lift
    // are already in ExamineRBs.
    if (auto* body = held->GetComponent<engine::Rigidbody>()) {
        body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        body->isKinematic = true;
        body->useGravity = false;
    }
    engine::Transform& t = held->transform();
    t.SetPosition(engine::Lerp(t.position(), eye + aim * firstDistance, move));
    if (!firstFaceBreak && faceToCameraFirst) t.SetRotation(engine::Quaternion::Slerp(t.rotation(), faceRotationFirst, turn));
}

// ---- Parts of an advanced object ----------------------------------------------------------------

void ExamineManager::SecondExaminedObject(bool examine) {
    // Raises a part off the held item, or puts it back. Raising detaches the part so it can move
    // apart from the main item; putting back reverses that and returns the keys, hints and title
    // to the main item.
    InteractiveItem* first = firstExamine.Get();
    InteractiveItem* part = secondExamine.Get();
    engine::GameObject* held = objectHeld.Get();
    if (examine) {
        if (!part) return;
        engine::GameObject& partObject = part->gameObject();
        partObject.SendMessage("OnExamine");
        priorityObject = part;
        part->floatingIcon = false;
        SetCameraMasks(SecMainCameraMask, SecArmsCameraMask);
        ShowHelpRows(*part, true);
        ShowExamineText(*part);
        // Parent and local placement are read before SetParent(nullptr); once detached, the local
        // values would no longer be relative to the old parent.
        oldSecondObjT = partObject.parent();
        oldSecondObjPos = partObject.transform().localPosition();
        oldSecondRot = partObject.transform().localRotation();
        partObject.SetParent(nullptr);
        secondDistance = part->examineDistance.value;
        if (part->faceCamera) {
            faceRotationSecond = FaceRotation(*part);
            faceToCameraSecond = true;
        }
        // Comes after the detaching, so the part's renderers are no longer among the children and
        // stay on ExamineLayer while the main item moves to the other layer.
        if (held) SetMeshLayer(*held, SecondExamineLayer);
        if (part->examineType == InteractiveItem::ExamineType::AdvancedObject) SetAdvancedColliders(*part, true);
        return;
    }

    if (!part) {
        priorityObject = first;
        if (first) ShowHelpRows(*first, false);
        if (held) SetMeshLayer(*held, InteractLayer);
        return;
    }
    priorityObject = first;
    SetCameraMasks(MainCameraMask, ArmsCameraMask);
    if (first) {
        ShowHelpRows(*first, false);
        ShowExamineText(*first);
    }
    engine::GameObject& partObject = part->gameObject();
    // The parent goes first, since the saved position and rotation are relative to it.
    partObject.SetParent(oldSecondObjT.Get(), false);
    partObject.transform().SetLocalPosition(oldSecondObjPos);
    partObject.transform().SetLocalRotation(oldSecondRot);
    part->floatingIcon = true;
    if (part->examineType == InteractiveItem::ExamineType::AdvancedObject) SetAdvancedColliders(*part, false);
    // From here HoldObject zooms the main item again and another part can be raised.
    secondExamine = nullptr;
    secondFaceBreak = false;
    faceToCameraSecond = false;
    if (held) SetMeshLayer(*held, ExamineLayer);
}

// ---- Putting back and taking --------------------------------------------------------------------

void ExamineManager::RestoreHeldObject() {
    // Undoes the changes FirstPhase made to the item itself; the cameras and the player are left
    // to EndExamination. The values are fixed ones: InteractLayer, shadows on, non-mesh colliders
    // solid. It needs objectHeld and firstExamine, so it has to run before EndExamination.
    engine::GameObject* held = objectHeld.Get();
    if (!held) return;
    // CastAim accepts objects on InteractLayer only, so this also lets the item be aimed at again.
    SetMeshLayer(*held, InteractLayer);
    for (engine::MeshRenderer* renderer : held->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->shadowCastingMode = engine::Renderer::ShadowCasting::On;
    for (engine::Collider* collider : held->GetComponentsInChildren<engine::Collider>(true))
        if (!collider->isMesh()) collider->isTrigger = false;
    SetCollideWithPlayer(*held, true);
    if (InteractiveItem* first = firstExamine.Get(); first && first->examineType == InteractiveItem::ExamineType::AdvancedObject)
        SetAdvancedColliders(*first, false);
}

void ExamineManager::DropObject() {
    // Ends the examination without taking anything. The steps before EndExamination work on
    // objectHeld and firstExamine, which that call empties.
    if (engine::GameObject* held = objectHeld.Get()) held->SendMessage("OnEndExamine");
    SetFloatingIconsVisible(true);
    // A part must hang under the item again before RestoreHeldObject, which reaches it through the
    // item's children.
    if (secondExamine.Get()) SecondExaminedObject(false);
    firstDistance = secondDistance = 0;
    if (engine::Light* light = examineLight.Get()) light->SetEnabled(false);

    RestoreHeldObject();
    if (engine::GameObject* held = objectHeld.Get()) {
        if (isInspect) {
            // An inventory copy has no place in the world to go back to, so it is removed instead
            // of put down.
            engine::Destroy(held);
            isInspect = false;
        } else {
            // The way back is done by a component on the item, since this manager forgets the item
            // right after. ExamineRBs is handed over before EndExamination clears it.
            held->AddComponent<Systems::ObjectPutter>()->Put(objectPosition, objectRotation, putBackTime, putBackRotateTime, ExamineRBs);
        }
    }
    EndExamination(true);
}

// Takes the raised part or the main item. Taking a part leaves the main item held and the
// examination running; taking the main item ends it. With put set, the item stays in the world and
// is just marked as used.
void ExamineManager::TakeObject(bool takeSecond, bool put) {
    SetFloatingIconsVisible(true);
    InteractiveItem* taken = takeSecond ? secondExamine.Get() : firstExamine.Get();
    if (!taken) return;
    // The calls below empty secondExamine or firstExamine, so the taken item needs its own
    // reference. It is checked again before each use because messages and Interact run other code
    // in between.
    engine::Ref<InteractiveItem> takenRef = taken;
    if (secondExamine.Get()) SecondExaminedObject(false);
    if (engine::GameObject* held = objectHeld.Get()) held->SendMessage("OnEndExamine");
    if (!takeSecond) {
        RestoreHeldObject();
        if (put) {
            if (engine::GameObject* held = objectHeld.Get())
                held->AddComponent<Systems::ObjectPutter>()->Put(objectPosition, objectRotation, putBackTime, putBackRotateTime,
                                                                 ExamineRBs);
        }
        // False because the item was taken, not dropped: OnDropObject is not raised.
        EndExamination(false);
    }
    if (InteractiveItem* item = takenRef.Get()) {
        // The pickup itself is left to the interact manager. For the main item it comes after
        // EndExamination, so the examine state is already cleared by then.
        if (InteractManager* crosshair = interact.Get()) crosshair->Interact(&item->gameObject());
    }
    // Taken while it stays in the world: only something to look at from now on.
    if (InteractiveItem* item = takenRef.Get(); item && put) item->itemType = InteractiveItem::ItemType::OnlyExamine;
}

// Common end for dropping and taking: gives the cameras, interface and scripts back, then empties
// the examine state. The controls follow one physics step later. raiseDrop tells a drop from a
// take.
void ExamineManager::EndExamination(bool raiseDrop) {
    Systems::Vorlun_GameManager* manager = Manager();
    InteractiveItem* first = firstExamine.Get();

    // Also stops a title reveal that is still waiting. It has to stay ahead of the two routines
    // started at the end of this method, or it would stop those as well.
    StopAllRoutines();
    reveal_ = {};
    antiSpam = false;
    if (Systems::ScriptManager* rig = scriptManager.Get()) {
        rig->ScriptEnabledGlobal = true;
        rig->IsExamineRaycast = false;
    }
    if (manager) {
        manager->ShowInventory(false);
        manager->ShowExamineName(false, {});
        manager->ShowConsoleCursor(false);
        manager->isExamining = false;
    }
    if (first) {
        first->isExamining = false;
        // Written here, after SetFloatingIconsVisible has run, so the value saved at the lift is
        // the one that remains.
        first->floatingIcon = floatingIconEn;
    }
    if (Systems::FloatingIconManager* icons = floatingItem.Get()) icons->SetAllIconsVisible(true);
    if (DelayEffect* sway = delay.Get()) sway->isEnabled = true;
    SetCameraMasks(DefaultMainCamMask, DefaultArmsCamMask);
    SetActive(paperUI, false);
    if (PlayerFunctions* functions = pfunc.Get()) functions->SetEnabled(true);

    isObjectHeld = isExamining = isReading = isPaper = cursorShown = tryExamine = isInspect = false;
    objectRaycast = nullptr;
    objectHeld = nullptr;
    firstExamine = nullptr;
    secondExamine = nullptr;
    priorityObject = nullptr;
    firstFaceBreak = secondFaceBreak = faceToCameraFirst = faceToCameraSecond = faceToCameraInspect = false;
    ExamineRBs.clear();
    // Raised once the state is empty, so listeners find nothing held.
    if (raiseDrop) OnDropObject.Invoke();
    if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(false);
    // Blocks the Examine key for spamWaitTime after the end too, so a quick second press does not
    // lift the item again at once.
    StartAntiSpam();
    StartRoutine(UnlockAfterPhysicsStep());
}

// Holds back the player controls and the crosshair until a physics step has passed since the
// examination ended.
engine::Routine ExamineManager::UnlockAfterPhysicsStep() {
    co_await engine::WaitForFixedUpdate();
    if (Systems::Vorlun_GameManager* manager = Manager()) manager->LockPlayerControls(true, true, false, 1, false, false, 2);
    if (InteractManager* crosshair = interact.Get()) crosshair->CrosshairVisible(true);
}

// Restarts the wait. Without stopping the earlier one, that routine would clear antiSpam at its
// own time and cut the new wait short.
void ExamineManager::StartAntiSpam() {
    StopRoutine(antiSpam_);
    antiSpam_ = StartRoutine(AntiSpamWait());
}

engine::Routine ExamineManager::AntiSpamWait() {
    antiSpam = true;
    co_await engine::WaitForSeconds(spamWaitTime);
    antiSpam = false;
}

// ---- The name reveal ----------------------------------------------------------------------------

void ExamineManager::ShowExamineText(InteractiveItem& item) {
    // Shows the item's title: at once if it is already known, after a wait if not, and hides the
    // name if the title is empty.
    Systems::Vorlun_GameManager* manager = Manager();
    if (!manager) return;
    if (item.examineTitle.empty()) {
        manager->ShowExamineName(false, {});
        return;
    }
    manager->isExamining = true;
    // Stops a reveal still waiting for another item, for example when a part is raised early, so
    // its title does not appear over the new one.
    StopRoutine(reveal_);
    reveal_ = {};
    if (item.isExamined) {
        manager->ShowExamineName(true, item.examineTitle);
        return;
    }
    reveal_ = StartRoutine(StartExamining(&item));
}

// Waits, shows the title, plays the sound and then marks the item as known. If the examination
// ends or another title is asked for during the wait, the routine is stopped before the marking:
// with a timeToExamine of 2, letting go after 1 s means the full 2 s again next time.
engine::Routine ExamineManager::StartExamining(engine::Ref<InteractiveItem> item) {
    // Items that share the title share the revealed state.
    std::vector<engine::Ref<InteractiveItem>> same;
    // Copied because the item may be gone when the wait is over; the title is shown even then.
    const std::string title = item->examineTitle;
    for (InteractiveItem* other : engine::Runtime::Get().FindObjectsOfType<InteractiveItem>(true))
        if (other->examineTitle == title) same.emplace_back(other);
    co_await engine::WaitForSeconds(timeToExamine);
    if (Systems::Vorlun_GameManager* manager = Manager()) manager->ShowExamineName(true, title);
    InteractiveItem* shown = item.Get();
    // Tested before the loop below sets isExamined, which would otherwise silence the sound for
    // the item being revealed.
    if (shown && !shown->isExamined && examinedSound) {
        Kestrane::Utility::Utilities::PlayOneShot2D(shown->transform().position(), examinedSound, examinedVolume);
    }
    for (const engine::Ref<InteractiveItem>& r : same)
        if (InteractiveItem* other = r.Get()) other->isExamined = true;
}

// ---- Helpers ------------------------------------------------------------------------------------

void ExamineManager::SetFloatingIconsVisible(bool visible) {
    // Hides or restores the icons around an examination. It needs objectHeld and firstExamine, so
    // it has to be called after FirstPhase has set them and before EndExamination clears them.
    engine::GameObject* held = objectHeld.Get();
    Systems::FloatingIconManager* icons = floatingItem.Get();
    if (!held || !firstExamine.Get() || !icons) return;
    for (InteractiveItem* item : engine::Runtime::Get().FindObjectsOfType<InteractiveItem>(true)) {
        if (!icons->ContainsFloatingIcon(&item->gameObject())) continue;
        const bool part = &item->gameObject() != held && item->gameObject().IsChildOf(*held);
        // Parts under the held item go the opposite way to the rest: their icons show while the
        // item is examined and go off afterwards. Other items get their floatingIconState back.
        if (part) {
            item->floatingIcon = !visible;
        } else if (visible) {
            item->floatingIcon = item->floatingIconState;
        } else {
            item->floatingIcon = false;
        }
    }
}

// Changes just the objects that carry a renderer; a child with nothing but a collider keeps its
// layer.
void ExamineManager::SetMeshLayer(engine::GameObject& root, int layer) {
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->gameObject().SetLayer(layer);
}

// Switches collisions between the player's controller and each collider under root, so a held item
// cannot push the player. Does nothing if no ancestor tagged Player has a CharacterController.
void ExamineManager::SetCollideWithPlayer(engine::GameObject& root, bool collide) {
    engine::GameObject* player = gameObject().FindAncestorWithTag("Player");
    auto* controller = player ? player->GetComponent<engine::CharacterController>() : nullptr;
    if (!controller) return;
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true))
        engine::Physics::IgnoreCollision(*collider, *controller, !collide);
}

// Swaps two sets of colliders: collidersEnable is on only during the examination and
// collidersDisable only outside it. The swap decides what the cursor ray can hit on the object.
void ExamineManager::SetAdvancedColliders(const InteractiveItem& item, bool examining) {
    for (const engine::Ref<engine::Collider>& c : item.collidersDisable)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(!examining);
    for (const engine::Ref<engine::Collider>& c : item.collidersEnable)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(examining);
}

void ExamineManager::SetCameraMasks(int main, int arms) {
    if (engine::Camera* cam = PlayerCam.Get()) cam->cullingMask = main;
    if (engine::Camera* cam = ArmsCam.Get()) cam->cullingMask = arms;
}

// ---- Inspecting an inventory copy ---------------------------------------------------------------

void ExamineManager::ExamineObject(engine::GameObject* obj, engine::Vector3 rotation) {
    // Entry point for an object shown from the inventory. It sets the state as if the aim ray had
    // found the object and the key had been pressed, so the next OnFrame step goes through
    // FirstPhase.
    if (!obj) return;
    auto* item = obj->GetComponent<InteractiveItem>();
    if (!item) {
        engine::LogError("ExamineManager", obj->name() + " does not have an InteractiveItem; it is not examined.");
        return;
    }
    firstExamine = item;
    priorityObject = item;
    if (engine::Camera* camera = AimCamera()) {
        const engine::Transform& view = camera->transform();
        // The starting rotation is set once; the flag stays up until EndExamination, so a repeated
        // call moves the object without undoing the player's turning.
        if (!faceToCameraInspect) {
            obj->transform().SetRotation(view.rotation() * engine::Quaternion::Euler(rotation));
            faceToCameraInspect = true;
        }
        obj->transform().SetPosition(view.position() + view.forward() * item->examineDistance.value);
    }
    obj->SetName("Inspect: " + item->examineTitle);
    if (auto* body = obj->GetComponent<engine::Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = false;
    }
    // The copy is never saved.
    if (auto* saver = obj->GetComponent<Systems::SaveObject>()) engine::Destroy(saver);
    SetCollideWithPlayer(*obj, false);
    if (Systems::Vorlun_GameManager* manager = Manager()) manager->isExamining = true;
    isExamining = true;
    // Makes CastAim keep this target, hides the take option and lets DropObject destroy the copy.
    isInspect = true;
    // OnFrame lifts only when objectRaycast is set along with firstExamine; left empty, the
    // examination would be cancelled in the next step.
    objectRaycast = obj;
}

void ExamineManager::Reflect(engine::TypeBuilder<ExamineManager>& type) {
    // Before the drag component, which grabs nothing in a frame in which examine acted.
    type.Priority(-10);
    // Limits both the aim ray and the cursor ray, so it has to contain InteractLayer for items to
    // be found at all.
    type.Field("CullLayers", &ExamineManager::CullLayers);
    type.Field("InteractLayer", &ExamineManager::InteractLayer);
    type.Field("ExamineLayer", &ExamineManager::ExamineLayer);
    type.Field("SecondExamineLayer", &ExamineManager::SecondExamineLayer);
    // These masks replace the cameras' own during an examination. A held item is visible only if
    // one of them includes the layer its renderers were moved to.
    type.Field("MainCameraMask", &ExamineManager::MainCameraMask);
    type.Field("ArmsCameraMask", &ExamineManager::ArmsCameraMask);
    type.Field("SecMainCameraMask", &ExamineManager::SecMainCameraMask);
    type.Field("SecArmsCameraMask", &ExamineManager::SecArmsCameraMask);
    type.Field("pickupSpeed", &ExamineManager::pickupSpeed);
    type.Field("pickupRotateSpeed", &ExamineManager::pickupRotateSpeed);
    type.Field("putBackTime", &ExamineManager::putBackTime);
    type.Field("putBackRotateTime", &ExamineManager::putBackRotateTime);
    type.Field("zoomSpeed", &ExamineManager::zoomSpeed);
    type.Field("rotationDeadzone", &ExamineManager::rotationDeadzone);
    type.Field("rotateSpeed", &ExamineManager::rotateSpeed);
    type.Field("gamepadRotateSpeed", &ExamineManager::gamepadRotateSpeed);
    type.Field("rotateSmoothing", &ExamineManager::rotateSmoothing);
    // In seconds, like spamWaitTime: the wait before an unknown title appears.
    type.Field("timeToExamine", &ExamineManager::timeToExamine);
    type.Field("spamWaitTime", &ExamineManager::spamWaitTime);
    type.Field("examineLight", &ExamineManager::examineLight);
    type.Field("examinedSound", &ExamineManager::examinedSound);
    type.Field("examinedVolume", &ExamineManager::examinedVolume);
    type.Field("pickupRange", &ExamineManager::pickupRange);
}

}  // namespace Vorlun::Player
