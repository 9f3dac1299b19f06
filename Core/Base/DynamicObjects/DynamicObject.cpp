/*
 * Runs one fixture whose dynamicType picks the branch taken in set-up, in each frame, on use, and
 * in saving and restoring. Set-up runs once and caches components, the starting lock and the
 * resting yaw; after that OnFrame turns the pose into open states, sounds and events. UseObject
 * tries the lock first and then toggles animated fixtures, while routines put off the unlock and
 * the lever events until a sound or clip has ended. Mouse fixtures read isHolding and mouseInput,
 * which the code driving them supplies. A restore may come before set-up, so restored_ and load
 * keep the later steps from overwriting it.
 */
#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Rounding.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Storage/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vorlun::Systems {

namespace {

constexpr const char* kTag = "DynamicObject";
using Json = nlohmann::ordered_json;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Reads the keys of one save block; every key that is missing or of the wrong type is noted, so
// the rest of the block still restores and one line names what was skipped.
class BlockReader {
public:
    explicit BlockReader(const Json& block) : block_(block) {}
    // The output is written only on success, so a missing, mistyped or non-finite value leaves the
    // caller's current one in place. Whole numbers are accepted too.
    bool Number(const char* key, float& out) {
        const Json* v = Find(key);
        if (!v || !v->is_number()) return Miss(key);
        const double d = v->get<double>();
        if (!std::isfinite(d)) return Miss(key);
        out = static_cast<float>(d);
        return true;
    }
    // Stricter than Number: a value written as 2.0 is held as a floating-point number and is
    // refused.
    bool Integer(const char* key, int& out) {
        const Json* v = Find(key);
        if (!v || !v->is_number_integer()) return Miss(key);
        out = v->get<int>();
        return true;
    }
    bool Bool(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v || !v->is_boolean()) return Miss(key);
        out = v->get<bool>();
        return true;
    }
    // Both parts must pass before the output changes, so a half-readable position is never
    // applied.
    bool Vector2(const char* key, engine::Vector2& out) {
        const Json* v = Find(key);
        if (!v || !v->is_object() || !v->contains("x") || !v->contains("y") || !(*v)["x"].is_number() ||
            !(*v)["y"].is_number())
            return Miss(key);
        const double x = (*v)["x"].get<double>(), y = (*v)["y"].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y)) return Miss(key);
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    void Report(const engine::GameObject& owner) const {
        if (missed_.empty()) return;
        engine::LogError(kTag, "The saved block of " + owner.Path() + " lacks or mistypes " + missed_ +
                                   "; the rest of it was restored.");
    }

private:
    const Json* Find(const char* key) const {
        if (!block_.is_object()) return nullptr;
        auto it = block_.find(key);
        return it == block_.end() ? nullptr : &*it;
    }
    // Returns false so that a reader can note the key and fail in one statement. Two misses build
    // the text "door_angle", "is_locked", which Report puts in its single line.
    bool Miss(const char* key) {
        missed_ += (missed_.empty() ? "\"" : ", \"") + std::string(key) + "\"";
        return false;
    }
    // A reference, not a copy: the block must outlive the reader, as it does for the local reader
    // in OnLoad.
    const Json& block_;
    std::string missed_;
};

// The test relies on Jammed being the highest enumerator. A use type added after it would be
// refused both here on restore and in ParseUseType until this bound moves.
bool ValidUseType(int value) { return value >= 0 && value <= static_cast<int>(Type_Use::Jammed); }

}  // namespace

// Takes the short way round the circle: a reference of 350 and an angle of 10 give 20, not -340.
float DynamicObject::SignedYawDifference(float reference, float angle) { return engine::Mathf::DeltaAngle(reference, angle); }

// Only looks and never unlocks. Being const, it uses the inventory instance without caching it,
// which TryUnlock does; with no inventory at all the answer is false.
bool DynamicObject::CheckHasKey() const {
    if (keyType == Type_Key::Inventory) {
        const Inventory* inv = inventory.Get();
        if (!inv && Inventory::HasReference()) inv = Inventory::Instance();
        return inv && inv->CheckItemInventory(keyID);
    }
    return hasKey;
}

// ---- Set-up

void DynamicObject::OnCreate() { SetUp(); }

