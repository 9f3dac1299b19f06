/*
 * Drives the player's capsule each frame: input and stamina come first, then a ladder, ground or
 * air step shapes moveDirection, the posture sets the capsule's size, and one Move carries it out.
 * The ground flag is a result of that Move, so the choice between ground and air in one frame
 * rests on the move of the frame before. Ladder entry, ladder exit and other scripted moves run as
 * routines that switch the capsule off, set the position directly and then hand control back. The
 * steps share moveDirection, movementState, isGrounded and the ladder flags, so their order within
 * the frame matters.
 */
#include "Core/Base/Player/Controller/PlayerController.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/Input/InputHandlerUtility.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/FootstepsController.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/Player/Ladder/Ladder.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationState.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Random.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/UI/Slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlun::Player {

namespace {

constexpr const char* Tag = "PlayerController";
// What CheckDistance returns when the cast finds nothing or there is no capsule. It is not an
// upper bound: a ceiling 7 units up reports 7, while open sky reports 3.
constexpr float NoHeadroomHit = 3.0f;
constexpr float HeadroomCastLength = 10.0f;
// Has to be negative, because the jump formula takes the root of -2 h gravity. OnCreate doubles it
// like a configured value, giving -48.
constexpr float DefaultGravity = -24.0f;

using Device = Kestrane::Input::InputHandler::Device;
using Kestrane::Input::InputHandler;

// One NaN in a position or rotation spreads to everything computed from it, so vectors from
// callers are tested with this before they reach a transform.
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Avoids the division for a vector too short to have a direction. A NaN length fails the
// comparison too and gives zero.
engine::Vector3 NormalizedOrZero(engine::Vector3 v) {
    float length = v.Magnitude();
    return length > 0.00001f ? v / length : engine::Vector3::Zero();
}

// A missing component or a clip name the component does not know is passed over silently, so a
// scene without arms or head bob clips still runs.
void CrossFade(engine::Animation* animation, const std::string& clip) {
    if (animation && animation->GetState(clip)) animation->CrossFade(clip);
}

void SetClipSpeed(engine::Animation& animation, const std::string& clip, float speed) {
    if (engine::AnimationState* state = animation.GetState(clip)) state->speed = speed;
}

}  // namespace

// ---- References

engine::CharacterController* PlayerController::CharacterControl() {
    // The component is looked up again whenever the held reference gives null, so a capsule added
    // later is found. The result can still be null and callers have to test it.
    if (engine::CharacterController* held = m_characterControl.Get()) return held;
    m_characterControl = gameObject().GetComponent<engine::CharacterController>();
    return m_characterControl.Get();
}

// Fills only the references that are still empty, so repeating it each frame is cheap once all are
// found. scriptManager has to come before itemSwitcher, which is fetched through it.
void PlayerController::FindReferences() {
    if (!footsteps) footsteps = gameObject().GetComponent<FootstepsController>();
    if (!healthManager) healthManager = gameObject().GetComponent<HealthManager>();
    if (!gameManager && Systems::Vorlun_GameManager::HasReference()) gameManager = Systems::Vorlun_GameManager::Instance();
    if (!scriptManager && Systems::ScriptManager::HasReference()) scriptManager = Systems::ScriptManager::Instance();
    if (!itemSwitcher)
        if (Systems::ScriptManager* rig = scriptManager.Get()) itemSwitcher = rig->C<ItemSwitcher>();
}

// The look component sits on the script manager's object. The mouseLook field is something else:
// the pivot object whose height follows the posture.
MouseLook* PlayerController::Look() {
    Systems::ScriptManager* rig = scriptManager.Get();
    return rig ? rig->gameObject().GetComponent<MouseLook>() : nullptr;
}

// OnFrame can meet the same fault every frame, so each key is logged once per component. The key
// alone decides: a second message under a known key is dropped even if its text differs.
void PlayerController::ReportOnce(const std::string& key, const std::string& text, bool error) {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    if (error)
        engine::LogError(Tag, text);
    else
        engine::LogWarning(Tag, text);
}

// ---- Creation and first frame

void PlayerController::OnCreate() {
    FindReferences();
    // The callback captures a Ref and tests it at each call, so a text update that arrives when
    // the component is gone does nothing.
    engine::Ref<PlayerController> self(this);
    Systems::TextsSource::Subscribe(*this, [self] {
        if (PlayerController* c = self.Get()) c->OnInitTexts();
    });
    // The jump speed is the square root of -2 h gravity: a gravity that is not negative would make
    // it NaN and the player would fly off. Reported on the first frame that moves the capsule, so
    // a player object without one stays quiet.
    const float base = controllerSettings.baseGravity;
    gravityRefused_ = !std::isfinite(base) || base >= 0;
    // MoveStep adds this doubled value per second and the jump formula reads the same field, so
    // the two agree. With a base of -24 gravity is -48, and a jump height of 1 needs a take-off
    // speed of sqrt(2 * 1 * 48), about 9.8.
    gravity = 2 * (gravityRefused_ ? DefaultGravity : base);
}

void PlayerController::OnStart() {
    FindReferences();
    // Slightly below the capsule's own limit, so a slope right at that limit already counts as
    // sliding: a slopeLimit of 45 gives 44.8.
    if (engine::CharacterController* capsule = CharacterControl()) slideAngleLimit = capsule->slopeLimit - 0.2f;
    if (engine::Animation* camera = cameraHeadBob.cameraAnimations.Get()) {
        camera->SetWrapMode(engine::WrapMode::Loop);
        SetClipSpeed(*camera, cameraHeadBob.cameraWalk, cameraHeadBob.walkAnimSpeed);
        SetClipSpeed(*camera, cameraHeadBob.cameraRun, cameraHeadBob.runAnimSpeed);
    }
    if (engine::Animation* arms = armsHeadBob.armsAnimations.Get()) {
        arms->SetWrapMode(engine::WrapMode::Loop);
        arms->Stop();
        SetClipSpeed(*arms, armsHeadBob.armsWalk, armsHeadBob.walkAnimSpeed);
        SetClipSpeed(*arms, armsHeadBob.armsRun, armsHeadBob.runAnimSpeed);
        SetClipSpeed(*arms, armsHeadBob.armsBreath, armsHeadBob.breathAnimSpeed);
    }
    // Besides setting the maximum this fills the stamina and hides its bar, which needs the game
    // manager looked up above.
    SetPlayerMaxStamina(staminaSettings.playerMaxStamina);
    // Both positions start at the spawn point, so the first height comparison in the air does not
    // run against an unset value.
    currPosition = lastPosition = transform().position();
    highestPoint = currPosition.y;
}

