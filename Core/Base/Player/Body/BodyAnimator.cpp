/*
 * Drives the player's visible body from the movement controller, the mouse look and the camera:
 * animator values, local offset, yaw, spine bend and ragdoll. Set-up collects the references, and
 * the per-frame steps do nothing until it has set ready. The first of them turns input, speed and
 * posture into animator values and works out a heading and a spine angle; the later one writes the
 * bones and holds the heading. An angled body standing still keeps its own heading until the spine
 * angle reaches a limit, otherwise it follows the movement. Death ends both per-frame steps.
 */
#include "Core/Base/Player/Body/BodyAnimator.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Helpers/Utilities.h"
#include "Root/Common/TransformHelper.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Player {

namespace {

using engine::Vector2;
using engine::Vector3;
using State = PlayerController::CharacterState;
using Kestrane::Utility::Utilities;

constexpr const char* Tag = "BodyAnimator";

}  // namespace

// ---- Set-up -----------------------------------------------------------------------------------

void BodyAnimator::Fail(const std::string& message) {
    engine::LogError(Tag, message);
    ready = false;
    SetEnabled(false);  // one line, not one per frame
}

void BodyAnimator::OnCreate() {
    ready = false;
    // Everything is looked up into locals before the first reference is stored, so a failed check
    // leaves no half-filled set. Fail returns void, which lets each check report and leave in one
    // statement.
    PlayerController* pc = PlayerController::HasReference() ? PlayerController::Instance() : nullptr;
    if (!pc) return Fail("Could not find Player Controller reference!");
    Systems::ScriptManager* rig = Systems::ScriptManager::HasReference() ? Systems::ScriptManager::Instance() : nullptr;
    if (!rig) return Fail("Could not find Script Manager reference!");
    auto* healthManager = pc->gameObject().GetComponent<HealthManager>();
    if (!healthManager) return Fail("Could not find Health Manager component in Player object!");
    auto* look = rig->gameObject().GetComponent<MouseLook>();
    if (!look) return Fail("Could not find Mouse Look component!");
    engine::Camera* mainCamera = rig->MainCamera.Get();
    if (!mainCamera) return Fail("Script Manager does not have a Main Camera assigned!");
    auto* animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (!animator) return Fail("Could not find Animator component!");

    controller = pc;
    scriptManager = rig;
    health = healthManager;
    mouseLook = look;
    anim = animator;
    cam = &mainCamera->gameObject();
    // The rig's body is the object tagged "Player"; a body outside one turns with the controller.
    engine::Transform* tagged = Root::Common::Helpers::TransformHelper::GetParentWithTag("Player", transform());
    player = tagged ? &tagged->gameObject() : &pc->gameObject();

    // The y of localBodyAngle starts at 0 because it serves as the yaw to turn to, relative to the
    // player. A local yaw of 10 with bodyAngle.y at 5 makes a = 15; under a player facing 90,
    // yBodyRotation starts at 105.
    Vector3 euler = transform().localEulerAngles();
    localBodyAngle = {euler.x, 0, euler.z};
    originalOffset = transform().localPosition();
    yBodyAngle = PlayerYaw();
    float a = euler.y + bodyAngle.y;
    yBodyRotation = a + yBodyAngle;
    transform().SetLocalEulerAngles({bodyAngle.x, a, bodyAngle.z});
    ready = true;
}