void DynamicObject::SetUp() {
    // The flag goes up before any work, so set-up happens at most once, whichever call comes
    // first.
    if (setUp_) return;
    setUp_ = true;
    body_ = gameObject().GetComponent<engine::Rigidbody>();
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    // A restore that came before the set-up keeps its lock state.
    const bool keepLock = restored_;
    // The driver turns Mouse levers through the same hinge motor as doors.
    if (interactType == Type_Interact::Mouse && dynamicType == Type_Dynamic::Lever)
        Joint = gameObject().GetComponent<engine::HingeJoint>();

    switch (dynamicType) {
    case Type_Dynamic::Door:
        if (interactType == Type_Interact::Mouse) {
            Joint = gameObject().GetComponent<engine::HingeJoint>();
            if (!Joint.Get()) {
                engine::Transform* parent = transform().parent();
                engine::LogError(kTag, (parent ? parent->gameObject().name() : gameObject().name()) +
                                           " requires Hinge Joint Component!");
                return;
            }
        }
        // Locked and Jammed both start locked; they differ later in how the lock is released.
        if (!keepLock) isLocked = useType != Type_Use::Normal;
        if (interactType == Type_Interact::Mouse) {
            // A locked mouse door is held by its frozen body with the hinge limits off. OnFrame
            // reverses both once isLocked is false, so the two settings must stay paired.
            SetRotationFrozen(isLocked);
            Joint->useLimits = !isLocked;
        }
        break;
    case Type_Dynamic::Drawer:
        if (Player::PlayerController::HasReference()) {
            // The player's collider has to join the list before the loop below runs, or the drawer
            // would still collide with the player.
            if (engine::Collider* playerCollider = Player::PlayerController::Instance()->gameObject().GetComponent<engine::Collider>())
                IgnoreColliders.emplace_back(playerCollider);
        }
        if (!keepLock) isLocked = useType != Type_Use::Normal;
        if (interactType == Type_Interact::Mouse && drawerDragSounds) {
            if (reverseMove) std::swap(minMaxMove.x, minMaxMove.y);
            if (!audio_.Get())
                engine::LogError("Drawer", "You have activated the Audio Drag Sounds feature, you must attach an "
                                           "AudioSource component to the object.");
        }
        break;
    // Cleared even after a restore, since a lever's saved block carries no lock state.
    case Type_Dynamic::Lever: isLocked = false; break;
    case Type_Dynamic::MovableInteract:
        // Overrides the authored use and interact types: this kind is only ever moved by the mouse
        // and cannot be locked.
        useType = Type_Use::Normal;
        interactType = Type_Interact::Mouse;
        isLocked = false;
        break;
    case Type_Dynamic::Valve:
    case Type_Dynamic::LongUse: break;
    }

    if (engine::Collider* own = gameObject().GetComponent<engine::Collider>()) {
        for (const auto& other : IgnoreColliders)
            if (engine::Collider* c = other.Get(); c && c != own) engine::Physics::IgnoreCollision(*own, *c);
    }
    // Every door threshold is measured from this yaw, so it is taken once. If OnLoad came first it
    // has already stored the value, before turning the door.
    if (!defaultAngleTaken_) {
        defaultAngle = transform().eulerAngles().y;
        defaultAngleTaken_ = true;
    }
    // May find nothing this early; CheckHasKey and TryUnlock look again when they need the
    // inventory.
    if (Inventory::HasReference()) inventory = Inventory::Instance();
}

void DynamicObject::OnStart() { StartRoutine(StartUpRoutine()); }

engine::Routine DynamicObject::StartUpRoutine() {
    // A restore that arrives within this tenth of a second sets restored_ in time to keep
    // DelayedSetUp from replacing the restored pose.
    co_await engine::WaitForSeconds(0.1);
    DelayedSetUp();
}

void DynamicObject::DelayedSetUp() {
    // A restored fixture keeps its restored pose and open state.
    if (useSR && !restored_) {
        // Marked open along with the turn, so a starting rotation past the opening threshold does
        // not make UpdateDoor play the opening sound.
        isOpened = true;
        transform().SetLocalEulerAngles(startingRotation);
    }
    // UpdateDoor leaves before its open and closed tests while load is set; clearing it here
    // starts them.
    load = false;
}

void DynamicObject::SetRotationFrozen(bool frozen) const {
    if (engine::Rigidbody* rb = body_.Get()) rb->SetFreezeRotation(frozen);
}

// ---- Helpers