// The first half of the pair is the text key, the second the resolved text. A row already on
// screen is drawn again, or it would keep the old text until the next ladder.
void PlayerController::OnInitTexts() {
    ExitLadder.second = Systems::TextsSource::GetText(ExitLadder.first, "Exit Ladder");
    if (movementState == MovementState::Ladder && ladder) ShowExitLadderRow();
}

// ---- Queries

bool PlayerController::IsGrounded() {
    // A wider probe than the isGrounded field, which holds the result of the last Move. MoveStep
    // uses it to switch fly mode on and off.
    engine::CharacterController* capsule = CharacterControl();
    if (!capsule) return false;
    // The sphere lies below the capsule's centre by half its height plus the offset: a height of 2
    // and an offset of 0.5 put it 1.5 down.
    engine::Vector3 center = transform().position() + capsule->center -
                             engine::Vector3{0, capsule->height / 2 + groundCheckOffset, 0};
    // The capsule itself may reach into the sphere; it is not ground.
    for (engine::Collider* c : engine::Physics::OverlapSphere(center, groundCheckRadius, slidingMask,
                                                              engine::QueryTriggerInteraction::UseGlobal))
        if (c != capsule) return true;
    // With no foreign collider in the sphere, the capsule's own ground state decides.
    return capsule->isGrounded();
}

float PlayerController::CheckDistance() {
    engine::CharacterController* capsule = CharacterControl();
    if (!capsule) return NoHeadroomHit;
    // The cast starts at the feet, so the result is measured from the floor and not from the
    // current head height. It is the way the sphere's centre travels: with a radius of 0.3, a flat
    // ceiling 2 units above the feet gives 1.7.
    engine::Vector3 origin = transform().position() + capsule->center - engine::Vector3{0, capsule->height / 2, 0};
    auto hit = engine::Physics::SphereCast(origin, capsule->radius, transform().up(), HeadroomCastLength,
                                           surfaceCheckMask, engine::QueryTriggerInteraction::UseGlobal);
    return hit ? hit->distance : NoHeadroomHit;
}

// Finds the slope under the player from the last contact that OnControllerColliderHit stored, made
// more exact by a ray down. Without such a contact there is no slope. On false the outputs are
// zero or unused, and slopeNormal keeps its earlier value.
bool PlayerController::SlopeCast(engine::Vector3& normal, float& angle) {
    normal = engine::Vector3::Zero();
    angle = 0;
    if (!colliderHit) return false;
    engine::CharacterController* capsule = CharacterControl();
    if (!capsule) return false;
    engine::Vector3 origin = transform().position() - engine::Vector3{0, capsule->height / 2, 0};
    const engine::RaycastHit* ray = nullptr;
    auto hits = engine::Physics::RaycastAll(origin, engine::Vector3::Down(), slidingSettings.slideRayLength, slidingMask,
                                            engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& h : hits)
        if (h.collider != capsule) {
            // Points into hits, so it is valid only while that list lives.
            ray = &h;
            break;
        }
    if (ray) {
        // The ray has to meet the same object as the stored contact. Otherwise the contact is from
        // something the player no longer stands over, and its slope must not start a slide.
        if (!ray->collider || ray->gameObject != colliderHit->gameObject.Get()) return false;
        normal = ray->normal;
    } else {
        // The ray met nothing, as can happen at an edge, so the contact's own normal serves.
        normal = colliderHit->normal;
    }
    // SlideMotion takes its direction from this field and runs only in a frame where this method
    // has succeeded.
    slopeNormal = normal;
    angle = engine::Angle(normal, engine::Vector3::Up());
    return true;
}

// ---- Posture and stamina operations

void PlayerController::SetPlayerState(CharacterState state) {
    // An enum can hold any number that was cast to it, so the raw value is checked. A bad one is
    // logged and the present posture stays.
    const int value = static_cast<int>(state);
    if (value < 0 || value > 2) {
        engine::LogError(Tag, "posture " + std::to_string(value) + " is not Stand, Crouch or Prone; kept " +
                                  std::to_string(static_cast<int>(characterState)));
        return;
    }
    // Crouch and prone take effect at once, camera height included, without the glide ApplyPosture
    // gives. For standing only the state is stored, and ApplyPosture brings the capsule and camera
    // up in the following frames.
    if (state != CharacterState::Stand) {
        const bool crouch = state == CharacterState::Crouch;
        if (engine::CharacterController* capsule = CharacterControl()) {
            capsule->height = crouch ? controllerAdjustments.crouchHeight : controllerAdjustments.proneHeight;
            capsule->center = crouch ? controllerAdjustments.crouchCenter : controllerAdjustments.proneCenter;
        }
        fallDamageThreshold = controllerSettings.crouchFallTreshold;
        if (engine::GameObject* pivot = mouseLook.Get()) {
            engine::Vector3 p = pivot->transform().localPosition();
            p.y = crouch ? controllerAdjustments.camCrouchHeight : controllerAdjustments.camProneHeight;
            pivot->transform().SetLocalPosition(p);
        }
    }
    characterState = state;
}

void PlayerController::RestoreStamina(float stamina) {
    // The argument is in hundredths of the stamina scale: 25 adds 0.25. The sum stops at the
    // maximum.
    currentStamina = std::min(currentStamina + stamina / 100.0f, staminaSettings.playerMaxStamina);
}

void PlayerController::SetPlayerMaxStamina(float maxStamina) {
    staminaSettings.playerMaxStamina = maxStamina;
    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) {
        if (engine::Slider* slider = manager->userInterface.StaminaSlider.Get()) slider->SetMaxValue(maxStamina);
        manager->ShowStaminaUI(maxStamina, false);
    }
    // Changing the maximum also refills: the stamina the player had is not kept. The shown flag is
    // cleared to match the hidden bar.
    currentStamina = maxStamina;
    isStaminaShown = false;
}

// ---- The frame

