#pragma once

#include "Core/Base/Managers/Input/InputHandler.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Camera;
class GameObject;
class Light;
class Text;
}  // namespace engine

namespace Vorlun::Systems {
class FloatingIconManager;
class Inventory;
class InteractiveItem;
class ScriptManager;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class DelayEffect;
class InteractManager;
class ItemSwitcher;
class PlayerFunctions;

// Examine mode on the player's camera: lifts an examinable item in front of the eyes, turns, zooms
// and reads it, lets the player take it or click its parts, and puts it back. The inventory also
// inspects a copy of one of its items here.
class ExamineManager : public engine::Component {
public:
    using Device = Kestrane::Input::InputHandler::Device;

    struct RigidbodyParams {
        bool isKinematic = false;
        bool useGravity = true;
    };
    // A body of the held object with its flags from before the examination.
    struct RigidbodyExamine {
        engine::Ref<engine::GameObject> rbObject;
        RigidbodyParams rbParameters;
    };

    // In front of the camera, metres: the world item's default examine distance.
    static constexpr float InspectDistance = 0.3f;

    // ---- References, taken at start
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<Systems::Inventory> inventory;
    engine::Ref<InteractManager> interact;
    engine::Ref<PlayerFunctions> pfunc;
    engine::Ref<Systems::FloatingIconManager> floatingItem;
    engine::Ref<DelayEffect> delay;
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<ItemSwitcher> itemSwitcher;
    engine::Ref<engine::GameObject> paperUI;
    engine::Ref<engine::Text> paperText;
    engine::Ref<engine::Camera> PlayerCam;
    engine::Ref<engine::Camera> ArmsCam;

    std::vector<RigidbodyExamine> ExamineRBs;

    // ---- Layers and masks
    uint32_t CullLayers = ~((1u << 2) | (1u << 9));  // everything but Ignore Raycast and the player
    int InteractLayer = 8;
    int ExamineLayer = 12;
    int SecondExamineLayer = 13;
    int MainCameraMask = ~((1 << 12) | (1 << 13));
    int ArmsCameraMask = 1 << 12;
    int SecMainCameraMask = ~((1 << 12) | (1 << 13));
    int SecArmsCameraMask = (1 << 12) | (1 << 13);
    int DefaultMainCamMask = -1;
    int DefaultArmsCamMask = -1;

    // ---- Tuning
    float pickupSpeed = 10;
    float pickupRotateSpeed = 10;
    float putBackTime = 10;
    float putBackRotateTime = 10;
    float zoomSpeed = 1;
    float rotationDeadzone = 0.1f;
    float rotateSpeed = 10;
    float gamepadRotateSpeed = 3;
    float rotateSmoothing = 1;
    float timeToExamine = 1;  // seconds before a new item's name shows
    float spamWaitTime = 0.5f;
    engine::Ref<engine::Light> examineLight;
    std::shared_ptr<engine::AudioClip> examinedSound;
    float examinedVolume = 1;

    // Raised at the end of a put-back (not when the object is taken).
    engine::Event<> OnDropObject;

    // ---- State
    bool isExamining = false;  // examination wanted
    bool isReading = false;
    bool isPaper = false;
    bool antiSpam = false;
    bool isObjectHeld = false;
    bool tryExamine = false;
    bool otherHeld = false;  // the drag component holds a prop
    bool isInspect = false;  // an inventory copy is examined
    bool cursorShown = false;
    bool floatingIconEn = false;
    // The frame in which examine mode last took or put back an object; the drag component grabs
    // nothing in that frame, so one press never does both.
    int64_t actedFrame = -1;

    float pickupRange = 3;

    engine::Quaternion faceRotationFirst;
    engine::Quaternion faceRotationSecond;
    bool firstFaceBreak = false;
    bool secondFaceBreak = false;
    bool faceToCameraFirst = false;
    bool faceToCameraSecond = false;
    bool faceToCameraInspect = false;

    engine::Ray PlayerAim;
    engine::Ref<engine::GameObject> objectRaycast;
    engine::Ref<engine::GameObject> objectHeld;
    engine::Ref<Systems::InteractiveItem> firstExamine;
    engine::Ref<Systems::InteractiveItem> secondExamine;
    engine::Ref<Systems::InteractiveItem> priorityObject;
    engine::Ref<engine::GameObject> oldSecondObjT;
    engine::Vector3 oldSecondObjPos;
    engine::Quaternion oldSecondRot;
    engine::Vector3 objectPosition;
    engine::Quaternion objectRotation;

    // ---- Input of this frame
    Device device = Device::None;
    engine::Vector2 lookVector;
    engine::Vector2 movementVector;
    engine::Vector2 rotateValue;
    engine::Vector2 smoothRotation;
    engine::Vector2 rotationVelocity;
    std::string bp_Use;
    bool rotateKey = false;
    bool selectKey = false;
    bool readTakeKey = false;
    bool examineKey = false;
    bool cursorKey = false;

    float firstDistance = 0;
    float secondDistance = 0;

    std::string ReadText = "Read";

    bool ActedThisFrame() const;
    // Ends the examination; the next frame step puts the object back.
    void CancelExamine();

    // Takes a fresh copy of an inventory item (it carries an InteractiveItem) into examine mode,
    // turned to the camera and then by `rotation` (degrees).
    void ExamineObject(engine::GameObject* obj, engine::Vector3 rotation);

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<ExamineManager>& type);

private:
    void ReadInputs();
    void CastAim();
    void FirstPhase();
    void HoldObject();
    void HeldObjectActions();
    void CursorClick();
    void SecondExaminedObject(bool examine);
    void DropObject();
    void TakeObject(bool takeSecond, bool put);
    // The held object's meshes, colliders and collision with the player as before the lift.
    void RestoreHeldObject();
    // Steps 4 and 5 of ending an examination; the put-back raises OnDropObject, a take does not.
    void EndExamination(bool raiseDrop);
    void ShowExamineText(Systems::InteractiveItem& item);
    void ShowHelpRows(const Systems::InteractiveItem& item, bool part);
    void SetFloatingIconsVisible(bool visible);
    void SetMeshLayer(engine::GameObject& root, int layer);
    void SetCollideWithPlayer(engine::GameObject& root, bool collide);
    void SetAdvancedColliders(const Systems::InteractiveItem& item, bool examining);
    void SetCameraMasks(int main, int arms);
    void SetCursorShown(bool shown);
    void StartAntiSpam();
    Systems::Vorlun_GameManager* Manager();
    bool HasInventorySpace();
    engine::Camera* AimCamera();
    engine::Quaternion FaceRotation(const Systems::InteractiveItem& item);

    engine::Routine AntiSpamWait();
    engine::Routine StartExamining(engine::Ref<Systems::InteractiveItem> item);
    engine::Routine UnlockAfterPhysicsStep();

    bool inert_ = false;  // a required script is missing
    engine::RoutineHandle reveal_;
    engine::RoutineHandle antiSpam_;
};

}  // namespace Vorlun::Player