void DynamicObject::PlayAtFixture(const std::shared_ptr<engine::AudioClip>& clip, float volume) const {
    if (clip) engine::AudioSource::PlayClipAtPoint(clip, transform().position(), volume);
}

// A fixture without an Animation counts as not playing, so the routines that wait for a clip carry
// on at once and UseObject is not held back.
bool DynamicObject::AnimationPlaying() const {
    engine::Animation* animation = m_Animation.Get();
    return animation && animation->isPlaying();
}

void DynamicObject::PlayClip(const std::string& clipName) const {
    engine::Animation* animation = m_Animation.Get();
    if (animation && !clipName.empty()) animation->Play(clipName);
}

// ---- Each frame

void DynamicObject::OnFrame() {
    const float dt = engine::Time::deltaTime();
    // The unlocking paths only clear isLocked; this step does the rest, making the type Normal and
    // freeing the hinge. It runs before the per-type update, so a door released by its planks
    // below is freed one frame later.
    if (CanLockType() && !isLocked) {
        useType = Type_Use::Normal;
        if (interactType == Type_Interact::Mouse) {
            if (engine::HingeJoint* hinge = Joint.Get()) {
                hinge->useLimits = true;
                SetRotationFrozen(false);
            }
        }
    }
    switch (dynamicType) {
    case Type_Dynamic::Door: UpdateDoor(dt); break;
    case Type_Dynamic::Drawer:
        if (interactType == Type_Interact::Mouse) UpdateDrawer(dt);
        break;
    case Type_Dynamic::MovableInteract: UpdateMovable(); break;
    case Type_Dynamic::Valve: UpdateValve(); break;
    case Type_Dynamic::Lever: UpdateLever(); break;
    case Type_Dynamic::LongUse: break;
    }
    // Re-arms the valve sound while nobody holds the fixture. During a hold the flag stays down
    // once UpdateValve has used it, which gives one sound loop for each hold.
    if (!isHolding) turnSound = true;
}

void DynamicObject::UpdateDoor(float dt) {
    Angle = transform().eulerAngles().y;
    if (GetLockStatus() && useJammedPlanks) {
        // A plank pulled off (or gone) no longer holds the door.
        std::erase_if(Planks, [](const engine::Ref<engine::Rigidbody>& plank) {
            const engine::Rigidbody* rb = plank.Get();
            return !rb || !rb->isKinematic;
        });
        // Only the lock flag changes here. A jammed door whose list is empty from the start
        // unlocks on its first pass.
        if (Planks.empty()) isLocked = false;
    }
    if (interactType != Type_Interact::Mouse) return;
    engine::HingeJoint* hinge = Joint.Get();
    if (!hinge) return;
    // Once let go, the motor runs down at doorStopSpeed per second: a speed of 60 with a
    // doorStopSpeed of 30 reaches zero in two seconds.
    if (!isHolding) hinge->motorTargetVelocity = engine::Mathf::MoveTowards(hinge->motorTargetVelocity, 0, dt * doorStopSpeed);

    // The lower limit tells which way the door swings: a minimum of -90 means it opens towards
    // smaller yaw, a minimum of 0 towards larger.
    const bool lowerSide = hinge->minLimit < -1;
    // These two thresholds only feed the debug text; the real test further down works on the
    // signed turn.
    const float openAt = lowerSide ? defaultAngle - 2 : defaultAngle + 2;
    const float closeAt = lowerSide ? defaultAngle - 0.5f : defaultAngle + 0.5f;
    if (DebugAngle) {
        using engine::NumberText;
        const char* cmp = lowerSide ? "<=" : ">=";
        const char* back = lowerSide ? ">=" : "<=";
        engine::Log(kTag, "Angle(" + NumberText::Format(Angle) + ") " + cmp + " Open(" + NumberText::Format(openAt) +
                              ") " + back + " Close(" + NumberText::Format(closeAt) + ") isOpened: " + BoolText(isOpened));
    }
    if (load) return;
    // The yaw wraps at 0/360, so the door's turn is read as the short signed difference.
    const float turn = SignedYawDifference(defaultAngle, Angle);
    // The gap between 2 and 0.5 degrees keeps a door resting near the threshold from repeating its
    // sounds. With a resting yaw of 359 and no lower side, a yaw of 2 is a turn of 3 and opens; at
    // 0.5 the turn is 1.5 and nothing changes; at 359.3 it is 0.3 and the door closes.
    const bool open = lowerSide ? turn <= -2 : turn >= 2;
    const bool closed = lowerSide ? turn >= -0.5f : turn <= 0.5f;
    if (open && !isOpened) {
        PlayAtFixture(Open, 1);
        PlayClip(knobAnim);
        isOpened = true;
    } else if (closed && isOpened) {
        PlayAtFixture(Close, 1);
        isOpened = false;
    }
}