void PlayerController::OnFrame() {
    engine::CharacterController* capsule = CharacterControl();
    // Every later step relies on a capsule, so without one the frame ends here, before stamina,
    // posture and foam.
    if (!capsule) {
        ReportOnce("capsule", "no CharacterController on \"" + gameObject().Path() + "\"; the player cannot move", false);
        return;
    }
    // Managers can come into being after this component, so the search for missing ones is
    // repeated.
    FindReferences();
    if (gravityRefused_)
        ReportOnce("gravity", "controllerSettings.baseGravity must be a negative number (is " +
                                  std::to_string(controllerSettings.baseGravity) + "); using " +
                                  std::to_string(DefaultGravity));
    const float dt = engine::Time::deltaTime();
    // Read before this frame's Move, so it is the speed of the last one. Head bob and foam judge
    // by it.
    velMagnitude = capsule->velocity().Magnitude();

    HealthManager* health = healthManager.Get();
    // A dead player takes no input and is not moved. The camera animation's object is switched off
    // only if it has no children, since switching it off would take them along.
    if (health && health->isDead) {
        if (engine::Animation* camera = cameraHeadBob.cameraAnimations.Get())
            if (camera->gameObject().childCount() == 0) camera->gameObject().SetActive(false);
        return;
    }

    if (InputHandler::InputIsInitialized() && !isPauseMenu) ReadInputs(dt);

    // On a gamepad, opening the menu or inventory sets isPauseMenu, which blocks ReadInputs. After
    // closing it stays set until no input is pressed, so the button that closed the menu does not
    // also make the player jump or crouch.
    if (Kestrane::Input::InputHandlerUtility::IsGamepadDevice(inputDevice) == 1) {
        Systems::Vorlun_GameManager* manager = gameManager.Get();
        const bool menu = manager && (manager->isPaused || manager->isInventoryShown);
        if (!isPauseMenu) {
            if (menu) isPauseMenu = true;
        } else if (!menu) {
            isPauseMenu = InputHandler::AnyInputPressed();
        }
    }

    // Runs before the motion step so that running out of stamina clears RunPressed in time for
    // this frame's GroundStep. The isRunning it reads is still the one from the last step.
    if (controllerFeatures.enableStamina) UpdateStamina(dt);

    // On the ladder the posture keys are ignored and neither gravity nor walking applies;
    // LadderStep makes its own Move.
    if (movementState == MovementState::Ladder) {
        LadderStep(dt);
    } else {
        if (isGrounded)
            GroundStep(dt);
        else
            AirStep();
        PostureToggles();
    }
    FoamStep();
    // Comes after the toggles and before the move, so a posture chosen in this frame already sizes
    // the capsule that is moved.
    ApplyPosture(dt);
    // A scripted move switches the capsule off, which keeps this step from pulling against it.
    if (movementState == MovementState::Normal && capsule->enabled()) MoveStep(dt);
}

// currPosition is refreshed in AirStep, so in the air lastPosition is the height of the air step
// before. That comparison tells rising from falling.
void PlayerController::OnAfterFrame() { lastPosition = currPosition; }

// Turns the devices' state into the pressed flags and the movement vector the later steps read.
// Keyboard and other devices differ for running and for smoothing.
void PlayerController::ReadInputs(float dt) {
    inputDevice = InputHandler::CurrentDevice();
    const bool keyboard = inputDevice == Device::MouseKeyboard;
    const bool stamina = controllerFeatures.enableStamina;
    ZoomPressed = InputHandler::ReadButton("Zoom");

    // With stamina enabled an empty bar blocks the jump; with it disabled the amount is not looked
    // at.
    if (controllerFeatures.enableJump)
        JumpPressed = InputHandler::ReadButtonOnce(*this, "Jump") && (!stamina || currentStamina > 0);

    if (controllerFeatures.enableRun) {
        if (keyboard) {
            // On the keyboard running lasts as long as the key is held.
            RunPressed = InputHandler::ReadButton("Run") && (!stamina || currentStamina > 0);
        } else {
            // On other devices one press starts the run. With stamina on, a second press does not
            // stop it: easing the stick or running dry does. Without stamina each press toggles.
            const bool press = InputHandler::ReadButtonOnce(*this, "Run");
            if (stamina) {
                if (press) {
                    if (!RunPressed && currentStamina > 0) RunPressed = true;
                } else if (currentStamina < 0) {
                    RunPressed = false;
                }
            } else if (press) {
                RunPressed = !RunPressed;
            }
        }
    }

    // When crouch and prone share one button, the length of the press tells them apart: a short
    // tap crouches, a hold goes prone.
    if (InputHandler::IsCompositesSame("Crouch", "Prone", "Default", "Default")) {
        const bool held = InputHandler::ReadButton("Prone");
        const float toProne = controllerSettings.consoleToProneTime;
        if (held && !inProne) {
            proneTimeStart = true;
            proneTime += dt;
            // The hold has lasted long enough. inProne then keeps the same hold from being timed a
            // second time.
            if (proneTime >= toProne) {
                PronePressed = true;
                inProne = true;
            }
        } else if (proneTimeStart && proneTime < toProne) {
            // Let go before the limit, so it was a tap. With a limit of 0.5 s, a 0.1 s press sets
            // CrouchPressed in the release frame, and the next frame falls to the last branch and
            // clears it.
            CrouchPressed = true;
            proneTimeStart = false;
            proneTime = 0;
        } else {
            CrouchPressed = PronePressed = false;
            proneTime = 0;
            if (!held) inProne = false;
        }
    } else {
        CrouchPressed = InputHandler::ReadButtonOnce(*this, "Crouch");
        PronePressed = InputHandler::ReadButtonOnce(*this, "Prone");
    }

    if (isControllable) {
        const engine::Vector2 v = InputHandler::ReadInput<engine::Vector2>("Move");
        if (keyboard) {
            // Keys give full deflection at once, so the values are ramped. With a smoothing of 3
            // and a 0.02 s frame the step is 0.06, and standing to full input takes 17 frames.
            const float step = dt * controllerSettings.inputSmoothing;
            inputY = engine::Mathf::MoveTowards(inputY, v.y, step);
            inputX = engine::Mathf::MoveTowards(inputX, v.x, step);
            inputMovement = {inputX, inputY};
        } else {
            // A stick is already gradual and is used as it is.
            inputX = v.x;
            inputY = v.y;
            inputMovement = v;
            // Easing the stick below 0.7 forward ends the run that a single press started.
            if (inputY < 0.7f) RunPressed = false;
        }
    } else {
        // Input is cut at once and not ramped down, so a player who gets control back starts from
        // rest.
        RunPressed = false;
        inputX = inputY = 0;
        inputMovement = {0, 0};
    }
}

