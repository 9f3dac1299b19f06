#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>

namespace engine {
class Animation;
class CharacterController;
class GameObject;
}  // namespace engine

namespace Vorlun::Player {

// The first-person character controller: moves the player's capsule once per frame from the input.
class PlayerController : public Singleton<PlayerController> {
public:
    enum class CharacterState { Stand = 0, Crouch = 1, Prone = 2 };
    enum class MovementState { Normal = 0, Ladder = 1 };

    class BasicSettings {
    public:
        float walkSpeed = 3;
        float runSpeed = 7;
        float crouchSpeed = 2;
        float proneSpeed = 1;
        float inWaterSpeed = 2;
        float climbSpeed = 1.5f;
        float pushSpeed = 2;
        float jumpHeight = 7;
        float waterJumpHeight = 5;
        float stateChangeSpeed = 3;
        float runTransitionSpeed = 8;
        static void Reflect(engine::TypeBuilder<BasicSettings>& type);
    };

    class ControllerFeatures {
    public:
        bool enableJump = true;
        bool enableRun = true;
        bool enableCrouch = true;
        bool enableProne = true;
        bool enableSliding = false;
        bool airControl = false;
        bool enableFly = false;
        bool enableWallRicochet = true;
        bool enableStamina = false;
        bool enableJumpSounds = false;
        static void Reflect(engine::TypeBuilder<ControllerFeatures>& type);
    };

    class ControllerSettings {
    public:
        float baseGravity = 24;
        float inputSmoothing = 3;
        float minFallDistance = 0.5f;
        float fallDamageMultiplier = 5;
        float standFallTreshold = 8;
        float crouchFallTreshold = 4;
        float consoleToProneTime = 0.5f;
        float wallRicochetCap = 0.2f;
        static void Reflect(engine::TypeBuilder<ControllerSettings>& type);
    };

    class SlidingSettings {
    public:
        float slideRayLength = 1;
        float sphereCastRadius = 0.2f;
        float maxSlideSpeed = 20;
        float slideFriction = 2;
        float slideSpeedIncrease = 5;
        float maxAdditionalFriction = 1;
        float additionalFrictionSpeed = 100;
        float slideControlMultiplier = 1;
        bool slideControl = true;
        static void Reflect(engine::TypeBuilder<SlidingSettings>& type);
    };

    class PlayerStamina {
    public:
        float playerMaxStamina = 1;
        float staminaRegenSpeed = 1;
        float runExhaustionSpeed = 1;
        float jumpExhaustion = 1;
        float waterJumpExhaustion = 1;
        float regenerateAfter = 2;
        bool autoRegenerate = true;
        static void Reflect(engine::TypeBuilder<PlayerStamina>& type);
    };

    class ControllerAutoMove {
    public:
        float globalAutoMove = 10;
        float climbUpAutoMove = 15;
        float climbDownAutoMove = 10;
        float climbFinishAutoMove = 10;
        float globalAutoLook = 3;
        float climbUpAutoLook = 3;
        float climbDownAutoLook = 3;
        static void Reflect(engine::TypeBuilder<ControllerAutoMove>& type);
    };

    class ControllerAdjustments {
    public:
        float normalHeight = 2;
        float crouchHeight = 1.4f;
        float proneHeight = 0.6f;
        float camNormalHeight = 0.9f;
        float camCrouchHeight = 0.2f;
        float camProneHeight = -0.4f;
        engine::Vector3 normalCenter{0, 0, 0};
        engine::Vector3 crouchCenter{0, -0.3f, 0};
        engine::Vector3 proneCenter{0, -0.7f, 0};
        static void Reflect(engine::TypeBuilder<ControllerAdjustments>& type);
    };

    class CameraHeadBob {
    public:
        engine::Ref<engine::Animation> cameraAnimations;
        std::string cameraIdle = "CameraIdle";
        std::string cameraWalk = "CameraWalk";
        std::string cameraRun = "CameraRun";
        float walkAnimSpeed = 1;
        float runAnimSpeed = 1;
        static void Reflect(engine::TypeBuilder<CameraHeadBob>& type);
    };

    class ArmsHeadBob {
    public:
        engine::Ref<engine::Animation> armsAnimations;
        std::string armsIdle = "ArmsIdle";
        std::string armsBreath = "ArmsBreath";
        std::string armsWalk = "ArmsWalk";
        std::string armsRun = "ArmsRun";
        float walkAnimSpeed = 1;
        float runAnimSpeed = 1;
        float breathAnimSpeed = 1;
        static void Reflect(engine::TypeBuilder<ArmsHeadBob>& type);
    };

    CharacterState characterState = CharacterState::Stand;
    MovementState movementState = MovementState::Normal;

    BasicSettings basicSettings;
    ControllerFeatures controllerFeatures;
    ControllerSettings controllerSettings;
    SlidingSettings slidingSettings;
    PlayerStamina staminaSettings;
    ControllerAutoMove autoMoveSettings;
    ControllerAdjustments controllerAdjustments;
    CameraHeadBob cameraHeadBob;
    ArmsHeadBob armsHeadBob;

    // Public run-time state read by the avatar, the footsteps, the water volume and the items.
    bool ladderReady = false;
    bool isControllable = true;
    bool isRunning = false;
    bool isInWater = false;
    bool sliding = false;
    bool shakeCamera = false;
    bool steadyArms = false;
    float velMagnitude = 0;
    float movementSpeed = 0;
    float inputX = 0;
    float inputY = 0;

    // The capsule on the same object, looked up on first use.
    engine::CharacterController* CharacterControl();
    bool IsGrounded();

    static void Reflect(engine::TypeBuilder<PlayerController>& type);

private:
    engine::Ref<engine::CharacterController> m_characterControl;
};

}  // namespace Vorlun::Player