void DynamicObject::UpdateDrawer(float dt) {
    float velocity = 0;
    mouseSmooth = engine::SmoothDamp(mouseSmooth, mouseInput, velocity, dt * mouseSmoothing, engine::Mathf::Infinity, dt);
    engine::AudioSource* source = drawerDragSounds ? audio_.Get() : nullptr;
    // Volume follows speed: 0.02 gives 0.3, and anything from about 0.067 up is capped at 1. It is
    // skipped once the drag has stopped, so that it does not undo the fade-out below.
    if (source && !dragSoundStopped) source->volume = std::min(std::fabs(mouseSmooth) * 15, 1.0f);

    engine::Vector3 local = transform().localPosition();
    // A reference into the local copy, so the code below moves the chosen axis without branching
    // again; the result takes effect only when the whole vector is set back.
    float& slide = moveWithX ? local.x : local.z;
    slide += mouseSmooth * 0.1f;
    // Here y is the lower bound and x the upper one: with x at 0 and y at -0.4, a slide of -0.45
    // is brought back to -0.4.
    if (slide < minMaxMove.y)
        slide = minMaxMove.y;
    else if (slide > minMaxMove.x)
        slide = minMaxMove.x;
    transform().SetLocalPosition(local);

    if (!source) return;
    // The sound limits compare distances from zero and leave a margin of 0.05 at each end, so
    // pushing against a stop is silent. With x at 0, y at -0.4 and no reverseMove, opening sounds
    // while the distance is below 0.35 and closing while it is above 0.05.
    const float g = std::fabs(slide);
    const float opening = reverseMove ? std::fabs(minMaxMove.x) + 0.05f : std::fabs(minMaxMove.y) - 0.05f;
    const float closing = reverseMove ? std::fabs(minMaxMove.y) - 0.05f : std::fabs(minMaxMove.x) + 0.05f;
    std::shared_ptr<engine::AudioClip> drag;
    bool dragging = false;
    if (g < opening && mouseSmooth < -drawerDragPlay) {
        drag = Open;
        dragging = true;
    } else if (mouseSmooth > 0 && g > closing && std::fabs(mouseSmooth) > drawerDragPlay) {
        drag = Close;
        dragging = true;
    }
    if (dragging) {
        // Assigned only when the direction changes, so a clip that is already running is left
        // alone.
        if (source->clip != drag) source->clip = drag;
        dragSoundStopped = false;
        if (!source->isPlaying() && source->clip) source->Play();
        return;
    }
    // Fades at four units per second, so full volume takes about a quarter of a second to die away
    // before the source is stopped.
    dragSoundStopped = true;
    if (source->volume > 0.01f) {
        source->volume = engine::Mathf::MoveTowards(source->volume, 0, dt * 4);
    } else {
        source->volume = 0;
        source->Stop();
    }
}

void DynamicObject::UpdateMovable() {
    // The event fires once. Bounds whose x is not below y switch the check off altogether.
    if (isInvoked || !(minMaxMove.x < minMaxMove.y)) return;
    const engine::Vector3 local = transform().localPosition();
    const bool reached = moveWithX ? local.x <= InteractPos : local.z >= InteractPos;
    if (!reached) return;
    InteractEvent.Invoke();
    isInvoked = true;
}

void DynamicObject::UpdateValve() {
    // A rotateValue of 1 is a fully turned valve. valveInvoked limits the event to one call and
    // also ends the loop in ValveSounds.
    if (rotateValue >= 1 && !valveInvoked) {
        InteractEvent.Invoke();
        valveInvoked = true;
    } else if (turnSound) {
        StartRoutine(ValveSounds());
        turnSound = false;
    }
}