void PlayerController::UpdateStamina(float dt) {
    const PlayerStamina& s = staminaSettings;
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    // Recovers while not running and drains while running. Recovery begins when staminaRegenWait
    // has run out.
    if (!isRunning || isInWater) {
        // Without autoRegenerate this branch is taken each time, so stamina does not come back by
        // itself.
        if (staminaRegenWait > 0 || !s.autoRegenerate) {
            staminaRegenWait -= dt;
        } else {
            staminaRegenWait = 0;
            currentStamina = engine::Mathf::MoveTowards(currentStamina, s.playerMaxStamina, dt * s.staminaRegenSpeed);
            // The bar is hidden once, when the stamina is full again.
            if (currentStamina >= s.playerMaxStamina && isStaminaShown) {
                if (manager) manager->ShowStaminaUI(currentStamina, false);
                isStaminaShown = false;
            }
        }
    } else {
        currentStamina = engine::Mathf::MoveTowards(currentStamina, 0, dt * s.runExhaustionSpeed);
        // Set again in each running frame, so the delay counts from the end of the run and not
        // from its start.
        staminaRegenWait = s.regenerateAfter;
        // Ends the run in this same frame, since GroundStep reads the flag later.
        if (currentStamina <= 0) RunPressed = false;
        if (!isStaminaShown) {
            if (manager) manager->ShowStaminaUI(currentStamina, true);
            isStaminaShown = true;
        }
    }
    if (isStaminaShown && manager) manager->UpdateSliderValue(1, currentStamina);
}

// ---- Motion steps

void PlayerController::IdleBob() {
    CrossFade(armsHeadBob.armsAnimations.Get(), armsHeadBob.armsIdle);
    CrossFade(cameraHeadBob.cameraAnimations.Get(), cameraHeadBob.cameraIdle);
}

void PlayerController::LadderStep(float dt) {
    isRunning = false;
    // Keeps the fall height at the player's present height, so a climb is not counted as a fall
    // after leaving the ladder.
    highestPoint = transform().position().y;
    IdleBob();
    // False until the scripted move onto the ladder has arrived, so the player cannot climb while
    // still being carried there.
    if (!onLadder) return;
    engine::CharacterController* capsule = CharacterControl();
    // Beyond a dead zone of 0.1 the climb is at full speed: a stick at 0.3 climbs as fast as one
    // at 1.
    const float d = inputY > 0.1f ? 1.0f : inputY < -0.1f ? -1.0f : 0.0f;
    if (capsule && capsule->enabled()) {
        // Straight up or down with no gravity, so the player hangs still without input.
        engine::CollisionFlags flags = capsule->Move(engine::Vector3::Up() * d * basicSettings.climbSpeed * dt);
        isGrounded = engine::HasFlag(flags, engine::CollisionFlags::Below);
    }
    // Within 0.2 of the top the climb is over and the scripted move to the exit point starts.
    if (Systems::Ladder* held = ladder.Get(); held && engine::Distance(transform().position(), held->LadderUp()) < 0.2f) {
        LerpPlayerLadder(ladderExit);
        onLadder = false;
    }
    // Stepping down onto the floor or jumping lets go. If the top was reached in this same frame,
    // LerpPlayerLadder has cleared ladderReady and LadderExit returns at once.
    if ((isGrounded && inputY < 0) || JumpPressed) LadderExit();
}

void PlayerController::GroundStep(float dt) {
    isSliding = false;
    engine::Vector3 normal;
    float angle = 0;
    if (SlopeCast(normal, angle)) isSliding = angle > slideAngleLimit;
    // SlideMotion clears isSliding before the frame ends; this copy keeps the answer.
    sliding = isSliding;
    // Running needs a standing, controllable player out of the water, moving clearly forward and
    // not zooming. AirStep does not touch the flag, so a running jump stays a run, and drains
    // stamina, until landing.
    isRunning = characterState == CharacterState::Stand && !isInWater && isControllable && RunPressed && inputY > 0.5f &&
                !ZoomPressed;
    if (isSliding)
        SlideMotion(dt);
    else if (slideDirection.Magnitude() > slidingSettings.maxAdditionalFriction) {
        // After a slide the player coasts without steering or jumping until the leftover speed is
        // at the threshold. From 6 units with a friction speed of 3 and a threshold of 1 that
        // takes about 1.7 s.
        slideDirection = engine::MoveTowards(slideDirection, engine::Vector3::Zero(),
                                             dt * slidingSettings.additionalFrictionSpeed);
        moveDirection = slideDirection;
    } else {
        WalkingStep(dt);
    }
    HeadBobStep();
}

void PlayerController::SlideMotion(float dt) {
    const SlidingSettings& s = slidingSettings;
    const engine::Vector3 n = slopeNormal;
    // Sliding down a long slope does not count as falling.
    highestPoint = transform().position().y;
    // The upper bound is kept at 1 or more because std::clamp needs its low bound not to exceed
    // its high one.
    float speed = std::clamp(moveDirection.Magnitude(), 1.0f, std::max(1.0f, s.maxSlideSpeed));
    if (moveDirection.y < 0.1f) speed = engine::Mathf::MoveTowards(speed, s.maxSlideSpeed, dt * s.slideSpeedIncrease);
    // The push along the slope grows with its steepness. Flat ground has n.y of 1 and gives none;
    // at 45 degrees facing x, (1 - 0.707) * 0.707 gives about 0.21 times slideFriction.
    moveDirection.x += s.slideFriction * (1 - n.y) * n.x;
    moveDirection.z += s.slideFriction * (1 - n.y) * n.z;
    if (s.slideControl) moveDirection.z += inputMovement.x * s.slideControlMultiplier;
    // The pushes above only bend the direction. The length is set to speed, so they cannot build
    // up beyond it.
    moveDirection = NormalizedOrZero(moveDirection) * speed;
    isSliding = false;
    // Remembered so that GroundStep can let the player coast when the slope ends.
    slideDirection = moveDirection;
}

