/*
 * Plays a finger on the controls: a walk becomes stick and run input, a tap a press and a later
 * release. Walk fixes the target and the control paths and steers once; after that AfterFrame must
 * be called each frame, because it releases pending taps and steers again until Steer ends the
 * walk through Stop. Push and HoldRun send only changes, judged against pushed_ and runHeld_, so
 * those two must match what the controls were last told.
 */
#include "App/Thumb.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Player/Controller/PlayerController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputControlNames.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/ExecuteEvents.h"
#include "Engine/UI/OnScreenButton.h"
#include "Engine/UI/OnScreenStick.h"
#include "Engine/UI/PointerEventData.h"

#include <cmath>
#include <cstdio>

namespace {

// The first bound pad path of a game action ("Move" → "<Gamepad>/leftStick"), else `fallback`.
std::string PadPathOf(std::string_view action, const char* fallback) {
    const engine::InputAction* a = Kestrane::Input::InputHandler::GetInputAction(action);
    if (a) {
        for (const engine::InputBinding& b : a->Bindings()) {
            std::string layout, control;
            // The layout must be exactly "Gamepad"; an unknown action or one with no such binding
            // ends at the fallback.
            if (b.IsBound() && engine::InputControlNames::Split(b.EffectivePath(), layout, control) && layout == "Gamepad")
                return b.EffectivePath();
        }
    }
    return fallback;
}

// Two decimals, rounded first so a value just below zero prints as 0.00, not -0.00.
std::string TwoDecimals(float v) {
    char buffer[32];
    double rounded = std::round(static_cast<double>(v) * 100.0) / 100.0;
    // Negative zero compares equal to 0, so this replaces it with plain zero: -0.004 rounds to
    // -0.0 and would otherwise print its sign.
    if (rounded == 0) rounded = 0;
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    return buffer;
}

}  // namespace

Vorlun::Player::PlayerController* Thumb::FindPlayer(engine::Vector3& bottom, std::string& error) {
    using Vorlun::Player::PlayerController;
    PlayerController* player = engine::Runtime::Get().FindObjectOfType<PlayerController>(false);
    // A player without a capsule counts as no player, and `bottom` is then left as it was.
    engine::CharacterController* capsule = player ? player->CharacterControl() : nullptr;
    if (!capsule) {
        error = "no player in the scene";
        return nullptr;
    }
    engine::Vector3 centre;
    float radius = 0;
    float height = 0;
    capsule->WorldCapsule(centre, radius, height);
    // Half the height below the centre: centre y 1.0 and height 1.8 give a bottom at 0.1.
    bottom = centre - engine::Vector3(0, height / 2, 0);
    return player;
}

std::string Thumb::PointText(engine::Vector3 p) {
    return "(" + TwoDecimals(p.x) + ", " + TwoDecimals(p.y) + ", " + TwoDecimals(p.z) + ")";
}

engine::OnScreenStick* Thumb::StickFor(std::string_view controlPath) {
    for (engine::OnScreenStick* stick : engine::Runtime::Get().FindObjectsOfType<engine::OnScreenStick>())
        if (stick->isActiveAndEnabled() && stick->controlPath == controlPath) return stick;
    return nullptr;
}

bool Thumb::Walk(engine::Vector2 to, bool run, std::string& error) {
    engine::Vector3 bottom;
    Vorlun::Player::PlayerController* player = FindPlayer(bottom, error);
    if (!player) return false;
    // Comes after the player check, so a failed call leaves the old walk going, and before the
    // fields below change, so the old stick and run control are the ones let go.
    if (walking_) Stop();
    walking_ = true;
    to_ = to;
    run_ = run;
    player_ = engine::Ref<Vorlun::Player::PlayerController>(player);
    movePath_ = PadPathOf("Move", "<Gamepad>/leftStick");
    runPath_ = PadPathOf("Run", "<Gamepad>/leftStickPress");
    engine::OnScreenStick* stick = StickFor(movePath_);
    stick_ = engine::Ref<engine::OnScreenStick>(stick);
    // Kept apart from stick_, which is also empty once its stick is destroyed: together they tell
    // a lost stick from a scene that had none.
    onScreenPad_ = stick != nullptr;
    started_ = progressAt_ = engine::Time::time();
    closest_ = engine::Vector2(to.x - bottom.x, to.y - bottom.z).Magnitude();
    // Pushes at once instead of waiting for AfterFrame. A target already within reach ends the
    // walk here, and Walk still returns true.
    Steer();
    return true;
}