void DynamicObject::UpdateLever() {
    const engine::Vector3 local = transform().localEulerAngles();
    // reverseMove selects the axis the lever turns on; OnLoad writes the saved angle back to the
    // same axis.
    Angle = reverseMove ? local.x : local.y;
    if (interactType == Type_Interact::Animation) {
        // EventToggle sets isUp and isInvoked together, so this catches a lever whose isUp was set
        // elsewhere, such as in scene data, and whose event has yet to be raised.
        if (isUp && !isInvoked && !isOpened) {
            StartRoutine(EventToggle());
            isOpened = true;
        }
        return;
    }
    if (engine::Rigidbody* rb = body_.Get()) {
        // A raised lever with lockOnUp stays kinematic for good. Without lockOnUp it is kinematic
        // only while released, so the player can pull it down again. A lever that is not up is
        // left to physics and gravity.
        const bool kinematic = Hold && (lockOnUp || !isHolding);
        rb->isKinematic = kinematic;
        rb->useGravity = !Hold;
    }
    // Debug mode stops here: the angle is logged, but no event, sound or state change follows.
    if (DebugAngle) {
        const int rounded = engine::RoundToInt(Angle);
        engine::Log(kTag, "Angle: " + std::to_string(rounded) + " Min: " + std::to_string(rounded - 2) +
                              " Max: " + std::to_string(rounded + 2));
        return;
    }
    if (Angle >= stopAngle) {
        InteractEvent.Invoke();
        // isPlayed allows one sound per raise and is cleared when the lever drops below stopAngle.
        // loadSound, set when a raised lever is restored, keeps it quiet.
        if (!isPlayed && !loadSound) {
            PlayAtFixture(LeverUpSound, 1);
            isPlayed = true;
        }
        invokeUp = isInvoked = isUp = Hold = true;
    } else {
        DisabledEvent.Invoke();
        invokeUp = isPlayed = isUp = Hold = false;
        isInvoked = true;
    }
}

// ---- Use and unlocking

void DynamicObject::UseObject() {
    // onceUnlock blocks further attempts while UnlockWait is running. The lock is still on during
    // that wait, so the use that turns the key ends at the test below, and another use is needed
    // to open the fixture.
    if (CanLockType() && isLocked && !onceUnlock) {
        if (LockedTry && !CheckHasKey()) PlayAtFixture(LockedTry, m_Volume);
        TryUnlock();
        // TryUnlock sets hasKey on success while isLocked is still true, so hasKey is what stops
        // the knob from rattling on the use that unlocks the door.
        if (dynamicType == Type_Dynamic::Door && !knobAnim.empty() && !isOpened && m_Animation.Get() &&
            !AnimationPlaying() && !hasKey && isLocked)
            PlayClip(knobAnim);
    }
    const bool toggles = dynamicType == Type_Dynamic::Door || dynamicType == Type_Dynamic::Drawer ||
                         dynamicType == Type_Dynamic::Lever;
    if (interactType != Type_Interact::Animation || !toggles || isLocked) return;
    // A use during a running clip does not toggle the fixture, and a held lever no longer answers.
    if (!AnimationPlaying() && !Hold) {
        if (isOpened) {
            PlayClip(backUseAnim);
            if (dynamicType == Type_Dynamic::Drawer) PlayAtFixture(Close, m_Volume);
            if (dynamicType == Type_Dynamic::Lever) StartRoutine(LeverSound());
            isOpened = false;
        } else {
            PlayClip(useAnim);
            PlayAtFixture(Open, m_Volume);
            if (dynamicType == Type_Dynamic::Lever) StartRoutine(LeverSound());
            isOpened = true;
        }
    }
    // Comes after PlayClip, so that EventToggle sees the clip running and raises its event at the
    // end of the movement. With lockOnUp, Hold then makes this the lever's last use.
    if (dynamicType == Type_Dynamic::Lever && !Hold) {
        StartRoutine(EventToggle());
        Hold = lockOnUp;
    }
}

void DynamicObject::TryUnlock() {
    if (keyType == Type_Key::Inventory) {
        Inventory* inv = inventory.Get();
        if (!inv && Inventory::HasReference()) inventory = inv = Inventory::Instance();
        if (!inv) {
            engine::LogError(kTag, "Inventory script is not set!");
            return;
        }
        // A keyID of -1 stands for no key, so such a fixture cannot be opened through the
        // inventory.
        if (keyID == -1 || !inv->CheckItemInventory(keyID)) return;
        hasKey = true;
        PlayAtFixture(UnlockSound, m_Volume);
        StartRoutine(UnlockWait());
        // The item leaves the inventory at once, although the lock opens only when UnlockWait
        // ends.
        inv->RemoveItem(keyID, false, false);
        onceUnlock = true;
        return;
    }
    // For the other key types the flag must already have been set, for example by DynamicKey.
    if (!hasKey) return;
    PlayAtFixture(UnlockSound, m_Volume);
    StartRoutine(UnlockWait());
    onceUnlock = true;
}

