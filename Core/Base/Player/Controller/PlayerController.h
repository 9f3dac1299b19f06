#pragma once

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Helpers/RandomHelper.h"
#include "Core/Helpers/Singleton.h"
#include "Core/Helpers/Timekeeper.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ControllerColliderHit.h"
#include "Engine/Physics/IControllerHitListener.h"
#include "Engine/Physics/Physics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
class CharacterController;
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Vorlun::Systems {
class Ladder;
class ScriptManager;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class FootstepsController;
class HealthManager;
class ItemSwitcher;
class MouseLook;
class StabilizeKickback;

// The first-person character controller: moves the player's capsule once per frame from the input.
class PlayerController : public Singleton<PlayerController>, public engine::IControllerHitListener {
public:
    // Stored by the save game as an int ("characterState"): only append.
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

    // ---- Editor-set references
    engine::Ref<StabilizeKickback> baseKickback;
    engine::Ref<StabilizeKickback> weaponKickback;
    engine::Ref<engine::GameObject> mouseLook;  // the camera pivot whose local height follows the posture
    engine::Ref<engine::ParticleSystem> waterParticles;  // foam template, copied into the scene in water
    // Both masks must leave out the player's own layer.
    uint32_t surfaceCheckMask = engine::Physics::DefaultRaycastLayers;  // headroom test
    uint32_t slidingMask = engine::Physics::DefaultRaycastLayers;       // ground sphere and slope ray
    float groundCheckOffset = 0.1f;  // metres below the capsule's bottom
    float groundCheckRadius = 0.3f;  // metres

    BasicSettings basicSettings;
    ControllerFeatures controllerFeatures;
    ControllerSettings controllerSettings;
    SlidingSettings slidingSettings;
    PlayerStamina staminaSettings;
    ControllerAutoMove autoMoveSettings;
    ControllerAdjustments controllerAdjustments;
    CameraHeadBob cameraHeadBob;
    ArmsHeadBob armsHeadBob;

    std::vector<std::shared_ptr<engine::AudioClip>> jumpSounds;
    float jumpVolume = 1;

    // Public run-time state read by the avatar, the footsteps, the water volume and the items.
    bool ladderReady = false;
    bool isControllable = true;
    bool isRunning = false;
    bool isInWater = false;
    bool sliding = false;
    bool shakeCamera = false;
    bool steadyArms = false;
    float velMagnitude = 0;  // speed of the capsule this frame, m/s
    float movementSpeed = 0; // current ground speed, m/s
    float inputX = 0;
    float inputY = 0;

    // ---- Operations
    // The capsule on the same object, looked up on first use.
    engine::CharacterController* CharacterControl();
    bool IsGrounded();
    engine::Vector2 GetMovementValue() const { return {inputX, inputY}; }
    // Applies a posture at once (a restored save); a value outside the enumeration is refused.
    void SetPlayerState(CharacterState state);
    void RestoreStamina(float stamina);
    void SetPlayerMaxStamina(float maxStamina);
    // Both kickback pivots tip toward the offset (Euler degrees) over `time` scaled seconds. Returns
    // the routine for the caller to start on this controller.
    engine::Routine ApplyKickback(engine::Vector3 offset, float time);
    // Each physics step in water, with the height of the foam.
    void PlayerInWater(float top);
    // The slope under the player: normal and angle (degrees) to world up; false without a surface.
    bool SlopeCast(engine::Vector3& normal, float& angle);
    engine::Routine RemoveFoam();

    // ---- Ladders and scripted moves
    void UseLadder(Systems::Ladder* ladder, engine::Vector2 look, bool climbUp);
    void LadderExit();
    void LerpPlayerLadder(engine::Vector3 destination);
    void LerpPlayer(engine::Vector3 destination, engine::Vector2 look, bool lerpLook);
    // Carries the player to `position` with the capsule off; gives capsule and control back at the
    // end, and also when the move runs out of time or stops getting closer.
    engine::Routine MovePlayer(engine::Vector3 position, float speed, bool isLadder, bool unlockLook);
    // The capsule's centre when standing on the ladder's exit point.
    engine::Vector3 ladderExit;
    engine::Ref<Systems::Ladder> ladder;
    bool onLadder = false;
    // Upper bounds of a scripted move, real seconds.
    static constexpr float MaxScriptedMoveSeconds = 10.0f;
    static constexpr float ScriptedMoveStallSeconds = 1.0f;

    // ---- Engine callbacks
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // ---- Run-time state; public so the game's other components and the test host can read it
    bool JumpPressed = false;
    bool RunPressed = false;
    bool CrouchPressed = false;
    bool PronePressed = false;
    bool ZoomPressed = false;
    engine::Vector2 inputMovement;
    bool proneTimeStart = false;
    float proneTime = 0;
    bool inProne = false;
    Kestrane::Helpers::RandomHelper random;
    Kestrane::Helpers::Timekeeper timekeeper;  // never advanced: a scripted move completes in one step at time scale 0
    std::pair<std::string, std::string> ExitLadder{"GameUI.ExitLadder", "Exit Ladder"};
    Kestrane::Input::InputHandler::Device inputDevice = Kestrane::Input::InputHandler::Device::None;
    engine::Vector3 moveDirection;  // velocity, m/s
    engine::Vector3 slideDirection;
    engine::Vector3 currPosition;
    engine::Vector3 lastPosition;
    engine::Vector3 slopeNormal;
    bool flyControl = false;
    engine::Vector3 flyDirection;
    engine::Vector3 flyModifier;
    float antiBumpFactor = 0.75f;
    float spamWaitTime = 0.5f;  // seconds
    float gravity = 0;          // m/s², fixed at creation
    float slideAngleLimit = 0;  // degrees
    float fallDamageThreshold = 0;
    float fallDistance = 0;
    float highestPoint = 0;
    float currentStamina = 0;
    float staminaRegenWait = 0;
    bool antiSpam = false;
    bool isGrounded = false;
    bool isSliding = false;
    bool isFalling = false;
    bool isFoamRemoved = false;
    bool isStaminaShown = false;
    bool isPauseMenu = false;
    bool wallRicochet = false;
    // The last contact of the moving capsule, copied: the report's pointers die with the move.
    struct ColliderHit {
        engine::Ref<engine::Collider> collider;
        engine::Ref<engine::GameObject> gameObject;
        engine::Vector3 point;
        engine::Vector3 normal;
        engine::Vector3 moveDirection;
    };
    std::optional<ColliderHit> colliderHit;
    engine::Ref<engine::ParticleSystem> foamParticles;

    // Headroom above the capsule's bottom, metres (3 when nothing is within 10).
    float CheckDistance();
    // Upward posture changes need more room than this above the capsule's bottom, metres.
    static constexpr float HeadroomNeeded = 1.6f;
    static bool EnoughHeadroom(float headroom) { return headroom > HeadroomNeeded; }
    void ApplyFallingDamage(float fallDistance);

    static void Reflect(engine::TypeBuilder<PlayerController>& type);

private:
    void FindReferences();
    void OnInitTexts();
    void ReadInputs(float dt);
    void UpdateStamina(float dt);
    void LadderStep(float dt);
    void GroundStep(float dt);
    void WalkingStep(float dt);
    void AirStep();
    void SlideMotion(float dt);
    void HeadBobStep();
    void IdleBob();
    void PostureToggles();
    void FoamStep();
    void ApplyPosture(float dt);
    void MoveStep(float dt);
    void StartAntiSpam();
    engine::Routine AntiSpam();
    void ShowExitLadderRow();
    MouseLook* Look();
    // One error line per missing piece, not one per frame.
    void ReportOnce(const std::string& key, const std::string& text, bool error = true);

    engine::Ref<engine::CharacterController> m_characterControl;
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<ItemSwitcher> itemSwitcher;
    engine::Ref<HealthManager> healthManager;
    engine::Ref<FootstepsController> footsteps;
    std::vector<std::string> reported_;
    bool gravityRefused_ = false;
};

}  // namespace Vorlun::Player