void PlayerController::WalkingStep(float dt) {
    const ControllerSettings& cs = controllerSettings;
    const BasicSettings& b = basicSettings;
    // The first walking step after the air is the landing. highestPoint is the top of the arc and
    // currPosition the place of the last air step: from 10 down to 4 is a fall of 6.
    if (isFalling && !isSliding) {
        fallDistance = highestPoint - currPosition.y;
        if (fallDistance > fallDamageThreshold) ApplyFallingDamage(fallDistance);
        // A middling fall gives a step sound and a light kick. With a minimum of 0.5 and a damage
        // threshold of 4, a fall of 2 lands here, one of 6 does damage, and one of 0.3 does
        // nothing.
        if (fallDistance < fallDamageThreshold && fallDistance > cs.minFallDistance) {
            if (FootstepsController* steps = footsteps.Get()) steps->OnJump();
            StartRoutine(ApplyKickback({7, engine::GlobalRandom().Range(-1.0f, 1.0f), 0}, 0.15f));
        }
        // Cleared so that one landing is handled once; AirStep sets it again.
        isFalling = false;
    }

    switch (characterState) {
        case CharacterState::Prone: movementSpeed = b.proneSpeed; break;
        case CharacterState::Crouch: movementSpeed = b.crouchSpeed; break;
        case CharacterState::Stand:
            // Zoom comes before water and running. Only running builds up gradually: from 4 to 8
            // with a transition speed of 5 takes 0.8 s, while every other change is immediate.
            if (ZoomPressed)
                movementSpeed = b.crouchSpeed;
            else if (isInWater)
                movementSpeed = b.inWaterSpeed;
            else if (isRunning)
                movementSpeed = engine::Mathf::MoveTowards(movementSpeed, b.runSpeed, dt * b.runTransitionSpeed);
            else
                movementSpeed = b.walkSpeed;
            break;
    }

    // Built anew each frame, which drops the fall speed gravity added while on the ground. The
    // downward part presses the capsule to the floor; without it walking downhill would lift off
    // and alternate between ground and air steps.
    moveDirection = transform().TransformDirection({inputMovement.x, -antiBumpFactor, inputMovement.y}) * movementSpeed;

    if (isControllable && JumpPressed && movementState != MovementState::Ladder) {
        if (characterState == CharacterState::Stand) {
            if (controllerFeatures.enableStamina) {
                if (!isStaminaShown) {
                    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->ShowStaminaUI(currentStamina, true);
                    isStaminaShown = true;
                }
                const float cost = isInWater ? staminaSettings.waterJumpExhaustion : staminaSettings.jumpExhaustion;
                // A jump may cost more than is left: the rest is used up and the value stops at 0.
                currentStamina = std::max(0.0f, currentStamina - cost);
                staminaRegenWait = staminaSettings.regenerateAfter;
            }
            const float h = isInWater ? b.waterJumpHeight : b.jumpHeight;
            // The speed that just reaches height h under this gravity. The max turns a negative
            // product into a jump of 0, because the root would otherwise be NaN.
            moveDirection.y = std::sqrt(std::max(0.0f, -2 * h * gravity));
            // The test for an empty list has to come before the draw, since there would be no
            // valid index.
            if (!isInWater && controllerFeatures.enableJumpSounds && !jumpSounds.empty()) {
                const auto& clip = jumpSounds[static_cast<size_t>(random.Range(0, static_cast<int>(jumpSounds.size())))];
                Kestrane::Utility::Utilities::PlayOneShot2D(transform().position(), clip, jumpVolume);
            }
        } else if (EnoughHeadroom(CheckDistance())) {
            // From crouch or prone the jump key makes the player stand up, if there is room, and
            // does not jump. The pause that follows holds the posture keys off for a moment.
            characterState = CharacterState::Stand;
            StartAntiSpam();
        }
    }
}

void PlayerController::AirStep() {
    currPosition = transform().position();
    // In the first air frame isFalling is still false, so the height of leaving the ground is the
    // start. Rising moves it up: off a ledge at 10, up to 11 and down to 5 is a fall of 6.
    if (!isFalling) highestPoint = currPosition.y;
    if (currPosition.y > lastPosition.y) highestPoint = currPosition.y;
    // With air control the input replaces the sideways speed and the sum is turned to the body's
    // facing; an upright body leaves y as it is. Without it the momentum from the ground carries
    // on.
    if (controllerFeatures.airControl) {
        moveDirection.x = inputX * movementSpeed;
        moveDirection.z = inputY * movementSpeed;
        moveDirection = transform().TransformDirection(moveDirection);
    }
    if (!shakeCamera) IdleBob();
    // Set last, because the height rule at the top needs to see the first air frame.
    isFalling = true;
}

void PlayerController::HeadBobStep() {
    // While shakeCamera is set the animations are left alone here.
    if (shakeCamera) return;
    engine::Animation* arms = armsHeadBob.armsAnimations.Get();
    engine::Animation* camera = cameraHeadBob.cameraAnimations.Get();
    const std::string* armsClip = nullptr;
    const std::string* cameraClip = nullptr;
    if (steadyArms) {
        armsClip = &armsHeadBob.armsIdle;
        cameraClip = &cameraHeadBob.cameraIdle;
    } else if (isRunning && velMagnitude > basicSettings.walkSpeed) {
        armsClip = &armsHeadBob.armsRun;
        cameraClip = &cameraHeadBob.cameraRun;
    } else if (!isRunning && velMagnitude > basicSettings.crouchSpeed) {
        armsClip = &armsHeadBob.armsWalk;
        cameraClip = &cameraHeadBob.cameraWalk;
    } else if (velMagnitude < basicSettings.crouchSpeed) {
        armsClip = &armsHeadBob.armsBreath;
        cameraClip = &cameraHeadBob.cameraIdle;
    }
    if (armsClip) CrossFade(arms, *armsClip);
    if (cameraClip) CrossFade(camera, *cameraClip);
}

void PlayerController::PostureToggles() {
    // antiSpam is tested once, ahead of both keys. If both are pressed in one frame, both blocks
    // run and prone wins.
    if (isInWater || !isControllable || antiSpam) return;
    if (CrouchPressed && !flyControl && controllerFeatures.enableCrouch) {
        if (characterState == CharacterState::Crouch) {
            // Getting up needs room overhead; without it the player stays down.
            if (EnoughHeadroom(CheckDistance())) characterState = CharacterState::Stand;
        } else if (EnoughHeadroom(CheckDistance())) {
            characterState = CharacterState::Crouch;
        }
        // The pause starts even when the change was refused for lack of room.
        StartAntiSpam();
    }
    if (PronePressed && !flyControl && controllerFeatures.enableProne) {
        if (characterState == CharacterState::Prone) {
            if (EnoughHeadroom(CheckDistance())) characterState = CharacterState::Stand;
        } else {
            // Going prone needs no headroom test, as CheckDistance looks for space above.
            characterState = CharacterState::Prone;
        }
        StartAntiSpam();
    }
}

void PlayerController::StartAntiSpam() { StartRoutine(AntiSpam()); }

// Blocks the posture keys for spamWaitTime, so quick repeated presses do not flip the posture back
// and forth.
engine::Routine PlayerController::AntiSpam() {
    antiSpam = true;
    co_await engine::WaitForSeconds(spamWaitTime);
    antiSpam = false;
}