engine::Routine DynamicObject::UnlockWait() {
    // The lock lasts as long as the unlocking sound, or half a second without one. Clearing the
    // flag is enough, as OnFrame does the rest.
    co_await engine::WaitForSeconds(UnlockSound ? UnlockSound->length : 0.5);
    isLocked = false;
}

void DynamicObject::UnlockDoor() {
    // Asks for no key and does not wait, unlike TryUnlock; a fixture that is already unlocked
    // makes no sound.
    if (!isLocked) return;
    PlayAtFixture(UnlockSound, m_Volume);
    isLocked = false;
}

void DynamicObject::DoorCloseEvent() { PlayAtFixture(Close, m_Volume); }

void DynamicObject::ParseUseType(int value) {
    // Checked before the cast, so a number outside the enum never reaches useType.
    if (!ValidUseType(value)) {
        engine::LogError(kTag, "Use type " + std::to_string(value) + " is not Normal, Locked or Jammed; " +
                                   gameObject().Path() + " keeps its own.");
        return;
    }
    useType = static_cast<Type_Use>(value);
}

// ---- Routines

engine::Routine DynamicObject::EventToggle() {
    co_await engine::WaitWhile([this] { return AnimationPlaying(); });
    // invokeUp remembers which event is due, so calls alternate between InteractEvent and
    // DisabledEvent. isInvoked ends up true either way, which tells OnLoad that there is an event
    // to raise again.
    if (!invokeUp) {
        InteractEvent.Invoke();
        isInvoked = isUp = invokeUp = true;
    } else {
        DisabledEvent.Invoke();
        isUp = invokeUp = false;
        isInvoked = true;
    }
    co_await engine::NextFrame{};
}

engine::Routine DynamicObject::LeverSound() {
    // Waits for the same clip as EventToggle, so the sound comes when the lever arrives, not when
    // it starts to move.
    co_await engine::WaitWhile([this] { return AnimationPlaying(); });
    PlayAtFixture(LeverUpSound, m_Volume);
}

engine::Routine DynamicObject::ValveSounds() {
    // Ends when the valve is released or fully turned. The wait at the bottom runs on every pass,
    // even with no clips, so the loop always yields; a negative interval counts as zero.
    while (isHolding && !valveInvoked) {
        if (!valveTurnSounds.empty()) {
            const int count = static_cast<int>(valveTurnSounds.size());
            // One clip has no second to alternate with: it simply repeats.
            const int index = count < 2 ? 0 : valveRandom_.Range(0, count);
            PlayAtFixture(valveTurnSounds[static_cast<size_t>(index)], m_Volume);
        }
        co_await engine::WaitForSeconds(std::max(valveSoundAfter, 0.0f));
    }
    co_await engine::NextFrame{};
}

// ---- Drawer riders

void DynamicObject::OnCollisionEnter(const engine::Collision& collision) {
    // One rider at a time: while collisionObject is set, other bodies that touch the drawer are
    // not attached.
    if (dynamicType != Type_Dynamic::Drawer || !collision.rigidbody || collisionObject.Get()) return;
    engine::GameObject& rider = collision.rigidbody->gameObject();
    if (&rider == &gameObject()) return;
    collisionObject = &rider;
    engine::Transform* parent = rider.transform().parent();
    // Null records a rider without a parent, which OnCollisionExit hands back in the same way.
    oldCollisionObjectParent = parent ? &parent->gameObject() : nullptr;
    rider.SetParent(&gameObject(), true);
}

void DynamicObject::OnCollisionExit(const engine::Collision& collision) {
    if (dynamicType != Type_Dynamic::Drawer || !collision.rigidbody) return;
    engine::GameObject* rider = collisionObject.Get();
    if (!rider) return;
    // A rider that lay at the top level goes back there too, so it stops riding with the drawer.
    rider->SetParent(oldCollisionObjectParent.Get(), true);
    collisionObject = nullptr;
    oldCollisionObjectParent = nullptr;
}

// ---- Save game