void Thumb::Steer() {
    if (!walking_) return;
    engine::Vector3 bottom;
    std::string error;
    Vorlun::Player::PlayerController* player = FindPlayer(bottom, error);
    if (!player || player != player_.Get() || (onScreenPad_ && !stick_.IsValid())) {
        Stop();  // the scene changed under the walk: its point belongs to the last one
        return;
    }
    const engine::Vector2 left{to_.x - bottom.x, to_.y - bottom.z};
    const float distance = left.Magnitude();
    if (distance <= ArriveMetres) {
        Stop();
        return;
    }
    const double now = engine::Time::time();
    // Progress is measured against the best distance so far, not the last frame's. With closest_
    // at 5.00, reaching 4.96 leaves the timer running and 4.94 restarts it, so slow gains add up
    // until they pass the threshold.
    if (distance < closest_ - BlockedMetres) {
        closest_ = distance;
        progressAt_ = now;
    }
    if (now - progressAt_ >= BlockedSeconds || now - started_ >= WalkSeconds) {
        Stop();
        print_("note: walk stopped short at " + PointText(bottom));
        return;
    }
    // The stick's y is the body's forward, its x the body's right.
    const engine::Vector3 local = player->transform().InverseTransformDirection({left.x, 0, left.y});
    engine::Vector2 direction{local.x, local.z};
    // Guards against normalizing a vector with almost no length after the turn into the body's
    // frame; straight ahead stands in.
    direction = direction.SqrMagnitude() > 1e-12f ? direction.Normalized() : engine::Vector2{0, 1};
    Push(direction);
    // The game latches a run on a press while the stick points well ahead and drops it when it
    // does not: press again each time the walk turns ahead once more.
    HoldRun(run_ && direction.y >= 0.7f);
}

void Thumb::Push(engine::Vector2 direction) {
    // Walking pushes have length one and Stop resets pushed_ to zero, so the first push of a new
    // walk is never skipped.
    if (direction == pushed_) return;
    pushed_ = direction;
    if (engine::OnScreenStick* stick = stick_.Get())
        stick->SetDirection(direction);
    else
        engine::Input().SetControl(movePath_, direction);
}

void Thumb::HoldRun(bool held) {
    if (held == runHeld_) return;
    runHeld_ = held;
    // Tests the flag and not stick_, so a run pressed through the on-screen route is released the
    // same way even if the stick has gone.
    if (onScreenPad_) {
        if (held)
            engine::Input().OnScreenPress(runPath_);
        else
            engine::Input().OnScreenRelease(runPath_);
    } else {
        engine::Input().SetControl(runPath_, held ? 1.0f : 0.0f);
    }
}

void Thumb::Stop() {
    if (!walking_) return;
    walking_ = false;
    if (engine::OnScreenStick* stick = stick_.Get())
        stick->SetDirection({});
    else if (!onScreenPad_)
        engine::Input().SetControl(movePath_, engine::Vector2{});
    pushed_ = {};
    // Needs this walk's runPath_ and onScreenPad_, which stay set until the next Walk replaces
    // them.
    HoldRun(false);
    stick_ = nullptr;
    player_ = nullptr;
}

bool Thumb::Tap(std::string_view name, std::string& error) {
    // Inactive buttons are searched too, so a hidden one can be reported as such instead of as
    // missing.
    for (engine::OnScreenButton* button : engine::Runtime::Get().FindObjectsOfType<engine::OnScreenButton>(true)) {
        engine::GameObject& object = button->gameObject();
        if (object.name() != name) continue;
        if (!button->isActiveAndEnabled()) {
            error = "\"" + std::string(name) + "\" is hidden";
            return false;
        }
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(
            &object, "OnPointerDown", [&](engine::IPointerDownHandler& h) { h.OnPointerDown(data); });
        taps_.emplace_back(object);
        return true;
    }
    return false;
}

void Thumb::AfterFrame() {
    // The frame just run read the taps made before it: let go now, so the next frame reads the
    // release.
    std::vector<engine::Ref<engine::GameObject>> taps = std::move(taps_);
    // Emptied before any handler runs, so a tap made from inside one waits for the next call and
    // does not disturb the loop.
    taps_.clear();
    for (const auto& ref : taps) {
        engine::GameObject* object = ref.Get();
        // The press itself may have led to the object's destruction; there is then nothing to
        // release.
        if (!object) continue;
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(
            object, "OnPointerUp", [&](engine::IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    Steer();
}