// Derives capsule, camera height and fall threshold from characterState each frame, on the ladder
// too. Other methods can therefore change posture by setting that one field.
void PlayerController::ApplyPosture(float /*dt*/) {
    engine::CharacterController* capsule = CharacterControl();
    const ControllerAdjustments& a = controllerAdjustments;
    float height = a.normalHeight, camHeight = a.camNormalHeight;
    engine::Vector3 center = a.normalCenter;
    fallDamageThreshold = controllerSettings.standFallTreshold;
    if (characterState == CharacterState::Crouch) {
        height = a.crouchHeight;
        center = a.crouchCenter;
        camHeight = a.camCrouchHeight;
        fallDamageThreshold = controllerSettings.crouchFallTreshold;
    } else if (characterState == CharacterState::Prone) {
        height = a.proneHeight;
        center = a.proneCenter;
        camHeight = a.camProneHeight;
        fallDamageThreshold = controllerSettings.crouchFallTreshold;
    }
    if (capsule) {
        capsule->height = height;
        capsule->center = center;
    }
    if (engine::GameObject* pivot = mouseLook.Get()) {
        engine::Vector3 p = pivot->transform().localPosition();
        // The capsule changes at once but the camera glides: from 0.8 to 0.2 with a change speed
        // of 3 takes about 0.2 s.
        p.y = engine::Mathf::MoveTowards(p.y, camHeight, engine::Time::smoothDeltaTime() * basicSettings.stateChangeSpeed);
        pivot->transform().SetLocalPosition(p);
    }
}

void PlayerController::MoveStep(float dt) {
    // Used without a test, because OnFrame calls this step only with a capsule that is present and
    // enabled.
    engine::CharacterController* capsule = CharacterControl();
    if (flyControl) {
        const float f = engine::Mathf::Clamp01(dt * 1.5f);
        // An axis is blended only while it has input, so letting go keeps the drift gathered so
        // far. Gravity is not added in fly mode.
        if (inputX != 0) flyModifier.x = engine::Mathf::Lerp(flyModifier.x, inputX, f);
        if (inputY != 0) flyModifier.z = engine::Mathf::Lerp(flyModifier.z, inputY, f);
        if (InputHandler::ReadButton("Jump")) flyModifier.y = engine::Mathf::Lerp(flyModifier.y, 1, f);
        if (InputHandler::ReadButton("Crouch")) flyModifier.y = engine::Mathf::Lerp(flyModifier.y, -1, f);
        flyDirection = transform().TransformDirection(flyModifier * 2);
        moveDirection = engine::Lerp(moveDirection, flyDirection, engine::Mathf::Clamp01(dt * 5));
    } else {
        // Gravity changes the speed here and the speed is scaled by dt again in Move. At -48 and a
        // 0.02 s frame the fall speed grows by 0.96 a frame.
        moveDirection.y += gravity * dt;
    }
    engine::CollisionFlags flags = capsule->Move(moveDirection * dt);
    // Decides between GroundStep and AirStep in the next frame.
    isGrounded = engine::HasFlag(flags, engine::CollisionFlags::Below);
    if (controllerFeatures.enableFly) {
        // Flying starts whenever the wider probe finds no ground and ends when it does, with the
        // fly direction cleared for the next flight.
        if (IsGrounded()) {
            flyDirection = engine::Vector3::Zero();
            flyControl = false;
        } else {
            flyControl = true;
        }
    }
    if (isGrounded) wallRicochet = false;
}

void PlayerController::ApplyFallingDamage(float distance) {
    // The cast drops the fraction: a multiplier of 3 and a fall of 4.5 give 13 points, not 13.5.
    if (HealthManager* health = healthManager.Get())
        health->ApplyDamage(static_cast<int>(controllerSettings.fallDamageMultiplier * distance));
    if (characterState != CharacterState::Prone)
        if (FootstepsController* steps = footsteps.Get()) steps->OnJump();
    StartRoutine(ApplyKickback({12, engine::GlobalRandom().Range(-2.0f, 2.0f), 0}, 0.1f));
}

void PlayerController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    const engine::Vector3 n = hit.normal;
    // A normal that points hardly upward is a wall, and a bounce applies only in the air.
    if (n.y < 0.1f && !isGrounded && controllerFeatures.enableWallRicochet) {
        const engine::Vector3 d = NormalizedOrZero({moveDirection.x, 0, moveDirection.z});
        // The more direct the impact, the more speed is lost. A glancing touch with a dot of -0.2
        // keeps 0.8 of it; head on gives 0, so wallRicochetCap is the least that remains.
        const float f = std::max(controllerSettings.wallRicochetCap, engine::Dot(d, n) + 1);
        const engine::Vector3 r = engine::Reflect(moveDirection, n);
        // Only x and z are taken from the reflection, so a wall does not change the rise or fall.
        moveDirection.x = f * r.x;
        moveDirection.z = f * r.z;
        wallRicochet = true;
    }
    // SlopeCast reads this contact in a later step. Objects are held as Refs, since they may be
    // destroyed before then.
    colliderHit = ColliderHit{engine::Ref<engine::Collider>(hit.collider), engine::Ref<engine::GameObject>(hit.gameObject),
                              hit.point, n, hit.moveDirection};
    // Kinematic bodies are not driven by velocity and are left out. Contact purely from below does
    // not push, or the player would shove the crate he stands on. The push is level and replaces
    // the body's velocity.
    if (engine::Rigidbody* body = hit.rigidbody; body && !body->isKinematic) {
        engine::CharacterController* capsule = hit.controller;
        if (capsule && capsule->collisionFlags() != engine::CollisionFlags::Below)
            body->SetVelocity(engine::Vector3{hit.moveDirection.x, 0, hit.moveDirection.z} * basicSettings.pushSpeed);
    }
}

// ---- Kickback

engine::Routine PlayerController::ApplyKickback(engine::Vector3 offset, float time) {
    // Turns both kickback pivots toward one target over the given time and ends there; it does not
    // turn them back. Both are required, or nothing is kicked.
    StabilizeKickback* base = baseKickback.Get();
    StabilizeKickback* weapon = weaponKickback.Get();
    if (!base || !weapon) {
        ReportOnce("kickback", "baseKickback or weaponKickback is not set; the view is not kicked");
        co_return;
    }
    if (!Finite(offset)) {
        engine::LogError(Tag, "a kickback offset that is not finite is ignored");
        co_return;
    }
    const engine::Quaternion s = base->transform().localRotation();
    const engine::Quaternion sw = weapon->transform().localRotation();
    // The target is the base pivot's rotation plus the offset in degrees, and the weapon pivot is
    // turned to the same target from its own start.
    const engine::Quaternion e = s * engine::Quaternion::Euler(offset);
    // A time of 0 (or one that is not a positive number) reaches the target on the first step,
    // whatever the time scale.
    const bool instant = !(time > 0) || !std::isfinite(time);
    float t = 0;
    for (;;) {
        // With a time of 0.1 s and 0.02 s frames the target is reached in about five steps. The
        // instant case avoids dividing by zero.
        t = instant ? 1.0f : t + engine::Time::deltaTime() / time;
        const float k = engine::Mathf::Clamp01(t);
        // The pivots are fetched again in each step, as either may vanish between frames.
        if (StabilizeKickback* b = baseKickback.Get()) b->transform().SetLocalRotation(engine::Quaternion::Slerp(s, e, k));
        if (StabilizeKickback* w = weaponKickback.Get()) w->transform().SetLocalRotation(engine::Quaternion::Slerp(sw, e, k));
        co_await engine::NextFrame{};
        if (t >= 1) co_return;
    }
}

