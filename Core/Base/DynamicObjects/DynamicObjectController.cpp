/*
 * Lets the player grab the fixture at the centre of the view and drives it for as long as "Use" is
 * held. A frame reads the input, acts on the target that the previous frame's ray found, settles
 * the look and the arms sway, ends a hold that has gone too far, and only then casts the ray for
 * the next frame. A press has two stages: its first frame only prepares the slider, and the drives
 * run from the second frame on, with `isHolding` set. Each way of ending a hold goes through
 * ReleaseObject, which clears the state the press built up.
 */
#include "Core/Base/DynamicObjects/DynamicObjectController.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/InputHandlerUtility.h"
#include "Core/Base/Managers/MainScripts/InteractManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Camera/DelayEffect.h"
#include "Core/Base/Player/Controller/MouseLook.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Slider.h"

#include <algorithm>

namespace Vorlun::Player {

namespace {

using Kestrane::Input::InputHandler;
using Kestrane::Input::InputHandlerUtility;
using Systems::DynamicObject;
using Systems::Type_Axis;
using Systems::Type_Dynamic;
using Systems::Type_Interact;
using Systems::Type_Use;

constexpr const char* Tag = "DynamicObjectController";
constexpr float HintSeconds = 3;
// The on-screen stick drags at half scale.
constexpr float StickDragScale = 0.5f;

// A child of an object destroyed this frame is marked only at the end of the frame.
bool Doomed(const engine::GameObject& object) {
    // The walk begins at the object itself and climbs to the root, so one marked ancestor is
    // enough to give the target up before it is gone.
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (o->IsPendingDestroy()) return true;
    return false;
}

// One critically damped step with the velocity restarted each frame: the same share of the gap
// every frame, whatever the frame time.
float Ease(float current, float target, float smoothing) {
    // The smooth time is a multiple of the frame time, so the frame time cancels out: with a
    // smoothing of 10, a frame of 0.02 s gets a smooth time of 0.2 s and a frame of 0.01 s gets
    // 0.1 s, a tenth per step both times. A larger smoothing makes the drag follow more slowly.
    const float dt = engine::Time::deltaTime();
    float velocity = 0;
    return engine::SmoothDamp(current, target, velocity, dt * smoothing, engine::Mathf::Infinity, dt);
}

engine::Vector3 AxisVector(Type_Axis axis) {
    switch (axis) {
        case Type_Axis::AxisX: return {1, 0, 0};
        case Type_Axis::AxisY: return {0, 1, 0};
        case Type_Axis::AxisZ: return {0, 0, 1};
    }
    // Reached only by a value outside the enum, which an int from level data can hold; such a
    // wheel turns about X.
    return {1, 0, 0};
}

}  // namespace

// ---- Lifecycle ----------------------------------------------------------------------------------

void DynamicObjectController::OnStart() {
    // The InteractManager on this object wins over the shared one, while for the camera the shared
    // one wins over the one on this object. References left null here are tested again at each
    // use, so without a game manager the fixtures still move, just with no hint, slider or look
    // switching.
    interact_ = gameObject().GetComponent<InteractManager>();
    if (!interact_.Get() && InteractManager::HasReference()) interact_ = InteractManager::Instance();
    if (Systems::ScriptManager::HasReference()) mainCamera_ = Systems::ScriptManager::Instance()->MainCamera;
    if (!mainCamera_.Get()) mainCamera_ = gameObject().GetComponent<engine::Camera>();
    if (Systems::Vorlun_GameManager::HasReference()) gameManager_ = Systems::Vorlun_GameManager::Instance();
    if (engine::GameObject* player = gameObject().FindAncestorWithTag("Player")) {
        delay_ = player->GetComponentInChildren<DelayEffect>(true);
    } else {
        engine::LogError(Tag, "No ancestor tagged \"Player\" above " + gameObject().Path() +
                                  "; the arms sway is not switched while a fixture is held.");
    }
}

// ---- The frame step -----------------------------------------------------------------------------

void DynamicObjectController::OnFrame() {
    ReadInput();

    // A fixture that went away while held (destroyed, deactivated) ends the hold as a release
    // would: otherwise neither "Use" nor the distance could end it and the look would stay off.
    if ((isHolding || firstPass) && !TargetAlive()) {
        ReleaseObject();
        isHolding = false;
    }

    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    // While a weapon is zoomed the step below is skipped: no press starts and no drive runs, and a
    // hold already under way keeps its flags. Without a manager nothing counts as zooming.
    const bool zooming = manager && manager->isWeaponZooming;
    if (TargetAlive() && !zooming && isDynamic && !isOutOfDistance) {
        if (UseKey) {
            // With "Use" down for three frames, the first runs FirstPass and the second and third
            // drive. `isHolding` is still false on the first, so the look stays on and the ray may
            // still change the target.
            if (!firstPass) {
                FirstPass();
            } else {
                UseDynamicObject(dynamicObj->dynamicType);
                isHolding = true;
            }
        } else if (isHolding || firstPass) {
            // A press that ended after its first frame is let go as well, so the next press starts
            // with its first pass again and a tap leaves no slider on the screen.
            ReleaseObject();
            isHolding = false;
        }
    }

    // Read only now, because a release above clears the reference; `fixture` is then null and the
    // code below leaves the old fixture alone.
    DynamicObject* fixture = dynamicObj.Get();
    if (isHolding) {
        SetLook(false);
        if (DelayEffect* sway = delay_.Get()) sway->isEnabled = false;
        // Arms the single SetLook(true) in the other branch, which runs on the first frame without
        // a hold. Without this flag the look would be switched on again every idle frame, also
        // over a lock set elsewhere.
        alrLock = false;
        if (fixture) fixture->isHolding = true;
        const engine::Vector3 eye = mainCamera_.Get() ? mainCamera_->transform().position() : transform().position();
        // Measured to the fixture's origin, not to the point that was hit, so a wide door counts
        // from its pivot. The limit itself is already too far: with a MaxHoldDistance of 0 a hold
        // ends on the frame it begins.
        if (engine::GameObject* target = raycastObject.Get())
            isOutOfDistance = engine::Distance(target->transform().position(), eye) >= MaxHoldDistance;
    } else {
        if (!alrLock) {
            SetLook(true);
            alrLock = true;
        }
        if (fixture) fixture->isHolding = false;
    }

    // Has to follow the hold block, which sets the flag. ReleaseObject clears it again, so the
    // next press is not barred, and the look comes back on the following frame.
    if (isOutOfDistance) ReleaseObject();

    SearchTarget();
}

void DynamicObjectController::ReadInput() {
    // Until the input is ready, `UseKey` and `mouseInput` keep their last values. With the device
    // None only the button is refreshed and the drag keeps its last value.
    if (!InputHandler::InputIsInitialized()) return;
    UseKey = InputHandler::ReadButton("Use", "Default");
    const InputHandler::Device device = InputHandler::CurrentDevice();
    if (device == InputHandler::Device::MouseKeyboard) {
        mouseInput = InputHandler::ReadInput<engine::Vector2>("Look", "PlayerExtra");
    } else if (device != InputHandler::Device::None) {
        mouseInput = InputHandler::ReadInput<engine::Vector2>("Move", "Default") * StickDragScale;
    }
}

bool DynamicObjectController::TargetAlive() const {
    // Both references are needed: when the ray hits nothing, SearchTarget clears only
    // `raycastObject`, so `dynamicObj` may still name the fixture looked at before.
    const engine::GameObject* target = raycastObject.Get();
    const DynamicObject* fixture = dynamicObj.Get();
    return target && fixture && target->activeInHierarchy() && !Doomed(*target) && !fixture->IsPendingDestroy();
}

void DynamicObjectController::SearchTarget() {
    InteractManager* crosshair = interact_.Get();
    engine::Camera* camera = mainCamera_.Get();
    if (!crosshair || !camera) {
        // This runs every frame, so the flag keeps the log to a single entry.
        if (!searchReported_) {
            searchReported_ = true;
            engine::LogError(Tag, std::string("No ") + (crosshair ? "main camera" : "InteractManager") + " for " +
                                      gameObject().Path() + "; no fixture is targeted.");
        }
        return;
    }
    const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(ray.origin, ray.direction, crosshair->RaycastRange, crosshair->cullLayers);
    // A held fixture stays the target whatever the ray sees.
    if (isHolding) return;
    if (hit && IsDynamicObject(*hit)) {
        // The collider's own object is preferred, exactly as in IsDynamicObject. The two picks
        // must stay the same, or the component tested there would not be the one fetched here.
        engine::GameObject* object = hit->collider ? &hit->collider->gameObject() : hit->gameObject;
        raycastObject = object;
        dynamicObj = object->GetComponent<DynamicObject>();
        isDynamic = true;
    } else {
        raycastObject.Reset();
        // A ray into empty space leaves `isDynamic` as it was; the cleared `raycastObject` is what
        // stops the next frame from driving.
        if (hit) isDynamic = false;
    }
}

bool DynamicObjectController::IsDynamicObject(const engine::RaycastHit& hit) const {
    const engine::GameObject* object = hit.collider ? &hit.collider->gameObject() : hit.gameObject;
    return object && object->layer() == InteractLayer && object->GetComponent<DynamicObject>();
}

// ---- The first frame of a press -----------------------------------------------------------------

void DynamicObjectController::FirstPass() {
    // Only these two kinds have a progress to show; the others just spend the frame. `firstPass`
    // is set for all kinds, or the drives would never be reached.
    if (DynamicObject* fixture = dynamicObj.Get()) {
        if (fixture->dynamicType == Type_Dynamic::Valve) ValvePass();
        if (fixture->dynamicType == Type_Dynamic::LongUse) LongPass();
    }
    firstPass = true;
}

void DynamicObjectController::ValvePass() {
    DynamicObject& valve = *dynamicObj;
    // A valve resumes where it was left: let go at 0.4, it shows 0.4 on the next press. At 1 it is
    // finished and shows no slider.
    if (valve.rotateValue < 1) ShowSlider(valve.rotateValue, true);
}

void DynamicObjectController::LongPass() {
    DynamicObject& fixture = *dynamicObj;
    // A completed fixture shows nothing until its charger resets it.
    if (fixture.currentTime < fixture.totalTime) {
        // Unlike a valve, an interrupted hold starts over: 2 of 5 seconds held and then let go
        // count for nothing on the next press.
        fixture.currentTime = 0;
        ShowSlider(0, true);
    }
}

// ---- The drives ---------------------------------------------------------------------------------

void DynamicObjectController::UseDynamicObject(Type_Dynamic kind) {
    switch (kind) {
        case Type_Dynamic::Door: IsDoor(); break;
        case Type_Dynamic::Drawer:
        case Type_Dynamic::MovableInteract: IsDrawer(); break;
        case Type_Dynamic::Lever: IsLever(); break;
        case Type_Dynamic::Valve: IsValve(); break;
        case Type_Dynamic::LongUse: IsLong(); break;
    }
}

bool DynamicObjectController::GetDynamicUseType() {
    DynamicObject* fixture = dynamicObj.Get();
    // Having the key is enough, even while `useType` still says Locked or Jammed. Only doors and
    // the drawer kinds ask this; levers, valves and timed fixtures are driven without it.
    if (!fixture || fixture->hasKey || (fixture->useType != Type_Use::Locked && fixture->useType != Type_Use::Jammed))
        return true;
    // Shown again every held frame, so it stays up while the player keeps trying.
    if (!fixture->customText.empty())
        if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->ShowHintPopup(fixture->customText, HintSeconds);
    return false;
}

void DynamicObjectController::IsDoor() {
    // The lock test comes first on purpose of its side effect: a locked door that moves by
    // animation shows its hint too, though it is never dragged here.
    if (GetDynamicUseType() && dynamicObj->interactType == Type_Interact::Mouse)
        DriveHinge(mouseInput.x, doorDragSmoothing, doorMoveSpeed);
}

void DynamicObjectController::IsDrawer() {
    if (!GetDynamicUseType()) return;
    DynamicObject& drawer = *dynamicObj;
    if (drawer.interactType != Type_Interact::Mouse) return;
    const float drag = drawer.reverseMove ? -mouseInput.y : mouseInput.y;
    // The drawer eases and moves itself.
    drawer.mouseInput = drag * drawerMoveSpeed;
    drawer.mouseSmoothing = drawerDragSmoothing;
}

void DynamicObjectController::IsLever() {
    if (dynamicObj->interactType == Type_Interact::Mouse) DriveHinge(mouseInput.y, levelDragSmoothing, leverMoveSpeed);
}

void DynamicObjectController::IsValve() {
    DynamicObject& valve = *dynamicObj;
    if (valve.rotateValue >= 1) return;
    // A fixed turn per frame: the wheel's spin is a sight, the progress below is what counts.
    valve.transform().Rotate(AxisVector(valve.turnAxis) * -valve.valveTurnSpeed);
    // Progress depends on time alone: a valveSliderSpeed of 0.25 fills it in 4 seconds of holding.
    // MoveTowards stops at 1 and does not overshoot, and from then on the test at the top keeps
    // the wheel still.
    valve.rotateValue = engine::Mathf::MoveTowards(valve.rotateValue, 1, engine::Time::deltaTime() * valveSliderSpeed);
    ShowSlider(valve.rotateValue, true);
}

void DynamicObjectController::IsLong() {
    DynamicObject& fixture = *dynamicObj;
    // Keeps `onEndAction` to one call per completion, since the time stays at or above the total
    // until it is reset. It also returns for a total of 0, so the division below never has a zero
    // divisor.
    if (fixture.currentTime >= fixture.totalTime) return;
    fixture.currentTime += engine::Time::deltaTime();
    // The last step can overshoot: 1.99 s plus a frame of 0.02 s against a total of 2 s gives
    // 1.005, which is cut to 1.
    ShowSlider(std::min(fixture.currentTime / fixture.totalTime, 1.0f), true);
    if (fixture.currentTime >= fixture.totalTime) {
        fixture.onEndAction.Invoke();
        ShowSlider(1, false);
    }
}

void DynamicObjectController::DriveHinge(float input, float smoothing, float moveSpeed) {
    mouseSmooth = Ease(mouseSmooth, input, smoothing);
    engine::HingeJoint* hinge = TargetHinge();
    if (!hinge) return;
    // The eased drag sets speed and direction, while the force depends on the gain alone: a drag
    // of 0.5 with a gain of 4 gives a target velocity of 20 and a force of 40. A gain of 0 leaves
    // the motor without force.
    hinge->motorTargetVelocity = mouseSmooth * moveSpeed * 10;
    hinge->motorForce = moveSpeed * 10;
    hinge->useMotor = true;
}

engine::HingeJoint* DynamicObjectController::TargetHinge() const {
    // The joint the fixture names goes first, as it may sit on another object; the hinge on the
    // targeted object is the fallback.
    if (const DynamicObject* fixture = dynamicObj.Get(); fixture && fixture->Joint.Get()) return fixture->Joint.Get();
    engine::GameObject* target = raycastObject.Get();
    return target ? target->GetComponent<engine::HingeJoint>() : nullptr;
}

// ---- Release ------------------------------------------------------------------------------------

void DynamicObjectController::ReleaseObject() {
    // Fetched before the references are cleared, and null if the fixture is already destroyed, so
    // a release works in both cases. The look is not restored here: OnFrame does that once it sees
    // `isHolding` false.
    DynamicObject* fixture = dynamicObj.Get();
    if (fixture) fixture->mouseInput = 0;
    isHolding = false;
    if (DelayEffect* sway = delay_.Get()) sway->isEnabled = true;
    raycastObject.Reset();
    isOutOfDistance = false;
    firstPass = false;
    mouseSmooth = 0;
    if (fixture) fixture->isHolding = false;
    dynamicObj.Reset();
    ShowSlider(0, false);
    if (InputHandler::InputIsInitialized() && InputHandlerUtility::IsGamepadDevice(InputHandler::CurrentDevice()) == 1)
        if (Systems::Vorlun_GameManager* manager = gameManager_.Get())
            manager->LockPlayerControls(true, true, false, 0, false, false, 0);
}

// ---- HUD and look -------------------------------------------------------------------------------

engine::Slider* DynamicObjectController::ValveSlider() const {
    Systems::Vorlun_GameManager* manager = gameManager_.Get();
    return manager ? manager->userInterface.ValveSlider.Get() : nullptr;
}

void DynamicObjectController::ShowSlider(float value, bool visible) {
    // Valves and timed fixtures share this one slider, so both pass their progress as a share from
    // 0 to 1.
    engine::Slider* slider = ValveSlider();
    if (!slider) return;
    slider->SetValue(value);
    slider->gameObject().SetActive(visible);
}

void DynamicObjectController::SetLook(bool enabled) {
    if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->LockScript<MouseLook>(enabled);
}

void DynamicObjectController::Reflect(engine::TypeBuilder<DynamicObjectController>& type) {
    // Before the fixtures, which then see this frame's hold and input.
    type.Priority(-5);
    // Only the authored values are registered, not the state of a hold. The speeds and
    // MaxHoldDistance start at 0 in the class, so they need a value before anything can be
    // dragged.
    type.Field("InteractLayer", &DynamicObjectController::InteractLayer).Range(0, 31);
    type.Field("MaxHoldDistance", &DynamicObjectController::MaxHoldDistance);
    type.Field("doorMoveSpeed", &DynamicObjectController::doorMoveSpeed);
    type.Field("leverMoveSpeed", &DynamicObjectController::leverMoveSpeed);
    type.Field("drawerMoveSpeed", &DynamicObjectController::drawerMoveSpeed);
    type.Field("valveSliderSpeed", &DynamicObjectController::valveSliderSpeed);
    type.Field("doorDragSmoothing", &DynamicObjectController::doorDragSmoothing);
    type.Field("drawerDragSmoothing", &DynamicObjectController::drawerDragSmoothing);
    type.Field("levelDragSmoothing", &DynamicObjectController::levelDragSmoothing);
}

}  // namespace Vorlun::Player
