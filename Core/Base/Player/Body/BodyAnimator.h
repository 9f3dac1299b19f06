#pragma once

#include "Core/Base/Player/Body/RagdollPart.h"
#include "Core/Base/Player/Body/SpineBone.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Vorlun::Systems {
class ScriptManager;
}

namespace Vorlun::Player {

class HealthManager;
class MouseLook;
class PlayerController;

// The player's visible full body: a rigged model under the player object, fed each frame from the
// controller's state, turned toward the movement or kept under the camera with a dead zone, its
// spine bent toward the view after the animation, and frozen or dropped as a ragdoll at death.
// It sits on the body model's root; the animator is on it or below it.
class BodyAnimator : public engine::Component {
public:
    // ---- Layers
    int InvisibleLayer = 0;
    int LimbVisibleLayer = 0;

    // ---- Turning
    float TurnSmooth = 0;
    float AdjustSmooth = 0;
    float rotateBodySpeed = 0;
    bool angledBody = false;
    int dirAngleIncrease = 0;  // degrees
    int minAngleBody = 0;
    int maxAngleBody = 0;
    int minBodyMaxDeadzone = 0;
    int maxBodyMaxDeadzone = 0;

    // ---- Spine
    std::vector<SpineBone> SpineBones;
    float aimWeight = 0;  // the scene's value; nothing writes it
    float minWeight = 0.1f;
    float lookSmoothSpeed = 32;

    // ---- Animation
    float animWalkSpeed = 1;
    float animCrouchSpeed = 1;
    float animRunSpeed = 1;
    float animWaterSpeed = 0.5f;
    float turnMouseTrigger = 0.5f;
    float animStartVelocity = 0.2f;
    float blockStopVelocity = 0.1f;
    bool velocityBasedAnim = true;
    bool enableShadows = true;
    bool visibleToCamera = true;
    bool proneDisableBody = false;
    bool showBodyGizmos = false;  // editor aid only
    bool ragdollDeath = false;

    // ---- Death
    engine::Ref<engine::GameObject> CameraRoot;
    engine::Ref<engine::GameObject> NewDeathCamParent;
    std::vector<engine::Ref<engine::GameObject>> ActivateLimbs;
    std::vector<engine::Ref<engine::GameObject>> DeactivateLimbs;

    // ---- Body offsets (local positions of the body model)
    engine::Vector3 originalOffset;  // taken at creation
    engine::Vector3 runningOffset;
    engine::Vector3 crouchOffset;
    engine::Vector3 jumpOffset;
    engine::Vector3 proneOffset;
    engine::Vector3 turnOffset;

    engine::Vector3 bodyAngle;         // fixed local Euler offset of the body, degrees
    engine::Vector2 spineMaxRotation;  // minimum and maximum spine yaw, degrees

    // With `state` on the capsule goes off and every part simulates; off, the capsule is back and
    // the parts follow the bones. Without parts it logs an error and changes nothing.
    void Ragdoll(bool state);
    // Degrees; backward movement turns the body toward the back diagonal instead of around.
    float InputToAngle(float x, float y) const;
    // At most 1, negative when moving backward.
    static float InputMagnitude(float x, float y);
    static float InputMagnitudeClamped(float x, float y);
    void TurnAnimation(float angle);

    bool isDead() const { return death; }
    const std::vector<RagdollPart>& RagdollParts() const { return ragdollParts; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    static void Reflect(engine::TypeBuilder<BodyAnimator>& type);

private:
    // Logs the set-up fault and stops the component.
    void Fail(const std::string& message);
    void RecentreClampRange();
    void MoveBodyToward(engine::Vector3 target);
    void PostureOffset();
    void TurnBodyTowardMovement();
    void Die();
    float PlayerYaw() const;
    std::vector<engine::SkinnedMeshRenderer*> Renderers() const;

    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<PlayerController> controller;
    engine::Ref<HealthManager> health;
    engine::Ref<MouseLook> mouseLook;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> cam;
    std::vector<RagdollPart> ragdollParts;
    engine::Vector2 movement;
    engine::Vector3 localBodyAngle;  // only y is steered
    engine::Vector3 adjustedSpineEuler;
    float spineAngle = 0;
    float mouseSpeed = 0;
    float yBodyRotation = 0;
    float yBodyAngle = 0;
    float inputAngle = 0;
    float movementInput = 0;
    float animationSpeed = 0;
    float inputMagnitude = 0;
    bool blockWalk = false;
    bool bodyControl = false;
    bool ladderReady = false;
    bool death = false;
    float smoothAimWeight = 0;
    float smoothAimVelocity = 0;
    float smoothBodyVelocity = 0;
    engine::Vector3 smoothLookAngle;
    engine::Ref<engine::GameObject> player;
    bool ready = false;  // creation found every piece
};

}  // namespace Vorlun::Player