// ---- Water foam

void PlayerController::PlayerInWater(float top) {
    // Keeps the foam at the player's x and z on the water surface, whose height is top. The first
    // call makes a copy of the source particles and later calls just move it.
    const engine::Vector3 p = transform().position();
    const engine::Vector3 at{p.x, top, p.z};
    if (!foamParticles) {
        engine::ParticleSystem* source = waterParticles.Get();
        if (!source) {
            ReportOnce("foam", "waterParticles is not set; no foam in water");
            return;
        }
        engine::GameObject* copy = engine::Runtime::Get().Instantiate(source->gameObject(), at, transform().rotation());
        if (!copy) return;
        copy->SetName("Foam_" + source->gameObject().name());
        foamParticles = copy->GetComponent<engine::ParticleSystem>();
    }
    if (engine::ParticleSystem* foam = foamParticles.Get()) foam->transform().SetPosition(at);
}

void PlayerController::FoamStep() {
    engine::ParticleSystem* foam = foamParticles.Get();
    // isFoamRemoved means a removal is already under way, which prevents starting a second one.
    if (!foam || isFoamRemoved) return;
    if (!isInWater || ladderReady) {
        foam->Stop(true);
        StartRoutine(RemoveFoam());
        isFoamRemoved = true;
    } else if (velMagnitude > 0.01f) {
        // Started only from a stop, so moving through water does not restart the effect each
        // frame.
        if (foam->isStopped()) foam->Play(true);
    } else if (foam->isEmitting()) {
        foam->Stop(true);
    }
}

engine::Routine PlayerController::RemoveFoam() {
    // Gives the particles already in the air time to fade before the object goes.
    co_await engine::WaitForSeconds(2);
    if (engine::ParticleSystem* foam = foamParticles.Get()) engine::Destroy(&foam->gameObject());
    // With the reference and flag cleared, the next PlayerInWater call makes a fresh copy.
    foamParticles = nullptr;
    isFoamRemoved = false;
}

// ---- Ladders and scripted moves

void PlayerController::ShowExitLadderRow() {
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    if (!manager) return;
    // The row shows the jump binding because jumping is what lets go of the ladder. Without such a
    // binding the path is empty.
    auto jump = InputHandler::CompositeOf("Jump", "Default");
    manager->ShowHelpButtons(Systems::HelpButton(ExitLadder.second, jump ? jump->GetBindingPath() : std::string()),
                             std::nullopt, std::nullopt, std::nullopt);
}

void PlayerController::UseLadder(Systems::Ladder* target, engine::Vector2 look, bool climbUp) {
    if (!target) return;
    engine::CharacterController* capsule = CharacterControl();
    // LadderExit and LerpPlayerLadder do nothing while this is false. MovePlayer sets it when the
    // player has arrived.
    ladderReady = false;
    characterState = CharacterState::Stand;
    ladder = target;
    moveDirection = engine::Vector3::Zero();
    inputX = inputY = 0;
    const float skin = capsule ? capsule->skinWidth : 0;
    // The exit point is on the floor while the player's position is mid-body, so it is raised by
    // half the standing height plus the skin: 1.08 for a height of 2 and a skin of 0.08.
    ladderExit = target->LadderExit() + engine::Vector3{0, skin + controllerAdjustments.normalHeight / 2, 0};

    engine::Vector3 destination;
    float moveSpeed, lookSpeed;
    const engine::Vector3 p = transform().position();
    if (climbUp) {
        float y = p.y;
        // From below, the player is lifted a little so that the feet clear the floor; close to the
        // top no lift is added.
        if (engine::Distance(p, target->LadderUp()) > groundCheckOffset + 0.1f)
            y += std::abs(groundCheckOffset) + engine::CharacterController::ContactOffset;
        destination = {target->LadderCenter().x, y, target->LadderCenter().z};
        moveSpeed = autoMoveSettings.climbUpAutoMove;
        lookSpeed = autoMoveSettings.climbUpAutoLook;
    } else {
        // Starts half a unit below the top because LadderStep ends the climb within 0.2 of it;
        // starting at the top would finish at once.
        destination = target->LadderUp() - engine::Vector3{0, 0.5f, 0};
        moveSpeed = autoMoveSettings.climbDownAutoMove;
        lookSpeed = autoMoveSettings.climbDownAutoLook;
    }
    // Arrival leaves the look locked; LadderExit or the final move off the ladder releases it.
    StartRoutine(MovePlayer(destination, moveSpeed, true, false));
    if (MouseLook* l = Look()) l->LerpLook(look, lookSpeed, true);
    ShowExitLadderRow();
    if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(true);
    // Set now and not on arrival, so walking and gravity stop from this point.
    movementState = MovementState::Ladder;
}

void PlayerController::LadderExit() {
    // Keeps a key press during the entry or exit move from ending the ladder halfway.
    if (!ladderReady) return;
    movementState = MovementState::Normal;
    if (MouseLook* l = Look()) l->LockLook(false);
    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->HideSprites(1);
    if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(false);
    // The ladder's collider is switched on before the reference is dropped below.
    if (Systems::Ladder* held = ladder.Get())
        if (engine::Collider* c = held->Collider()) c->SetEnabled(true);
    ladderReady = onLadder = false;
    ladderExit = engine::Vector3::Zero();
    ladder = nullptr;
}

void PlayerController::LerpPlayerLadder(engine::Vector3 destination) {
    if (!ladderReady) return;
    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->HideSprites(1);
    if (ItemSwitcher* switcher = itemSwitcher.Get()) switcher->FreeHands(false);
    StartRoutine(MovePlayer(destination, autoMoveSettings.climbFinishAutoMove, false, true));
    // Blocks a second exit move. The ladder reference stays, because MovePlayer needs it at the
    // end to enable the collider.
    ladderReady = false;
}