std::optional<nlohmann::ordered_json> DynamicObject::OnSave() {
    // Each kind writes only its own keys, and OnLoad must read them under the same names. A
    // LongUse fixture saves an empty object.
    Json block = Json::object();
    switch (dynamicType) {
    case Type_Dynamic::Door:
        block["use_type"] = static_cast<int>(useType);
        block["door_angle"] = Angle;
        block["is_opened"] = isOpened;
        block["is_locked"] = isLocked;
        break;
    case Type_Dynamic::Drawer: {
        const engine::Vector3 p = transform().position();
        block["use_type"] = static_cast<int>(useType);
        // The y key holds world z: a drawer at (3, 1, 7) saves x 3 and y 7. Height is left out,
        // and OnLoad keeps the current one.
        block["position"] = {{"x", p.x}, {"y", p.z}};
        block["is_opened"] = isOpened;
        block["is_locked"] = isLocked;
        break;
    }
    case Type_Dynamic::Lever:
        block["use_type"] = static_cast<int>(useType);
        block["lever_angle"] = Angle;
        block["is_up"] = isUp;
        block["is_holding"] = isHolding;
        block["hold"] = Hold;
        block["invokeUp"] = invokeUp;
        block["isInvoked"] = isInvoked;
        break;
    case Type_Dynamic::Valve: block["rotate_value"] = rotateValue; break;
    case Type_Dynamic::MovableInteract: block["is_invoked"] = isInvoked; break;
    case Type_Dynamic::LongUse: break;
    }
    return block;
}

void DynamicObject::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object()) {
        engine::LogError(kTag, "The saved block of " + gameObject().Path() + " is not an object; it was skipped.");
        return;
    }
    // The resting yaw is the authored one, also when the restore comes before the set-up.
    if (!defaultAngleTaken_) {
        defaultAngle = transform().eulerAngles().y;
        defaultAngleTaken_ = true;
    }
    // Tells SetUp to keep the lock state and DelayedSetUp to keep the pose, whichever of them is
    // still to run.
    restored_ = true;
    useSR = false;
    BlockReader read(token);
    auto readUseType = [&] {
        // Read into a local first, so that a missing or unknown value leaves useType as it was.
        int value = 0;
        if (!read.Integer("use_type", value)) return;
        if (ValidUseType(value))
            useType = static_cast<Type_Use>(value);
        else
            engine::LogError(kTag, "The saved use type " + std::to_string(value) + " of " + gameObject().Path() +
                                       " is not known; it keeps its own.");
    };
    switch (dynamicType) {
    case Type_Dynamic::Door: {
        // Raised before the yaw changes, so UpdateDoor does not take the jump for a door being
        // opened or closed and play a sound.
        load = true;
        readUseType();
        float yaw = 0;
        if (read.Number("door_angle", yaw)) {
            // Only the yaw is replaced; the other two angles stay as they are.
            engine::Vector3 e = transform().eulerAngles();
            e.y = yaw;
            transform().SetEulerAngles(e);
            Angle = yaw;
        }
        read.Bool("is_opened", isOpened);
        read.Bool("is_locked", isLocked);
        break;
    }
    case Type_Dynamic::Drawer: {
        readUseType();
        engine::Vector2 at;
        if (read.Vector2("position", at)) transform().SetPosition({at.x, transform().position().y, at.y});
        read.Bool("is_opened", isOpened);
        read.Bool("is_locked", isLocked);
        break;
    }
    case Type_Dynamic::Lever: {
        readUseType();
        read.Bool("is_up", isUp);
        read.Bool("is_holding", isHolding);
        read.Bool("hold", Hold);
        read.Bool("invokeUp", invokeUp);
        read.Bool("isInvoked", isInvoked);
        loadSound = isUp;
        float angle = 0;
        if (read.Number("lever_angle", angle)) {
            engine::Vector3 e = transform().localEulerAngles();
            (reverseMove ? e.x : e.y) = angle;
            transform().SetLocalEulerAngles(e);
            Angle = angle;
        }
        // Raises the last event again, so that its listeners are brought in line with the restored
        // lever; invokeUp tells which of the two it was.
        if (isInvoked) {
            if (invokeUp)
                InteractEvent.Invoke();
            else
                DisabledEvent.Invoke();
        }
        break;
    }
    // Only the turn is restored. UpdateValve raises the event from it if the value is at least 1
    // and valveInvoked is still false.
    case Type_Dynamic::Valve: read.Number("rotate_value", rotateValue); break;
    // Restoring the flag keeps UpdateMovable from raising an event that was already raised before
    // the save.
    case Type_Dynamic::MovableInteract: read.Bool("is_invoked", isInvoked); break;
    case Type_Dynamic::LongUse: break;
    }
    read.Report(gameObject());
}

