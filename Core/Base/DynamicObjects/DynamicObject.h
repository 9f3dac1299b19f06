#pragma once

#include "Core/Helpers/RandomHelper.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ICollisionListener.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class Collider;
class HingeJoint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vorlun::Systems {

class Inventory;

// Stored as ints in level data: only append.
enum class Type_Dynamic { Door = 0, Drawer = 1, Lever = 2, Valve = 3, MovableInteract = 4, LongUse = 5 };
enum class Type_Use { Normal = 0, Locked = 1, Jammed = 2 };
enum class Type_Interact { Mouse = 0, Animation = 1 };
enum class Type_Key { Script = 0, Inventory = 1 };
enum class Type_Axis { AxisX = 0, AxisY = 1, AxisZ = 2 };

// A movable fixture on its moving part: a hinged door, a sliding drawer, a lever, a valve wheel, a
// part that fires at a position, or a fixture held for a time. "Mouse" fixtures follow the player's
// drag (the camera's driver writes their input), "Animation" ones toggle between two clips per use.
class DynamicObject : public engine::Component, public ISaveable, public engine::ICollisionListener {
public:
    // ---- Authored
    Type_Dynamic dynamicType = Type_Dynamic::Door;
    Type_Use useType = Type_Use::Normal;
    Type_Interact interactType = Type_Interact::Animation;
    Type_Key keyType = Type_Key::Script;
    int keyID = 0;  // the inventory item that unlocks it; -1: no key

    engine::Ref<engine::Animation> m_Animation;
    std::string useAnim;
    std::string backUseAnim;
    std::string knobAnim;
    std::vector<engine::Ref<engine::Collider>> IgnoreColliders;
    engine::UIEvent<> InteractEvent;
    engine::UIEvent<> DisabledEvent;
    std::string customText;  // the driver's hint for a locked or jammed fixture

    bool useJammedPlanks = false;
    std::vector<engine::Ref<engine::Rigidbody>> Planks;
    bool useSR = false;
    engine::Vector3 startingRotation;
    float doorStopSpeed = 10;

    bool moveWithX = false;
    bool reverseMove = false;
    engine::Vector2 minMaxMove;  // drawer bounds: y lower, x upper
    bool drawerDragSounds = false;
    float drawerDragPlay = 0.2f;
    float InteractPos = 0;

    float stopAngle = 0;
    bool lockOnUp = false;

    std::vector<std::shared_ptr<engine::AudioClip>> valveTurnSounds;
    float valveSoundAfter = 0;
    float valveTurnSpeed = 0;
    Type_Axis turnAxis = Type_Axis::AxisX;

    float totalTime = 0.0f;         // seconds a LongUse fixture must be held
    engine::UIEvent<> onEndAction;  // fired by the driver when the hold completes

    float m_Volume = 1;
    std::shared_ptr<engine::AudioClip> Open;
    std::shared_ptr<engine::AudioClip> Close;
    std::shared_ptr<engine::AudioClip> LockedTry;
    std::shared_ptr<engine::AudioClip> UnlockSound;
    std::shared_ptr<engine::AudioClip> LeverUpSound;
    bool DebugAngle = false;

    // ---- Run time
    bool isOpened = false;
    bool isLocked = false;
    bool hasKey = false;  // the key was found (a script key, or the inventory key was used)
    bool onceUnlock = false;
    float defaultAngle = 0;
    float Angle = 0;
    bool load = false;
    float mouseInput = 0;  // drawer drag input, written by the driver
    float mouseSmoothing = 0;
    float mouseSmooth = 0;
    bool dragSoundStopped = false;
    bool isHolding = false;  // written by the driver
    bool Hold = false;
    bool isUp = false;
    bool invokeUp = false;
    bool isInvoked = false;
    bool isPlayed = false;
    bool loadSound = false;
    float rotateValue = 0;  // valve progress 0..1, advanced by the driver
    bool valveInvoked = false;
    bool turnSound = false;
    float currentTime = 0.0f;  // LongUse progress in seconds; the charger resets it
    // The body riding in a drawer and its former parent (objects: transforms take no handles).
    engine::Ref<engine::GameObject> collisionObject;
    engine::Ref<engine::GameObject> oldCollisionObjectParent;
    engine::Ref<engine::HingeJoint> Joint;
    engine::Ref<Inventory> inventory;

    // Whether the key is at hand: the inventory holds `keyID`, or a script gave `hasKey`.
    bool CheckHasKey() const;
    void TryUnlock();
    void UnlockDoor();
    void DoorCloseEvent();
    void ParseUseType(int value);
    bool GetLockStatus() const { return useType == Type_Use::Locked || useType == Type_Use::Jammed; }
    bool CanLockType() const { return dynamicType == Type_Dynamic::Door || dynamicType == Type_Dynamic::Drawer; }
    // The message "UseObject".
    void UseObject();
    // From `reference` to `angle` (world yaws) the short way round: 359 to 1 is +2, not -358.
    static float SignedYawDifference(float reference, float angle);

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<DynamicObject>& type);

private:
    void SetUp();
    void DelayedSetUp();
    void UpdateDoor(float dt);
    void UpdateDrawer(float dt);
    void UpdateMovable();
    void UpdateValve();
    void UpdateLever();
    void PlayAtFixture(const std::shared_ptr<engine::AudioClip>& clip, float volume) const;
    bool AnimationPlaying() const;
    void PlayClip(const std::string& clipName) const;
    void SetRotationFrozen(bool frozen) const;

    engine::Routine StartUpRoutine();
    engine::Routine UnlockWait();
    engine::Routine EventToggle();
    engine::Routine LeverSound();
    engine::Routine ValveSounds();

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::AudioSource> audio_;
    Kestrane::Helpers::RandomHelper valveRandom_;
    bool setUp_ = false;
    // A restore came in; the start-up steps leave what it set alone.
    bool restored_ = false;
    bool defaultAngleTaken_ = false;
};

}  // namespace Vorlun::Systems