void PlayerController::LerpPlayer(engine::Vector3 destination, engine::Vector2 look, bool lerpLook) {
    characterState = CharacterState::Stand;
    moveDirection = engine::Vector3::Zero();
    ladderReady = false;
    // Input stays at zero until MovePlayer gives control back.
    isControllable = false;
    inputX = inputY = 0;
    StartRoutine(MovePlayer(destination, autoMoveSettings.globalAutoMove, false, true));
    if (lerpLook)
        if (MouseLook* l = Look()) l->LerpLook(look, autoMoveSettings.globalAutoLook, true);
}

engine::Routine PlayerController::MovePlayer(engine::Vector3 position, float speed, bool isLadder, bool unlockLook) {
    // The position is written straight to the transform, so the capsule is off meanwhile and
    // OnFrame skips MoveStep.
    if (engine::CharacterController* capsule = CharacterControl()) capsule->SetEnabled(false);
    if (Finite(position)) {
        const double begin = engine::Time::realtimeSinceStartup();
        double lastProgress = begin;
        float best = engine::Distance(transform().position(), position);
        // Each step covers a share of the remaining way and so does not land exactly on the
        // target; 0.05 counts as arrived. At speed 5 with 0.02 s frames a step covers a tenth, and
        // 2 units take about 36 steps.
        while (engine::Distance(transform().position(), position) > 0.05f) {
            const float k = engine::Mathf::Clamp01(timekeeper.deltaTime() * speed);
            // A factor that is not finite becomes 1 and jumps to the target, so NaN cannot enter
            // the position.
            transform().SetPosition(engine::Lerp(transform().position(), position, std::isfinite(k) ? k : 1.0f));
            co_await engine::NextFrame{};
            // A move that cannot arrive (speed 0, a target that keeps escaping) must not keep the
            // player's capsule off and the controls locked for ever.
            const double now = engine::Time::realtimeSinceStartup();
            const float distance = engine::Distance(transform().position(), position);
            // Only a gain of more than 0.001 counts as progress, so jitter around one spot does
            // not put off the stall limit.
            if (distance < best - 0.001f) {
                best = distance;
                lastProgress = now;
            }
            // One limit is for the whole move, the other for the time without progress. Both use
            // real time, so a slowed or stopped time scale does not suspend them.
            if (now - begin > MaxScriptedMoveSeconds || now - lastProgress > ScriptedMoveStallSeconds) {
                engine::LogWarning(Tag, "a scripted move did not arrive; control is given back where the player is");
                break;
            }
        }
    } else {
        engine::LogError(Tag, "a scripted move to a point that is not finite is refused");
    }
    // Reached on arrival, on giving up and on a refused target alike, so none of them leaves the
    // capsule off or the controls locked.
    if (engine::CharacterController* capsule = CharacterControl()) capsule->SetEnabled(true);
    isControllable = true;
    // For a ladder this is what lets LadderStep climb and LadderExit let go.
    ladderReady = onLadder = isLadder;
    movementState = isLadder ? MovementState::Ladder : MovementState::Normal;
    if (unlockLook)
        if (MouseLook* l = Look()) l->LockLook(false);
    if (!isLadder) {
        if (Systems::Ladder* held = ladder.Get()) {
            if (engine::Collider* c = held->Collider()) c->SetEnabled(true);
            ladderExit = engine::Vector3::Zero();
        }
    }
}

// ---- Registration

void PlayerController::BasicSettings::Reflect(engine::TypeBuilder<BasicSettings>& type) {
    // The string is the registered name and is separate from the member's name. Renaming the
    // member leaves it alone; changing the string changes the name under which the value is known.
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
    // Must be negative and finite, or OnCreate uses the default; the working gravity is twice this
    // value.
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
    // Stamina amounts share one scale on which RestoreStamina's 100 equals 1. The regeneration and
    // running values are amounts per second, the jump values amounts per jump.
    type.Field("playerMaxStamina", &PlayerStamina::playerMaxStamina);
    type.Field("staminaRegenSpeed", &PlayerStamina::staminaRegenSpeed);
    type.Field("runExhaustionSpeed", &PlayerStamina::runExhaustionSpeed);
    type.Field("jumpExhaustion", &PlayerStamina::jumpExhaustion);
    type.Field("waterJumpExhaustion", &PlayerStamina::waterJumpExhaustion);
    type.Field("regenerateAfter", &PlayerStamina::regenerateAfter);
    type.Field("autoRegenerate", &PlayerStamina::autoRegenerate);
}

void PlayerController::ControllerAutoMove::Reflect(engine::TypeBuilder<ControllerAutoMove>& type) {
    // The move values are rates and not units per second: each step covers the rate times the
    // frame time of what remains, so a move slows as it nears its goal.
    type.Field("globalAutoMove", &ControllerAutoMove::globalAutoMove);
    type.Field("climbUpAutoMove", &ControllerAutoMove::climbUpAutoMove);
    type.Field("climbDownAutoMove", &ControllerAutoMove::climbDownAutoMove);
    type.Field("climbFinishAutoMove", &ControllerAutoMove::climbFinishAutoMove);
    type.Field("globalAutoLook", &ControllerAutoMove::globalAutoLook);
    type.Field("climbUpAutoLook", &ControllerAutoMove::climbUpAutoLook);
    type.Field("climbDownAutoLook", &ControllerAutoMove::climbDownAutoLook);
}

void PlayerController::ControllerAdjustments::Reflect(engine::TypeBuilder<ControllerAdjustments>& type) {
    // Height and centre belong together, since the feet are at centre minus half the height. A
    // height of 2 at centre 0 and one of 1.4 at centre -0.3 both have them at -1; otherwise
    // changing posture would lift or sink the player.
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
    // Clip names are looked up on the animation component; a name it does not have is skipped
    // without a message.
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
    // The starting posture can be set here, since ApplyPosture derives the capsule and camera from
    // it each frame. Working values such as currentStamina and gravity are not registered; OnStart
    // and OnCreate set them.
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
    type.Field("baseKickback", &PlayerController::baseKickback);
    type.Field("weaponKickback", &PlayerController::weaponKickback);
    type.Field("mouseLook", &PlayerController::mouseLook);
    type.Field("waterParticles", &PlayerController::waterParticles);
    type.Field("surfaceCheckMask", &PlayerController::surfaceCheckMask);
    type.Field("slidingMask", &PlayerController::slidingMask);
    type.Field("groundCheckOffset", &PlayerController::groundCheckOffset);
    type.Field("groundCheckRadius", &PlayerController::groundCheckRadius);
    type.Field("jumpSounds", &PlayerController::jumpSounds);
    type.Field("jumpVolume", &PlayerController::jumpVolume);
    type.Field("isControllable", &PlayerController::isControllable);
}

}  // namespace Vorlun::Player
