#include "Core/Base/Player/Controller/PlayerController.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/CharacterController.h"

namespace Vorlun::Player {

engine::CharacterController* PlayerController::CharacterControl() {
    if (engine::CharacterController* held = m_characterControl.Get()) return held;
    m_characterControl = gameObject().GetComponent<engine::CharacterController>();
    return m_characterControl.Get();
}

bool PlayerController::IsGrounded() {
    engine::CharacterController* capsule = CharacterControl();
    return capsule && capsule->isGrounded();
}

void PlayerController::BasicSettings::Reflect(engine::TypeBuilder<BasicSettings>& type) {
    type.Field("walkSpeed", &BasicSettings::walkSpeed);
    type.Field("runSpeed", &BasicSettings::runSpeed);
    type.Field("crouchSpeed", &BasicSettings::crouchSpeed);
    type.Field("proneSpeed", &BasicSettings::proneSpeed);
    type.Field("inWaterSpeed", &BasicSettings::inWaterSpeed);
    type.Field("climbSpeed", &BasicSettings::climbSpeed);
    type.Field("pushSpeed", &BasicSettings::pushSpeed);
    type.Field("jumpHeight", &BasicSettings::jumpHeight);
    type.Field("waterJumpHeight", &BasicSettings::waterJumpHeight);
    type.Field("stateChangeSpeed", &BasicSettings::stateChangeSpeed);
    type.Field("runTransitionSpeed", &BasicSettings::runTransitionSpeed);
}

void PlayerController::ControllerFeatures::Reflect(engine::TypeBuilder<ControllerFeatures>& type) {
    type.Field("enableJump", &ControllerFeatures::enableJump);
    type.Field("enableRun", &ControllerFeatures::enableRun);
    type.Field("enableCrouch", &ControllerFeatures::enableCrouch);
    type.Field("enableProne", &ControllerFeatures::enableProne);
    type.Field("enableSliding", &ControllerFeatures::enableSliding);
    type.Field("airControl", &ControllerFeatures::airControl);
    type.Field("enableFly", &ControllerFeatures::enableFly);
    type.Field("enableWallRicochet", &ControllerFeatures::enableWallRicochet);
    type.Field("enableStamina", &ControllerFeatures::enableStamina);
    type.Field("enableJumpSounds", &ControllerFeatures::enableJumpSounds);
}

void PlayerController::ControllerSettings::Reflect(engine::TypeBuilder<ControllerSettings>& type) {
    type.Field("baseGravity", &ControllerSettings::baseGravity);
    type.Field("inputSmoothing", &ControllerSettings::inputSmoothing);
    type.Field("minFallDistance", &ControllerSettings::minFallDistance);
    type.Field("fallDamageMultiplier", &ControllerSettings::fallDamageMultiplier);
    type.Field("standFallTreshold", &ControllerSettings::standFallTreshold);
    type.Field("crouchFallTreshold", &ControllerSettings::crouchFallTreshold);
    type.Field("consoleToProneTime", &ControllerSettings::consoleToProneTime);
    type.Field("wallRicochetCap", &ControllerSettings::wallRicochetCap);
}

void PlayerController::SlidingSettings::Reflect(engine::TypeBuilder<SlidingSettings>& type) {
    type.Field("slideRayLength", &SlidingSettings::slideRayLength);
    type.Field("sphereCastRadius", &SlidingSettings::sphereCastRadius);
    type.Field("maxSlideSpeed", &SlidingSettings::maxSlideSpeed);
    type.Field("slideFriction", &SlidingSettings::slideFriction);
    type.Field("slideSpeedIncrease", &SlidingSettings::slideSpeedIncrease);
    type.Field("maxAdditionalFriction", &SlidingSettings::maxAdditionalFriction);
    type.Field("additionalFrictionSpeed", &SlidingSettings::additionalFrictionSpeed);
    type.Field("slideControlMultiplier", &SlidingSettings::slideControlMultiplier);
    type.Field("slideControl", &SlidingSettings::slideControl);
}

void PlayerController::PlayerStamina::Reflect(engine::TypeBuilder<PlayerStamina>& type) {
    type.Field("playerMaxStamina", &PlayerStamina::playerMaxStamina);
    type.Field("staminaRegenSpeed", &PlayerStamina::staminaRegenSpeed);
    type.Field("runExhaustionSpeed", &PlayerStamina::runExhaustionSpeed);
    type.Field("jumpExhaustion", &PlayerStamina::jumpExhaustion);
    type.Field("waterJumpExhaustion", &PlayerStamina::waterJumpExhaustion);
    type.Field("regenerateAfter", &PlayerStamina::regenerateAfter);
    type.Field("autoRegenerate", &PlayerStamina::autoRegenerate);
}

void PlayerController::ControllerAutoMove::Reflect(engine::TypeBuilder<ControllerAutoMove>& type) {
    type.Field("globalAutoMove", &ControllerAutoMove::globalAutoMove);
    type.Field("climbUpAutoMove", &ControllerAutoMove::climbUpAutoMove);
    type.Field("climbDownAutoMove", &ControllerAutoMove::climbDownAutoMove);
    type.Field("climbFinishAutoMove", &ControllerAutoMove::climbFinishAutoMove);
    type.Field("globalAutoLook", &ControllerAutoMove::globalAutoLook);
    type.Field("climbUpAutoLook", &ControllerAutoMove::climbUpAutoLook);
    type.Field("climbDownAutoLook", &ControllerAutoMove::climbDownAutoLook);
}

void PlayerController::ControllerAdjustments::Reflect(engine::TypeBuilder<ControllerAdjustments>& type) {
    type.Field("normalHeight", &ControllerAdjustments::normalHeight);
    type.Field("crouchHeight", &ControllerAdjustments::crouchHeight);
    type.Field("proneHeight", &ControllerAdjustments::proneHeight);
    type.Field("camNormalHeight", &ControllerAdjustments::camNormalHeight);
    type.Field("camCrouchHeight", &ControllerAdjustments::camCrouchHeight);
    type.Field("camProneHeight", &ControllerAdjustments::camProneHeight);
    type.Field("normalCenter", &ControllerAdjustments::normalCenter);
    type.Field("crouchCenter", &ControllerAdjustments::crouchCenter);
    type.Field("proneCenter", &ControllerAdjustments::proneCenter);
}

void PlayerController::CameraHeadBob::Reflect(engine::TypeBuilder<CameraHeadBob>& type) {
    type.Field("cameraAnimations", &CameraHeadBob::cameraAnimations);
    type.Field("cameraIdle", &CameraHeadBob::cameraIdle);
    type.Field("cameraWalk", &CameraHeadBob::cameraWalk);
    type.Field("cameraRun", &CameraHeadBob::cameraRun);
    type.Field("walkAnimSpeed", &CameraHeadBob::walkAnimSpeed);
    type.Field("runAnimSpeed", &CameraHeadBob::runAnimSpeed);
}

void PlayerController::ArmsHeadBob::Reflect(engine::TypeBuilder<ArmsHeadBob>& type) {
    type.Field("armsAnimations", &ArmsHeadBob::armsAnimations);
    type.Field("armsIdle", &ArmsHeadBob::armsIdle);
    type.Field("armsBreath", &ArmsHeadBob::armsBreath);
    type.Field("armsWalk", &ArmsHeadBob::armsWalk);
    type.Field("armsRun", &ArmsHeadBob::armsRun);
    type.Field("walkAnimSpeed", &ArmsHeadBob::walkAnimSpeed);
    type.Field("runAnimSpeed", &ArmsHeadBob::runAnimSpeed);
    type.Field("breathAnimSpeed", &ArmsHeadBob::breathAnimSpeed);
}

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& type) {
    type.Field("characterState", &PlayerController::characterState);
    type.Field("movementState", &PlayerController::movementState);
    type.Field("basicSettings", &PlayerController::basicSettings);
    type.Field("controllerFeatures", &PlayerController::controllerFeatures);
    type.Field("controllerSettings", &PlayerController::controllerSettings);
    type.Field("slidingSettings", &PlayerController::slidingSettings);
    type.Field("staminaSettings", &PlayerController::staminaSettings);
    type.Field("autoMoveSettings", &PlayerController::autoMoveSettings);
    type.Field("controllerAdjustments", &PlayerController::controllerAdjustments);
    type.Field("cameraHeadBob", &PlayerController::cameraHeadBob);
    type.Field("armsHeadBob", &PlayerController::armsHeadBob);
    type.Field("isControllable", &PlayerController::isControllable);
}

}  // namespace Vorlun::Player