void BodyAnimator::OnStart() {
    if (!ready) return;
    engine::Animator* animator = anim.Get();
    if (animator) animator->SetBool("Idle", true);
    for (engine::SkinnedMeshRenderer* r : Renderers()) {
        if (!enableShadows) r->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
        if (!visibleToCamera) r->gameObject().SetLayer(InvisibleLayer);
    }
    if (MouseLook* look = mouseLook.Get()) {
        // The dead-zone clamp only means something while the body keeps its own heading.
        look->bodyClamp = angledBody;
        RecentreClampRange();
    }
    // Each limb's collider is kept beside its rigidbody; a limb without one stores null, which
    // Ragdoll tests for. The list must be filled before Ragdoll(false), which makes the limbs
    // kinematic and logs an error on an empty list.
    ragdollParts.clear();
    if (animator)
        for (engine::Rigidbody* rb : animator->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
            ragdollParts.push_back({rb->gameObject().GetComponent<engine::Collider>(), rb});
    Ragdoll(false);
}

void BodyAnimator::RecentreClampRange() {
    MouseLook* look = mouseLook.Get();
    if (!look) return;
    look->clampRange = {Utilities::FixAngle(look->rotationX + static_cast<float>(minBodyMaxDeadzone)),
                        Utilities::FixAngle(look->rotationX + static_cast<float>(maxBodyMaxDeadzone))};
}

std::vector<engine::SkinnedMeshRenderer*> BodyAnimator::Renderers() const {
    // Searched afresh on each call, not cached, so renderers added or removed while playing are
    // covered by the next frame.
    return gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
}

float BodyAnimator::PlayerYaw() const {
    const engine::GameObject* p = player.Get();
    return p ? p->transform().eulerAngles().y : 0.0f;
}

// ---- Operations -------------------------------------------------------------------------------

void BodyAnimator::Ragdoll(bool state) {
    if (ragdollParts.empty()) {
        engine::LogError("Player Body", "Cannot activate body ragdoll. Ragdoll Parts was not located!");
        return;
    }
    if (PlayerController* pc = controller.Get())
        if (engine::CharacterController* capsule = pc->CharacterControl()) capsule->SetEnabled(!state);
    for (const RagdollPart& part : ragdollParts) {
        if (engine::Rigidbody* rb = part.rigidbody.Get()) {
            rb->isKinematic = !state;
            rb->useGravity = state;
        }
        if (engine::Collider* c = part.collider.Get()) c->SetEnabled(state);
    }
}

float BodyAnimator::InputToAngle(float x, float y) const {
    float a = std::atan2(x, y) * engine::Mathf::Rad2Deg;  // atan2(0, 0) is 0: at rest counts as ahead
    // Backward input is folded to the front, which pairs with the negative sign from
    // InputMagnitude: the body turns a little instead of facing about. With k = 10, back and left
    // (-1, -1) is -135, below -100, and becomes 55; straight back is 180 and becomes -10. A pure
    // sidestep at 90 lies within 100 and stays.
    float k = static_cast<float>(dirAngleIncrease);
    if (a < -k - 90) return a + (k + 180);
    if (a > k + 90) return a - (k + 180);
    return a;
}

float BodyAnimator::InputMagnitude(float x, float y) {
    // The sign tells backward from forward for the animator: a full diagonal back, cut to length
    // 1, gives -1. The small margin keeps tiny negative values from counting as backward.
    float m = InputMagnitudeClamped(x, y);
    return y < -0.01f ? -m : m;
}

float BodyAnimator::InputMagnitudeClamped(float x, float y) {
    return std::min(std::sqrt(x * x + y * y), 1.0f);
}

void BodyAnimator::TurnAnimation(float angle) {
    engine::Animator* animator = anim.Get();
    if (!animator) return;
    animator->SetBool("TurningRight", angle > 0);
    animator->SetBool("TurningLeft", !(angle > 0));
}

// ---- Each frame -------------------------------------------------------------------------------

void BodyAnimator::MoveBodyToward(Vector3 target) {
    float f = engine::Mathf::Clamp01(engine::Time::deltaTime() * AdjustSmooth);
    transform().SetLocalPosition(engine::Lerp(transform().localPosition(), target, f));
}

void BodyAnimator::PostureOffset() {
    PlayerController* pc = controller.Get();
    State s = pc ? pc->characterState : State::Stand;
    MoveBodyToward(s == State::Crouch ? crouchOffset : s == State::Prone ? proneOffset : originalOffset);
    localBodyAngle.y = 0;
}

void BodyAnimator::TurnBodyTowardMovement() {
    float m = transform().localEulerAngles().y + bodyAngle.y;
    float f = engine::Mathf::Clamp01(engine::Time::deltaTime() * TurnSmooth);
    // DeltaAngle takes the short way round: from 350 to 10 it gives 20, so half a step ends at 360
    // rather than swinging back through 180.
    float yaw = m + f * engine::Mathf::DeltaAngle(m, localBodyAngle.y);
    transform().SetLocalEulerAngles({bodyAngle.x, yaw, bodyAngle.z});
}

void BodyAnimator::Die() {
    engine::GameObject* camRoot = CameraRoot.Get();
    engine::GameObject* deathParent = NewDeathCamParent.Get();
    if (ragdollDeath && camRoot && deathParent) {
        camRoot->SetParent(deathParent, true);
        camRoot->transform().SetLocalPosition(Vector3::Zero());
    }
    for (const auto& limb : ActivateLimbs)
        if (engine::GameObject* o = limb.Get()) o->SetLayer(LimbVisibleLayer);
    for (const auto& limb : DeactivateLimbs)
        if (engine::GameObject* o = limb.Get()) o->SetActive(false);
    // The animator goes off before the limbs are freed, since it would go on writing their poses
    // against the physics. With ragdollDeath false the limbs stay kinematic and the body holds its
    // last pose.
    if (engine::Animator* animator = anim.Get()) animator->SetEnabled(false);
    Ragdoll(ragdollDeath);
    death = true;
}

void BodyAnimator::OnFrame() {
    if (!ready || death) return;
    PlayerController* pc = controller.Get();
    engine::Animator* animator = anim.Get();
    HealthManager* hm = health.Get();
    if (!pc || !animator || !hm) return;  // destroyed with a torn-down rig
    MouseLook* look = mouseLook.Get();
    const float dt = engine::Time::deltaTime();

    if (look) mouseSpeed = look->deltaInputX;
    ladderReady = pc->ladderReady;
    movement = {pc->inputX, pc->inputY};
    inputAngle = InputToAngle(movement.x, movement.y);
    movementInput = InputMagnitude(movement.x, movement.y);
    inputMagnitude = InputMagnitudeClamped(movement.x, movement.y);
    const State posture = pc->characterState;
    const bool grounded = pc->IsGrounded();
    const float vel = pc->velMagnitude;
    animator->SetBool("Crouch", posture != State::Stand);
    animator->SetBool("ClimbLadder", ladderReady);

    if (pc->isControllable && !ladderReady) {
        // Body offset: the first case that matches.
        const bool moving = vel >= animStartVelocity;
        // Being first, this case also covers a jump while isRunning is set. Below the start speed
        // it matches and does nothing, which holds the body where it is instead of passing on to a
        // later case.
        if (posture == State::Stand && pc->isRunning && movement.y > 0.1f) {
            if (moving) MoveBodyToward(runningOffset);
        } else if (!grounded) {
            MoveBodyToward(jumpOffset);
        } else if (posture == State::Prone) {
            MoveBodyToward(proneOffset);
        } else if (posture == State::Crouch) {
            MoveBodyToward(crouchOffset);
        } else if (posture == State::Stand && std::fabs(movement.x) > 0.1f) {
            if (moving) MoveBodyToward(turnOffset);
        } else {
            MoveBodyToward(originalOffset);
        }

        // Two speeds avoid flicker at the border: with a start of 1 and a stop of 0.5, a speed of
        // 0.7 changes nothing and the last walk state holds. Sideways input also keeps the walk
        // from being blocked.
        if (moving) {
            blockWalk = false;
            movementInput = InputMagnitude(movement.x, movement.y);
            animator->SetFloat("Movement", movementInput);
            localBodyAngle.y = inputAngle;
        } else if (vel <= blockStopVelocity && std::fabs(movement.x) < 0.1f) {
            localBodyAngle.y = 0;
            animator->SetBool("Run", false);
            animator->SetFloat("Movement", 0);
            blockWalk = true;
        }

        if (grounded) {
            animator->SetBool("Idle", inputMagnitude < 0.1f || blockWalk);
            // bodyControl lets an angled body keep its own heading, which applies only on the
            // ground without input; the yaw code below and OnAfterFrame both read it.
            bodyControl = inputMagnitude < 0.1f;
            animator->SetBool("Jump", false);
            animator->SetBool("Run", pc->isRunning && !blockWalk);
        } else {
            localBodyAngle.y = 0;
            animator->SetBool("Jump", true);
            animator->SetBool("Idle", false);
            bodyControl = false;
        }

        if (angledBody) {
            // Outside the still band the dead-zone turn below owns the turning flags.
            if (std::fabs(mouseSpeed) < 0.1f) {
                animator->SetBool("TurningRight", false);
                animator->SetBool("TurningLeft", false);
            }
        } else if (look && look->enabled()) {
            bool right = mouseSpeed > turnMouseTrigger;
            animator->SetBool("TurningRight", right);
            animator->SetBool("TurningLeft", !right && mouseSpeed < -turnMouseTrigger);
        } else {
            animator->SetBool("TurningRight", false);
            animator->SetBool("TurningLeft", false);
        }
    }
    // Comes before the loss of control, so a ladder wins when both hold. movementInput is signed,
    // so backward input makes ClimbSpeed negative.
    if (ladderReady) {
        animator->SetBool("TurningRight", false);
        animator->SetBool("TurningLeft", false);
        animator->SetBool("Idle", false);
        animator->SetBool("Jump", false);
        animator->SetFloat("ClimbSpeed", movementInput);
        PostureOffset();
    } else if (!pc->isControllable) {
        if (grounded) {
            animator->SetBool("TurningRight", false);
            animator->SetBool("TurningLeft", false);
            animator->SetBool("Jump", false);
            animator->SetBool("Run", false);
            animator->SetBool("Idle", true);
        } else {
            animator->SetBool("Jump", true);
        }
        PostureOffset();
    }

    // Renderers: the prone body would fill the view, so it can hide there.
    Vector3 local = transform().localPosition();
    // Tests where the body is, not the posture: it stays visible while sliding down and hides
    // within 0.1 of the prone offset. With proneOffset.y at -1 that begins at -0.9, provided z has
    // arrived too.
    bool hideProne = proneDisableBody && local.y <= proneOffset.y + 0.1f && local.z <= proneOffset.z + 0.1f;
    for (engine::SkinnedMeshRenderer* r : Renderers()) r->SetEnabled(!hideProne);

    // Animation speed; prone keeps the last posture's value.
    if (pc->isInWater) animationSpeed = animWaterSpeed;
    else if (pc->isRunning) animationSpeed = animRunSpeed;
    else if (posture == State::Crouch) animationSpeed = animCrouchSpeed;
    else if (posture == State::Stand) animationSpeed = animWalkSpeed;
    // With velocityBasedAnim the chosen speed is a ceiling: at 2, a velocity of 1.2 plays at 1.2
    // and one of 3 at 2. The inner max keeps the clamp bounds in order if the speed is negative.
    animator->SetFloat("AnimationSpeed",
                       velocityBasedAnim ? std::clamp(vel, 0.0f, std::max(animationSpeed, 0.0f)) : animationSpeed);

    if (hm->isDead) {
        Die();
        return;
    }

    // Body yaw.
    if (angledBody && (!bodyControl || ladderReady)) {
        // On a ladder bodyControl isn't refreshed, hence the separate test. Heading and look range
        // are brought along while moving, so that standing still starts from where the body faces
        // now and not from an old heading.
        TurnBodyTowardMovement();
        yBodyAngle = PlayerYaw();
        yBodyRotation = transform().localEulerAngles().y + yBodyAngle;
        RecentreClampRange();
    } else if (angledBody) {
        // The outer limits are tested first, as an angle beyond them is also beyond the inner
        // ones. With 45 and 60, an angle of 30 changes nothing, 50 makes the player's yaw the goal
        // to ease toward, and 60 sets goal and heading together.
        if (spineAngle <= static_cast<float>(minBodyMaxDeadzone) || spineAngle >= static_cast<float>(maxBodyMaxDeadzone)) {
            float amount = std::fabs(static_cast<float>(maxBodyMaxDeadzone - maxAngleBody));
            yBodyAngle = PlayerYaw() - spineAngle + (spineAngle > 0 ? -amount : amount);
            yBodyRotation = yBodyAngle;
            TurnAnimation(spineAngle);
        } else if (spineAngle <= static_cast<float>(minAngleBody) || spineAngle >= static_cast<float>(maxAngleBody)) {
            yBodyAngle = PlayerYaw();
            TurnAnimation(spineAngle);
        }
        // The goal is unrolled next to the current value: from 350 to 10 the target is 370, so the
        // body turns 20 forward instead of 340 back. yBodyAngle persists, so a turn once begun is
        // finished even after the spine angle is back inside the limits.
        float target = yBodyRotation + engine::Mathf::DeltaAngle(yBodyRotation, yBodyAngle);
        // A zero smooth time (paused, or no speed set) is floored inside SmoothDamp.
        yBodyRotation =
            engine::SmoothDamp(yBodyRotation, target, smoothBodyVelocity, dt * rotateBodySpeed, engine::Mathf::Infinity, dt);
    } else {
        TurnBodyTowardMovement();
    }

    // Spine: the camera's bearing in the body's frame.
    if (engine::GameObject* camera = cam.Get()) {
        // In the body's frame x is to the right and z ahead, so a camera at (1, 0, 1) bears 45
        // degrees. The dead-zone test above runs earlier in the frame and so uses the angle from
        // the frame before.
        Vector3 p = transform().InverseTransformPoint(camera->transform().position());
        // The camera at the body's origin gives atan2(0, 0) = 0: straight ahead. The bounds are
        // ordered first: reversed authored bounds would make clamp undefined.
        float bearing = std::atan2(p.x, p.z) * engine::Mathf::Rad2Deg;
        spineAngle = std::clamp(bearing, std::min(spineMaxRotation.x, spineMaxRotation.y),
                                std::max(spineMaxRotation.x, spineMaxRotation.y));
        adjustedSpineEuler = {0, spineAngle, 0};
    }
}

void BodyAnimator::OnAfterFrame() {
    if (!ready || death) return;
    engine::Animator* animator = anim.Get();
    if (!animator) return;
    // Undoes any shift the animation gave its own object, so the offset chosen in OnFrame alone
    // places the body.
    animator->transform().SetLocalPosition(Vector3::Zero());

    const float smoothDt = engine::Time::smoothDeltaTime();
    float f = engine::Mathf::Clamp01(smoothDt * lookSmoothSpeed);
    Vector3 target = adjustedSpineEuler + transform().localEulerAngles();
    smoothLookAngle = {engine::Mathf::LerpAngle(smoothLookAngle.x, target.x, f),
                       engine::Mathf::LerpAngle(smoothLookAngle.y, target.y, f),
                       engine::Mathf::LerpAngle(smoothLookAngle.z, target.z, f)};

    // aimWeight works against the spine bend on a scale of 10: 0 gives full weight, 4 gives 0.6,
    // and minWeight is the floor under both.
    float aim = std::max(minWeight, 1 - aimWeight / 10);
    smoothAimWeight = engine::SmoothDamp(smoothAimWeight, aim, smoothAimVelocity, smoothDt * 4, engine::Mathf::Infinity,
                                         engine::Time::deltaTime());

    engine::Quaternion q = engine::Quaternion::Euler(smoothLookAngle).Inverse();
    for (const SpineBone& spine : SpineBones) {
        engine::GameObject* bone = spine.Bone.Get();
        if (!bone) continue;
        // q.x is a quaternion component, not degrees, and is held to 0..1 to move between the two
        // weights. With weights 0.2 and 0.6, q.x at 0.25 gives 0.3, and an aim weight of 0.5
        // halves it to 0.15.
        float w = smoothAimWeight * (spine.WeightMin + (spine.WeightMax - spine.WeightMin) * engine::Mathf::Clamp01(q.x));
        engine::Quaternion r = engine::Quaternion::Lerp(bone->transform().localRotation(), q, w);
        bone->transform().SetLocalRotation(r);
    }

    if (bodyControl && angledBody) {
        // A parent that turns carries the body round with it; writing the world yaw last holds the
        // heading from OnFrame, while pitch and roll stay as they are.
        Vector3 world = transform().eulerAngles();
        transform().SetRotation(engine::Quaternion::Euler(world.x, yBodyRotation, world.z));
    }
}

void BodyAnimator::Reflect(engine::TypeBuilder<BodyAnimator>& type) {
    type.Field("InvisibleLayer", &BodyAnimator::InvisibleLayer);
    type.Field("LimbVisibleLayer", &BodyAnimator::LimbVisibleLayer);
    type.Field("TurnSmooth", &BodyAnimator::TurnSmooth);
    type.Field("AdjustSmooth", &BodyAnimator::AdjustSmooth);
    // Multiplied by the frame time this is the smoothing time, so a larger value turns the body
    // more slowly.
    type.Field("rotateBodySpeed", &BodyAnimator::rotateBodySpeed);
    type.Field("angledBody", &BodyAnimator::angledBody);
    type.Field("dirAngleIncrease", &BodyAnimator::dirAngleIncrease);
    type.Field("minAngleBody", &BodyAnimator::minAngleBody);
    type.Field("maxAngleBody", &BodyAnimator::maxAngleBody);
    type.Field("minBodyMaxDeadzone", &BodyAnimator::minBodyMaxDeadzone);
    type.Field("maxBodyMaxDeadzone", &BodyAnimator::maxBodyMaxDeadzone);
    type.Field("SpineBones", &BodyAnimator::SpineBones);
    type.Field("aimWeight", &BodyAnimator::aimWeight);
    type.Field("minWeight", &BodyAnimator::minWeight);
    type.Field("lookSmoothSpeed", &BodyAnimator::lookSmoothSpeed);
    type.Field("animWalkSpeed", &BodyAnimator::animWalkSpeed);
    type.Field("animCrouchSpeed", &BodyAnimator::animCrouchSpeed);
    type.Field("animRunSpeed", &BodyAnimator::animRunSpeed);
    type.Field("animWaterSpeed", &BodyAnimator::animWaterSpeed);
    type.Field("turnMouseTrigger", &BodyAnimator::turnMouseTrigger);
    type.Field("animStartVelocity", &BodyAnimator::animStartVelocity);
    type.Field("blockStopVelocity", &BodyAnimator::blockStopVelocity);
    type.Field("velocityBasedAnim", &BodyAnimator::velocityBasedAnim);
    type.Field("enableShadows", &BodyAnimator::enableShadows);
    type.Field("visibleToCamera", &BodyAnimator::visibleToCamera);
    type.Field("proneDisableBody", &BodyAnimator::proneDisableBody);
    type.Field("showBodyGizmos", &BodyAnimator::showBodyGizmos);
    type.Field("ragdollDeath", &BodyAnimator::ragdollDeath);
    type.Field("CameraRoot", &BodyAnimator::CameraRoot);
    type.Field("NewDeathCamParent", &BodyAnimator::NewDeathCamParent);
    type.Field("ActivateLimbs", &BodyAnimator::ActivateLimbs);
    type.Field("DeactivateLimbs", &BodyAnimator::DeactivateLimbs);
    // OnCreate overwrites this with the transform's local position, so a value set before that has
    // no effect.
    type.Field("originalOffset", &BodyAnimator::originalOffset);
    type.Field("runningOffset", &BodyAnimator::runningOffset);
    type.Field("crouchOffset", &BodyAnimator::crouchOffset);
    type.Field("jumpOffset", &BodyAnimator::jumpOffset);
    type.Field("proneOffset", &BodyAnimator::proneOffset);
    type.Field("turnOffset", &BodyAnimator::turnOffset);
    type.Field("bodyAngle", &BodyAnimator::bodyAngle);
    // x and y are the two limits of the spine angle in degrees, in either order.
    type.Field("spineMaxRotation", &BodyAnimator::spineMaxRotation);
}

}  // namespace Vorlun::Player