// ---- Registration

void DynamicObject::Reflect(engine::TypeBuilder<DynamicObject>& type) {
    type.Field("dynamicType", &DynamicObject::dynamicType);
    type.Field("useType", &DynamicObject::useType);
    type.Field("interactType", &DynamicObject::interactType);
    type.Field("keyType", &DynamicObject::keyType);
    type.Field("keyID", &DynamicObject::keyID);
    type.Field("m_Animation", &DynamicObject::m_Animation);
    type.Field("useAnim", &DynamicObject::useAnim);
    type.Field("backUseAnim", &DynamicObject::backUseAnim);
    type.Field("knobAnim", &DynamicObject::knobAnim);
    type.Field("IgnoreColliders", &DynamicObject::IgnoreColliders);
    type.Field("InteractEvent", &DynamicObject::InteractEvent);
    type.Field("DisabledEvent", &DynamicObject::DisabledEvent);
    type.Field("customText", &DynamicObject::customText);
    type.Field("useJammedPlanks", &DynamicObject::useJammedPlanks);
    type.Field("Planks", &DynamicObject::Planks);
    type.Field("useSR", &DynamicObject::useSR);
    type.Field("startingRotation", &DynamicObject::startingRotation);
    type.Field("doorStopSpeed", &DynamicObject::doorStopSpeed);
    type.Field("moveWithX", &DynamicObject::moveWithX);
    type.Field("reverseMove", &DynamicObject::reverseMove);
    type.Field("minMaxMove", &DynamicObject::minMaxMove);
    type.Field("drawerDragSounds", &DynamicObject::drawerDragSounds);
    type.Field("drawerDragPlay", &DynamicObject::drawerDragPlay);
    type.Field("InteractPos", &DynamicObject::InteractPos);
    type.Field("stopAngle", &DynamicObject::stopAngle);
    type.Field("lockOnUp", &DynamicObject::lockOnUp);
    type.Field("valveTurnSounds", &DynamicObject::valveTurnSounds);
    type.Field("valveSoundAfter", &DynamicObject::valveSoundAfter);
    type.Field("valveTurnSpeed", &DynamicObject::valveTurnSpeed);
    type.Field("turnAxis", &DynamicObject::turnAxis);
    type.Field("totalTime", &DynamicObject::totalTime);
    type.Field("onEndAction", &DynamicObject::onEndAction);
    type.Field("m_Volume", &DynamicObject::m_Volume).Range(0, 1);
    type.Field("Open", &DynamicObject::Open);
    type.Field("Close", &DynamicObject::Close);
    type.Field("LockedTry", &DynamicObject::LockedTry);
    type.Field("UnlockSound", &DynamicObject::UnlockSound);
    type.Field("LeverUpSound", &DynamicObject::LeverUpSound);
    type.Field("DebugAngle", &DynamicObject::DebugAngle);
    // Run-time state the driver, the charger and the saves read and write.
    type.Field("isOpened", &DynamicObject::isOpened);
    type.Field("isLocked", &DynamicObject::isLocked);
    type.Field("hasKey", &DynamicObject::hasKey);
    type.Field("onceUnlock", &DynamicObject::onceUnlock);
    type.Field("Angle", &DynamicObject::Angle);
    type.Field("isHolding", &DynamicObject::isHolding);
    type.Field("Hold", &DynamicObject::Hold);
    type.Field("isUp", &DynamicObject::isUp);
    type.Field("invokeUp", &DynamicObject::invokeUp);
    type.Field("isInvoked", &DynamicObject::isInvoked);
    type.Field("rotateValue", &DynamicObject::rotateValue);
    type.Field("currentTime", &DynamicObject::currentTime);
    // These methods can be reached by name as well as by a direct call; ParseUseType is the only
    // one that takes an argument.
    type.Method("UseObject", &DynamicObject::UseObject);
    type.Method("TryUnlock", &DynamicObject::TryUnlock);
    type.Method("UnlockDoor", &DynamicObject::UnlockDoor);
    type.Method("DoorCloseEvent", &DynamicObject::DoorCloseEvent);
    type.Method("ParseUseType", &DynamicObject::ParseUseType);
}

}  // namespace Vorlun::Systems
