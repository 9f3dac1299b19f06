/*
 * Runs a zombie's behaviour: sleep, chase and attack, patrol, meals, agony, and reactions to hits
 * and noises. OnFrame refreshes the shared flags and looks for a threat; a found one leads to the
 * chase, otherwise SecondaryUpdate may pick food, agony or a patrol point. Longer actions are
 * routines, many begun by OnStateEnter when the animator enters a named state, and
 * secondaryPending holds back new secondary actions until they end. The slots b_Patrol, b_Reaction
 * and b_Eating let a found threat cancel the routine they hold. OnCreate must fill the references
 * before OnStart uses them.
 */
#include "Core/Base/NPC/ZombieBehaviourAI.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Helpers/SaveBlockValues.h"
#include "Core/Helpers/Utilities.h"

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rounding.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Rendering/Camera.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace Vorlun::Systems {

namespace {

using Kestrane::Utility::Utilities;
using Json = nlohmann::ordered_json;

constexpr const char* Tag = "Zombie AI";
// How far from a saved position a restore looks for the mesh.
constexpr float RestoreSearchDistance = 10.0f;

using Kestrane::Helpers::SaveBlock::ReadBool;
using Kestrane::Helpers::SaveBlock::ReadFloat;
using Kestrane::Helpers::SaveBlock::ReadVector;
using Kestrane::Helpers::SaveBlock::ToJson;

std::string PointText(engine::Vector3 p) {
    // std::to_string prints six decimals, so the point 1, 0, 2.5 reads "(1.000000, 0.000000,
    // 2.500000)".
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

}  // namespace

// ---- Engine callbacks

void ZombieBehaviourAI::OnCreate() {
    // References are looked up once here. One that is not found stays empty, which is why later
    // code tests Get() before each use.
    engine::GameObject& self = gameObject();
    audioSource = self.GetComponent<engine::AudioSource>();
    agent = self.GetComponent<engine::NavMeshAgent>();
    health = self.GetComponent<NPCHealth>();
    if (Player::PlayerController* player = Player::PlayerController::Instance()) {
        playerController = player;
        playerObject = &player->gameObject();
        playerHealth = player->gameObject().GetComponent<Player::HealthManager>();
    }
    if (ScriptManager::HasReference()) {
        if (engine::Camera* camera = ScriptManager::Instance()->MainCamera.Get()) playerCam = &camera->gameObject();
    }
    hungerPositions.clear();
    for (HungerPoint* point : engine::FindObjectsOfType<HungerPoint>()) hungerPositions.emplace_back(point);
    // Keeps the agent's own stopping distance, because a walk to food replaces it with
    // eatingStoppingDist and the chase, the secondary update and the end of a meal put it back.
    if (engine::NavMeshAgent* nav = agent.Get()) defaultStopping = nav->stoppingDistance;
}

void ZombieBehaviourAI::OnStart() {
    engine::NavMeshAgent* nav = agent.Get();
    if (nav) {
        // Either the agent or RotateTowards turns the zombie, not both. OnFrame sets this again
        // according to rotateTransform.
        nav->updateRotation = !aiSettings.rotateManually;
        // The per-frame update decides whether the agent or the root motion moves the zombie.
        nav->updatePosition = false;
        nav->isStopped = false;
    }
    enableNPCSights = true;
    canAttack = true;
    canReact = true;
    canScream = behaviourSettings.enableScream;
    // True when no hunger time was configured. The first hunger check then grants 5 seconds
    // instead of sending the zombie to food at once.
    setHungerTime = behaviourSettings.hungerTime <= 0;
    // With reassigning on, the choice is left to SecondaryUpdate, because waypointsAssigned is not
    // set here. A change of group also drops goToLastWaypoint, since the remembered point belongs
    // to the old group.
    if (!behaviourSettings.waypointsReassign) {
        WaypointGroup* closest = FindClosestWaypoints();
        if (closest != waypoints.Get()) {
            waypoints = closest;
            goToLastWaypoint = false;
        }
        waypointsAssigned = true;
    }
    // Called by its registered name one second later, so LateStart sees the sleep and primary
    // behaviour as they are after the first second of play.
    Invoke("LateStart", 1.0f);
    if (!nav || !nav->isOnNavMesh()) engine::LogError(Tag, "Create NavMesh first or move AI to NavMesh!");
}

void ZombieBehaviourAI::LateStart() {
    // Settles the starting pose. An awake zombie whose primary behaviour is still Sleep gets the
    // patrol pose; one that has already moved on has secondaryPending cleared so that it can act.
    // A sleeper gets the number of its sleep kind as IdleState, which selects its pose in the
    // animator.
    if (sleepBehaviour == StartingSleep::None) {
        if (primaryBehaviour == PrimaryBehaviour::Sleep) {
            if (engine::Animator* a = animator.Get()) {
                a->SetBool("Idle", false);
                a->SetBool("Patrol", true);
            }
        } else {
            secondaryPending = false;
        }
        isNPCAwake = true;
        isIdle = false;
    } else {
        primaryBehaviour = PrimaryBehaviour::Sleep;
        if (engine::Animator* a = animator.Get()) {
            a->SetInteger("IdleState", static_cast<int>(sleepBehaviour));
            a->SetBool("Idle", true);
            a->SetBool("Patrol", false);
        }
        isNPCAwake = false;
    }
}

void ZombieBehaviourAI::OnDisable() {
    // A zombie that leaves play must not keep other zombies off its patrol point.
    ReleaseWaypoint();
}

// Applies root motion by hand. Each flag stands alone: a walk may use the clip's position while
// the agent turns, and a turn clip uses the rotation without the position.
void ZombieBehaviourAI::OnAnimatorMove() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (enableRootPosition) {
        engine::Vector3 position = a->rootPosition();
        if (engine::NavMeshAgent* nav = agent.Get()) {
            // The height comes from the agent, which follows the mesh, and the rest from the clip.
            // The result is given back to the agent, because with updatePosition off its own
            // position would otherwise drift away from the body.
            position.y = nav->nextPosition().y;
            nav->SetNextPosition(position);
        }
        transform().SetPosition(position);
    }
    if (enableRootRotation) transform().SetRotation(a->rootRotation());
}

// Order matters here: shouldMove, isAgonyOrEating and ignorePlayer are refreshed before the steps
// and routines that read them. Sleep and a found threat both return early, so this method reaches
// SecondaryUpdate with no threat found and nothing pending.
void ZombieBehaviourAI::OnFrame() {
    if (isDead) return;
    engine::NavMeshAgent* nav = agent.Get();
    engine::GameObject* player = playerObject.Get();
    // Without an agent or a player the frame ends before any timer or flag is touched, so the
    // behaviour is frozen rather than half updated.
    if (!nav || !player) {
        engine::LogErrorRateLimited("ZombieBehaviourAI.refs:" + gameObject().Path(), Tag,
                                    gameObject().Path() + " needs a NavMeshAgent and a player in the scene; it stands still.");
        return;
    }
    const float dt = engine::Time::deltaTime();
    const BehaviourSettings& b = behaviourSettings;
    const AISettings& ai = aiSettings;
    const SensorSettings& s = sensorSettings;

    // 1. Eye points.
    const engine::Vector3 playerPos = player->transform().position();
    engine::GameObject* cam = playerCam.Get();
    // Without a camera the player's own position stands in, and playerHead then lies at the height
    // of the player's origin.
    const engine::Vector3 camPos = cam ? cam->transform().position() : playerPos;
    // Only the height is taken from the camera: a player at (2, 0, 5) with the camera at (2.1,
    // 1.7, 5.2) gives a head at (2, 1.7, 5).
    playerHead = {playerPos.x, camPos.y, playerPos.z};
    npcHead = transform().position() + s.headOffset;

    // 2.
    nav->updatePosition = !enableRootPosition;

    // 3. The player's motion.
    bool playerMoving = false;
    if (Player::PlayerController* pc = playerController.Get()) {
        if (engine::CharacterController* capsule = pc->CharacterControl()) {
            const engine::Vector3 v = capsule->velocity();
            // Height is left out, so a fall or a jump does not count as walking away: velocity (3,
            // -9, 4) gives 5 and counts, while (0, -9, 0) gives 0 and does not.
            playerMoving = std::sqrt(v.x * v.x + v.z * v.z) > 1.0f;
        }
    }
    // Measured with the stopping distance the last frame left behind, which is the eating distance
    // while a meal is being approached; the chase resets it further down.
    const bool playerFar = DistanceOf(camPos) > nav->stoppingDistance;

    // 4, 5.
    shouldMove = !PathCompleted();
    // Worked out once a frame, so a change of secondaryBehaviour made further down or by a routine
    // shows in this flag on the next frame.
    isAgonyOrEating = secondaryBehaviour == SecondaryBehaviour::Agony || secondaryBehaviour == SecondaryBehaviour::Eating;
    // Low health alone is not enough. canIgnorePlayer is cleared once a weak zombie has chosen its
    // next step, and a meal that lifts it above lowHP sets it again.
    ignorePlayer = IsWeak() && canIgnorePlayer;

    // 6. Turning.
    if (rotateTransform) {
        if (ai.rotateManually) RotateTowards(nav->steeringTarget());
        else nav->updateRotation = true;
    } else {
        nav->updateRotation = false;
    }

    // 7. Speed easing.
    if (isLerpSpeed) nav->speed = engine::Mathf::MoveTowards(nav->speed, targetAgentSpeed, dt * ai.speedChangeSpeed);

    // 8. Asleep: only distance wakes it.
    if (sleepBehaviour != StartingSleep::None) {
        // The player is the candidate unless threats may wake it and one is visible, in which case
        // that threat replaces the player even if the player is nearer. The player is tested by
        // distance alone, so standing out of sight within idleHearRange also wakes it.
        engine::GameObject* candidate = player;
        if (b.wakeByThreat) {
            if (engine::GameObject* threat = GetClosestVisibleThreat(ThreatsInRadius(s.threatRadius))) candidate = threat;
        }
        if (candidate && DistanceOf(candidate->transform().position()) <= s.idleHearRange) {
            PlaySoundRandom(npcSounds.ReactionSounds, npcSoundsVolume.ReactionVolume);
            if (engine::Animator* a = animator.Get()) {
                a->SetInteger("IdleState", static_cast<int>(StartingSleep::None));
                a->SetBool("Idle", false);
            }
            // Waking sets Chase at once, so hits and noises do not start a reaction while it gets
            // up. The return leaves the search for a threat to the next frame, when this sleep
            // block is passed over.
            enableNPCSights = false;
            sleepBehaviour = StartingSleep::None;
            primaryBehaviour = PrimaryBehaviour::Chase;
            isIdle = b.enableScream;
            return;
        }
        // An Idle sleeper counts as awake, so a reaction can begin without waiting for it to
        // stand. The other kinds stay not awake and hold secondaryPending, which SleepStandup
        // normally releases once they are up.
        if (sleepBehaviour == StartingSleep::Idle) {
            isNPCAwake = true;
            isIdle = true;
        } else {
            secondaryPending = true;
            isNPCAwake = false;
        }
        return;
    }

    // 9.
    const bool found = SearchForThreat();

    if (found) {
        // 10.1
        if (!WasFound) {
            // WasFound is not cleared when the threat is lost, so finding it again does not send
            // the event a second time.
            Brisel::Sdk::MetricsManager::AddEvent("MeetZombie", std::to_string(ZombieId));
            WasFound = true;
        }
        // 10.2
        nav->stoppingDistance = defaultStopping;
        // Asks for a new group after the chase: with waypointsReassign on, SecondaryUpdate then
        // takes the group closest to where the chase ended.
        waypointsAssigned = false;
        enableNPCSights = isAgonyOrEating;
        canReact = true;
        // Cancels what is running in the three slots. If one was running this also clears
        // secondaryPending, so the chase can begin in this same frame.
        DestroyBehaviour(true, true, true);
        // 10.3 Beginning of a chase.
        if (!canChasePlayer) {
            SetAgentDestination(lastThreatPosition, ai.runSpeed, true, false);
            // Setting the Scream flag leads the animator to its "Scream" state, whose entry starts
            // the routine. canScream stays true until that routine begins, so this branch may
            // repeat for a few frames without harm.
            if (b.enableScream && canScream) {
                SetAnimatorState(false, false, false, false, true);
                screamTriggered = true;
                waitToChase = true;
            } else if (screamTriggered || isReaction) {
                // Reached while the scream plays, when canScream is already false. The zombie
                // waits here without chasing; the end of the Scream routine sets canChasePlayer.
                secondaryPending = false;
                isReaction = false;
            } else {
                enableRootPosition = !b.runToThreat && ai.walkRootMotion;
                SetAnimatorState(!b.runToThreat, b.runToThreat, false, false, false);
                // Reads secondaryPending before the next line works it out again. If it was true
                // with nothing left to wait for, this frame gives canChasePlayer false and clears
                // the wait, and the next frame starts the chase; if it was false, the chase starts
                // in this frame.
                canChasePlayer = !secondaryPending;
                secondaryPending = isIdle || !isNPCAwake || isAgonyOrEating;
                waitToChase = false;
            }
        }
        // 10.4 Chasing.
        if (canChasePlayer && !secondaryPending) {
            // During the chase the body turns with its path and the clip does not turn it. Root
            // motion moves it when it walks; when it runs, the agent moves it, since the run has
            // no root motion setting.
            rotateTransform = true;
            enableRootRotation = false;
            enableRootPosition = !b.runToThreat && ai.walkRootMotion;
            isIdle = false;
            SetAgentDestination(lastThreatPosition, ai.runSpeed, false, ai.accelerateManually);
            // Keeps the legs moving when the path is complete but the player is leaving: with a
            // stopping distance of 2, a camera 2.5 away and a player at speed 3, moving is true
            // although shouldMove is false.
            const bool moving = shouldMove || (playerFar && playerMoving);
            SetAnimatorState(moving && !b.runToThreat, moving && b.runToThreat, !shouldMove, false, false);
            engine::GameObject* threat = priorityThreat.Get();
            if (threat && canAttack) {
                const engine::Vector3 at = threat->transform().position();
                // Both range and angle must fit before an attack starts. This only starts the
                // animation; the damage comes from PlaySoundOrDamageEvent, which the strike clip
                // calls.
                if (DistanceOf(at) <= s.attackDistance && IsObjectInSights(s.attackFOV, at)) {
                    // With eventPlayAttackSound on, the clip's event plays the sound at the blow,
                    // so it is left out here to avoid hearing it twice.
                    if (!eventPlayAttackSound) PlaySoundRandom(npcSounds.AttackSounds, npcSoundsVolume.AttackVolume);
                    lastAttack = Utilities::RandomUnique(0, attackAnimations, lastAttack);
                    if (engine::Animator* a = animator.Get()) {
                        a->SetInteger("AttackState", lastAttack);
                        a->SetTrigger("Attack");
                    }
                    canAttack = false;  // the "AttackIdle" state allows the next one
                }
            }
            secondaryBehaviour = SecondaryBehaviour::Normal;
        }
        // 10.6 Agony and meals run to their end before the chase takes over.
        if (isAgonyOrEating) return;
        // This mark is what tells step 11.3 that a threat was just lost, and it keeps hits and
        // noises from pulling the zombie out of the chase.
        primaryBehaviour = PrimaryBehaviour::Chase;
        return;
    }

    // 11.1 A scream with no one left to scream at.
    if (secondaryBehaviour == SecondaryBehaviour::Scream || screamTriggered) {
        if (b_Reaction.isRunning) DestroyBehaviour(false, true, false);
        // The Scream routine is not in a slot and resets the flags itself when it ends, so this
        // waits for it. During agony or a meal the scream is given up here instead.
        if (!isAgonyOrEating) return;
        if (!isReaction) {
            SetAnimatorState(true, false, false, false, false);
            ResetAgentForSecondary();
        }
        screamTriggered = false;
        waitToChase = false;
        canReact = true;
        goToLastWaypoint = true;
        return;
    }

    // 11.2
    canChasePlayer = false;
    // Chase flags are dropped on every such frame, so the next sighting goes through the beginning
    // of a chase again, with its scream check.
    waitToChase = false;
    isIdle = false;
    screamTriggered = false;
    enableNPCSights = true;
    if (isAgonyOrEating) {
        // A reaction has its own path and pose, so these are reset only when none is under way.
        if (!isReaction) {
            SetAnimatorState(true, false, false, false, false);
            ResetAgentForSecondary();
        }
        canReact = true;
        goToLastWaypoint = true;
    }

    // Passes for one frame after the loss, because the end of this method sets the primary
    // behaviour to Attracted. If the zombie has already reached the end of its path, the loss is
    // handled by the secondary update instead.
    if (shouldMove && primaryBehaviour == PrimaryBehaviour::Chase) {
        // 11.3 The threat was lost.
        rotateTransform = true;
        enableRootRotation = false;
        enableRootPosition = !b.runToThreat && ai.walkRootMotion;
        // A healthy zombie goes to where it last knew the threat to be. The patrol routine starts
        // now but first waits for arrival, and secondaryPending keeps SecondaryUpdate from sending
        // it elsewhere meanwhile.
        if (!IsWeak()) {
            SetAgentDestination(lastThreatPosition, b.runToThreat ? ai.runSpeed : ai.walkSpeed, false, ai.accelerateManually);
            SetAnimatorState(!b.runToThreat, b.runToThreat, false, false, true);
            StartInSlot(b_Patrol, Patrol(b.playerLostPatrol));
            secondaryPending = true;
        } else {
            nav->ResetPath();
            // Without a group (or points in it) there is nowhere to retreat to: it stays put.
            if (const Waypoint* first = FirstWaypoint())
                SetAgentDestination(first->transform().position(), ai.runSpeed, false, ai.accelerateManually);
            // A weak zombie retreats instead, and this flag makes the next patrol leg a run as
            // well. Nothing is left pending, so SecondaryUpdate takes over on the next frame.
            runToDestination = true;
            enableNPCSights = true;
            secondaryPending = false;
            // Brings the next search for food close, so with hunger enabled the weak zombie soon
            // looks for a meal that may heal it.
            behaviourSettings.hungerTime = 2;
        }
        secondaryBehaviour = SecondaryBehaviour::Normal;
    } else if (!secondaryPending) {
        // 11.4
        canReact = true;
        SecondaryUpdate();
    }
    // 11.5
    primaryBehaviour = PrimaryBehaviour::Attracted;
}

// Picks the next peaceful action in order of priority: food, then agony, then patrol. Starting one
// of the first two returns at once. The timers count down only while this runs, so a chase or a
// pending routine pauses them.
void ZombieBehaviourAI::SecondaryUpdate() {
    engine::NavMeshAgent* nav = agent.Get();
    if (!nav) return;
    const float dt = engine::Time::deltaTime();
    BehaviourSettings& b = behaviourSettings;
    const AISettings& ai = aiSettings;

    // 1, 2.
    nav->stoppingDistance = defaultStopping;
    // One choice after each chase, since finding a threat clears waypointsAssigned. If the closest
    // group is the old one, the interrupted walk can still be resumed.
    if (!waypointsAssigned && b.waypointsReassign) {
        WaypointGroup* closest = FindClosestWaypoints();
        if (closest != waypoints.Get()) {
            waypoints = closest;
            goToLastWaypoint = false;
        }
        waypointsAssigned = true;
    }

    // 3. Scream timer.
    if (b.enableScream && !canScream) {
        if (screamTime > 0) {
            screamTime -= dt;
        } else {
            // The new wait is drawn when the scream becomes allowed, not when it is used: a drawn
            // 8 stays unchanged until the next scream, and then counts down.
            screamTime = Utilities::Random(b.screamNext);
            canScream = true;
        }
    }

    // 4. Hunger.
    if (b.enableHunger) {
        // The grace period, granted once per flag: a hunger time of -3 becomes 0 + 5 = 5. The flag
        // is then cleared, so the next time hunger runs out the zombie looks for food.
        if (setHungerTime && b.hungerTime <= 0) {
            b.hungerTime = std::max(b.hungerTime, 0.0f) + 5;
            setHungerTime = false;
        } else if (b.hungerTime > 0) {
            b.hungerTime -= dt;
        } else {
            // Repeated on every update while the zombie is hungry and has no food in sight. If
            // none is found or seen, control falls through to agony and patrol.
            HungerPoint* food = FindClosestHungerPoint();
            closestHungerPoint = food;
            if (food && SeesObject(sensorSettings.sightsDistance, food->transform().position())) {
                rotateTransform = true;
                enableRootPosition = false;
                enableRootRotation = false;
                SetAgentDestination(food->transform().position(), ai.runSpeed, false, ai.accelerateManually);
                SetAnimatorState(false, true, false, false, false);
                // Lets the zombie halt at its own distance from the food. It has to follow the
                // reset at the top of this method, and the end of the meal restores the default.
                nav->stoppingDistance = ai.eatingStoppingDist;
                // The first half of a meal: it waits for arrival and triggers "Eat". Entering that
                // animator state then starts the second half, which waits for the clip and
                // releases secondaryPending.
                StartInSlot(b_Eating, EatOrAgony(0, SecondaryBehaviour::Eating, true));
                goToLastWaypoint = true;
                secondaryPending = true;
                isWaypointSet = false;
                b.hungerTime = 0;
                return;
            }
        }
    }

    // 5. Agony.
    if (b.enableAgony) {
        // The wait is drawn once per attack. The agony routine sets the flag again, so each attack
        // is followed by a newly drawn wait.
        if (setAgonyTime) {
            agonyTime = Utilities::Random(b.agonyNext);
            setAgonyTime = false;
        } else if (agonyTime > 0) {
            agonyTime -= dt;
        } else {
            // All pose flags are cleared before the trigger so that none of them pulls the
            // animator elsewhere. The routine itself starts when the "Agony" state is entered.
            SetAnimatorState(false, false, false, false, false);
            if (engine::Animator* a = animator.Get()) a->SetTrigger("Agonize");
            nav->isStopped = true;
            goToLastWaypoint = true;
            secondaryPending = true;
            isWaypointSet = false;
            // Pushes hunger back so that it does not follow right after the attack: 1.5 seconds
            // left become 6.5.
            b.hungerTime += 5;
            agonyTime = 0;
            return;
        }
    }

    // 6, 7.
    if (shouldMove) return;
    // From here the zombie has arrived or has no path, so it needs a new step. Turning and root
    // motion are put back to their walking setup, since a routine may have left them off.
    rotateTransform = true;
    enableRootRotation = false;
    enableRootPosition = ai.walkRootMotion;

    // 8. The next patrol point.
    const bool patrols = zombieBehaviour == GeneralBehaviour::W2WPatrol || zombieBehaviour == GeneralBehaviour::W2WPatrolIdle;
    // Patrol alternates between two phases. With isWaypointSet true the zombie has just arrived,
    // so it pauses and the flag is cleared; when the pause ends, the next update finds it false
    // and chooses the next point.
    if (patrols && isWaypointSet) {
        const bool patrol = zombieBehaviour == GeneralBehaviour::W2WPatrol;
        SetAnimatorState(false, false, patrol, !patrol, true);
        StartInSlot(b_Patrol, Patrol(Utilities::Random(b.patrolTime)));
        nav->isStopped = true;
        secondaryPending = true;
        isWaypointSet = false;
    } else {
        SetAnimatorState(true, false, false, false, false);
        // An interrupted walk resumes toward the remembered point instead of choosing a new one.
        const std::optional<engine::Vector3> destination = goToLastWaypoint ? std::optional(lastWaypointPos) : NextWaypoint();
        if (!destination) return;  // logged by NextWaypoint; tried again on the next update
        SetAgentDestination(destination, runToDestination ? ai.runSpeed : ai.walkSpeed, false, false);
        // Set for the two patrol behaviours alone, so the others walk from point to point without
        // the pause.
        if (patrols) isWaypointSet = true;
    }

    // 9, 10.
    if (b.lowHPIgnorePlayer && ignorePlayer) canIgnorePlayer = false;
    // Cleared once a step has begun. The return above, taken when there is no destination, leaves
    // both flags set so that the next attempt still resumes or runs.
    goToLastWaypoint = false;
    runToDestination = false;
}

// ---- Helpers

bool ZombieBehaviourAI::IsWeak() const {
    // A zombie without a health component does not count as weak. The limit is inclusive: with
    // lowHP 20, health 20 is weak and 21 is not.
    const NPCHealth* h = health.Get();
    return h && behaviourSettings.lowHPIgnorePlayer && static_cast<float>(h->Health) <= sensorSettings.lowHP;
}

const Waypoint* ZombieBehaviourAI::FirstWaypoint() const {
    // Null covers three cases: no group, a group with no points, and a first point that no longer
    // exists.
    const WaypointGroup* group = waypoints.Get();
    if (!group || group->Waypoints.empty()) return nullptr;
    return group->Waypoints.front().Get();
}

void ZombieBehaviourAI::StartInSlot(Behaviour& slot, engine::Routine routine) {
    // Marked first: a body that ends before its first wait clears the mark itself.
    slot.isRunning = true;
    // The handle is kept so that DestroyBehaviour can stop this routine while the slot is marked
    // as running.
    slot.behaviour = StartRoutine(std::move(routine));
}

// Writes all five flags on each call, so setting one pose clears the others. Passing all false
// gives a neutral state, used before triggers such as "Turn" and "Eat".
void ZombieBehaviourAI::SetAnimatorState(bool walk, bool run, bool patrol, bool idle, bool scream) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    a->SetBool("Walking", walk);
    a->SetBool("Running", run);
    a->SetBool("Patrol", patrol);
    a->SetBool("Idle", idle);
    a->SetBool("Scream", scream);
}

void ZombieBehaviourAI::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !clip) return;
    // All voices share this one source, so a new sound takes it over from the one before.
    source->clip = clip;
    source->volume = volume;
    source->Play();
}

void ZombieBehaviourAI::PlaySoundRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume) {
    if (!audioSource.Get() || clips.empty()) return;
    // lastSound is shared by all the clip lists, so the previous index passed here may come from
    // another list. The upper bound is this list's size, which keeps the index valid for the
    // lookup below.
    lastSound = Utilities::RandomUnique(0, static_cast<int>(clips.size()), lastSound);
    PlaySound(clips[static_cast<size_t>(lastSound)], volume);
}

// Each part acts only if its slot is marked as running. This matters for secondaryPending, which
// may be held by a routine outside the slots and must then stay set.
void ZombieBehaviourAI::DestroyBehaviour(bool patrol, bool reaction, bool eating) {
    if (patrol && b_Patrol.isRunning) {
        StopRoutine(b_Patrol.behaviour);
        b_Patrol.isRunning = false;
        secondaryPending = false;
        secondaryBehaviour = SecondaryBehaviour::Normal;
    }
    if (reaction && b_Reaction.isRunning) {
        StopRoutine(b_Reaction.behaviour);
        b_Reaction.isRunning = false;
        isReaction = false;
        secondaryPending = false;
        secondaryBehaviour = SecondaryBehaviour::Normal;
        canReact = true;
    }
    // Stops the approach to the food. The routine begun by the "Eat" state is not held in this
    // slot, so a meal already under way runs on and resets secondaryBehaviour itself, which is why
    // that is left alone here.
    if (eating && b_Eating.isRunning) {
        StopRoutine(b_Eating.behaviour);
        b_Eating.isRunning = false;
        secondaryPending = false;
    }
}

void ZombieBehaviourAI::ResetAgentForSecondary() {
    engine::NavMeshAgent* nav = agent.Get();
    if (!nav) return;
    // Drops the old destination, so the next path check does not keep the zombie walking toward a
    // place it no longer wants.
    nav->ResetPath();
    nav->speed = aiSettings.walkSpeed;
}

// ---- Save block

std::optional<nlohmann::ordered_json> ZombieBehaviourAI::OnSave() {
    // The keys must match those read in OnLoad. Running routines and the current chase are not
    // stored, so after a load the zombie works out its action again from these flags and timers.
    Json block = Json::object();
    block["position"] = ToJson(transform().position());
    block["rotation_y"] = transform().eulerAngles().y;
    block["sleep_behaviour"] = static_cast<int>(sleepBehaviour);
    block["agony_set"] = setAgonyTime;
    block["hunger_set"] = setHungerTime;
    block["scream"] = canScream;
    block["awake"] = isNPCAwake;
    block["idle"] = isIdle;
    block["npc_dead"] = isDead;
    block["scream_time"] = screamTime;
    block["agony_time"] = agonyTime;
    // The remaining countdown, not the configured value: play counts down in the settings field
    // itself.
    block["hunger_time"] = behaviourSettings.hungerTime;
    block["last_waypoint"] = ToJson(lastWaypointPos);
    return block;
}

void ZombieBehaviourAI::OnLoad(const nlohmann::ordered_json& token) {
    const std::string where = gameObject().Path();
    if (!token.is_object()) {
        engine::LogError(Tag, "The saved block of " + where + " is not an object; the zombie keeps its scene state.");
        return;
    }
    // Each key stands alone: a damaged one is reported and the others still restore.
    auto bad = [&](const char* key) {
        engine::LogError(Tag, "The saved block of " + where + " has no readable \"" + std::string(key) + "\"; it keeps its current value.");
    };

    engine::Vector3 position;
    if (ReadVector(token, "position", position)) RestorePosition(position);
    else bad("position");
    float yaw = 0;
    if (ReadFloat(token, "rotation_y", yaw)) {
        // Replaces the turn about the vertical axis alone and keeps the other two angles as they
        // are.
        engine::Vector3 euler = transform().eulerAngles();
        euler.y = yaw;
        transform().SetEulerAngles(euler);
    } else {
        bad("rotation_y");
    }

    // Starts as false, so a missing or damaged "npc_dead" is reported and the zombie is restored
    // as living.
    bool dead = false;
    if (!ReadBool(token, "npc_dead", dead)) bad("npc_dead");
    if (dead) {
        isDead = true;
        // A dead zombie is hidden rather than laid out again as a ragdoll, and its remaining keys
        // are not read.
        gameObject().SetActive(false);
    } else {
        // The number is checked at 64 bits before it is narrowed to an enum. Otherwise 4294967297
        // would shrink to 1 and pass as a valid sleep kind; here it is above 3 and is reported.
        if (token.contains("sleep_behaviour") && token["sleep_behaviour"].is_number_integer() &&
            token["sleep_behaviour"].get<int64_t>() >= 0 && token["sleep_behaviour"].get<int64_t>() <= 3) {
            sleepBehaviour = static_cast<StartingSleep>(token["sleep_behaviour"].get<int>());
        } else {
            bad("sleep_behaviour");
        }
        if (!ReadBool(token, "agony_set", setAgonyTime)) bad("agony_set");
        if (!ReadBool(token, "hunger_set", setHungerTime)) bad("hunger_set");
        if (!ReadBool(token, "scream", canScream)) bad("scream");
        if (!ReadBool(token, "awake", isNPCAwake)) bad("awake");
        if (!ReadBool(token, "idle", isIdle)) bad("idle");
        if (!ReadFloat(token, "scream_time", screamTime)) bad("scream_time");
        if (!ReadFloat(token, "agony_time", agonyTime)) bad("agony_time");
        if (!ReadFloat(token, "hunger_time", behaviourSettings.hungerTime)) bad("hunger_time");
        if (!ReadVector(token, "last_waypoint", lastWaypointPos)) bad("last_waypoint");
    }
    // Sends the zombie on toward the restored patrol point. No routine survives a load to release
    // secondaryPending, so it is cleared here or the zombie could stand waiting.
    goToLastWaypoint = true;
    secondaryPending = false;
}

void ZombieBehaviourAI::RestorePosition(engine::Vector3 position) {
    engine::NavMeshAgent* nav = agent.Get();
    // Without an agent no mesh is involved, so the saved position is applied directly.
    if (!nav) {
        transform().SetPosition(position);
        return;
    }
    // Warp moves the agent together with the body and reports failure when the point is not
    // usable, which leads to the search below.
    if (nav->Warp(position)) return;
    // A save from an older mesh (or an edited file) can put the zombie off the mesh, where its
    // agent would never move again.
    engine::NavMeshHit hit;
    // A saved point 3 units from the mesh is moved onto it; one 15 units away finds nothing within
    // the search distance of 10, and the zombie stays where the scene put it.
    if (engine::NavMesh::SamplePosition(position, hit, RestoreSearchDistance) && nav->Warp(hit.position)) {
        engine::LogError(Tag, "The saved position " + PointText(position) + " of " + gameObject().Path() +
                                  " is off the navigation mesh; it was moved to the nearest mesh point " +
                                  PointText(hit.position) + ".");
        return;
    }
    engine::LogError(Tag, "The saved position " + PointText(position) + " of " + gameObject().Path() +
                              " is off the navigation mesh with no mesh point near; it keeps its scene position.");
}

// ---- Reactions

void ZombieBehaviourAI::FallAwake() {
    // Takes the animator out of its sleeping pose. isNPCAwake is not set here: for a sleeper that
    // must stand up, SleepStandup does that when the clip ends.
    if (engine::Animator* a = animator.Get()) {
        a->SetInteger("IdleState", static_cast<int>(StartingSleep::None));
        a->SetBool("Idle", false);
    }
    sleepBehaviour = StartingSleep::None;
}

void ZombieBehaviourAI::TurnTowardsReaction() {
    // The angle is signed by side, so its absolute value is compared. With reactionAngleTurn 45,
    // an angle of -30 walks off at once, while 90 or -90 plays the turn first.
    const int angle = Utilities::RealSignedAngle(transform(), reactionPosition);
    if (std::abs(angle) < sensorSettings.reactionAngleTurn) {
        // A time of 0 makes the routine skip its turning part.
        StartInSlot(b_Reaction, Reaction(0));
        return;
    }
    SetAnimatorState(false, false, false, false, false);
    if (engine::Animator* a = animator.Get()) {
        a->SetFloat("TurnAngle", static_cast<float>(angle));
        a->SetTrigger("Turn");  // the "Turn" state starts the reaction routine
    }
}

void ZombieBehaviourAI::HitReaction() {
    if (isDead) return;
    if (sleepBehaviour != StartingSleep::None) FallAwake();
    // A sleeper still getting up or a zombie at its meal does not flinch, so the hit clip cannot
    // break off those animations. The sound below plays all the same.
    if (secondaryBehaviour != SecondaryBehaviour::Eating && isNPCAwake) {
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Hit");
    }
    PlaySound(npcSounds.TakeDamageSound, npcSoundsVolume.TakeDamageVolume);
    // A chase is not diverted by hits, and canReact is false while an earlier reaction is still
    // preparing its walk.
    if (primaryBehaviour == PrimaryBehaviour::Chase || !canReact) return;

    PlaySoundRandom(npcSounds.ReactionSounds, npcSoundsVolume.ReactionVolume);
    const engine::GameObject* player = playerObject.Get();
    // Without a player the last reaction position is used again, so the zombie still turns
    // somewhere defined.
    BeginReaction(player ? player->transform().position() : reactionPosition, false, false);
}

void ZombieBehaviourAI::SoundReaction(engine::Vector3 pos, bool closeSound) {
    // The tests come before waking, so a noise that is too far away or comes during a chase leaves
    // a sleeper asleep. A noise exactly at soundReactRange still counts.
    if (isDead || primaryBehaviour == PrimaryBehaviour::Chase || !canReact) return;
    if (DistanceOf(pos) > sensorSettings.soundReactRange) return;
    if (sleepBehaviour != StartingSleep::None) {
        FallAwake();
        PlaySoundRandom(npcSounds.ReactionSounds, npcSoundsVolume.ReactionVolume);
    }
    BeginReaction(pos, closeSound, true);
}

// Shared by hits and noises: drop what it was doing, turn or walk toward `at`, and take no other
// hit or noise until the walk begins.
void ZombieBehaviourAI::BeginReaction(engine::Vector3 at, bool closeSound, bool raiseEvent) {
    // Old routines must end before the new state is set. A patrol finishing later would otherwise
    // clear secondaryPending in the middle of the reaction.
    StopAllRoutines();
    b_Reaction.isRunning = false;
    primaryBehaviour = PrimaryBehaviour::Attracted;
    isReaction = true;
    // Raised at once for noises. The Reaction routine raises the same event after its first wait,
    // for hits as well, so listeners can hear it twice for one noise.
    if (raiseEvent) zombieEvents.OnReactionEvent.Invoke();
    reactionPosition = at;
    enableNPCSights = true;
    // Comes after reactionPosition is set, because the angle is measured to that point.
    TurnTowardsReaction();

    if (engine::NavMeshAgent* nav = agent.Get()) {
        // The old path is dropped and the agent halted for the turn; the Reaction routine gives it
        // a new destination when the walk begins.
        nav->ResetPath();
        nav->isStopped = true;
    }
    rotateTransform = false;
    veryCloseAttract = closeSound;
    secondaryPending = true;
    goToLastWaypoint = true;
    // An Idle sleeper counts as awake, so the Reaction routine does not wait for a standing-up
    // clip. A deep sleeper stays not awake until SleepStandup ends.
    isNPCAwake = isIdle || isNPCAwake;
    canReact = false;
}

// Links the animator to the routines: the names must equal those of the animator states, and the
// state's length becomes the routine's wait, so an action lasts as long as its clip. States with
// other names are ignored.
void ZombieBehaviourAI::OnStateEnter(const engine::AnimatorStateInfo& state, const std::string& name) {
    const float time = state.length;
    if (name == "AttackIdle") {
        canAttack = true;
    } else if (name == "Sleep") {
        StartRoutine(SleepStandup(time));
        zombieEvents.OnSleepStandupEvent.Invoke();
    } else if (name == "Scream") {
        secondaryBehaviour = SecondaryBehaviour::Scream;
        // Started outside the slots, so DestroyBehaviour cannot cut the scream short; the same
        // holds for standing up, eating and agony.
        StartRoutine(Scream(time));
        zombieEvents.OnScreamEvent.Invoke();
    } else if (name == "Eat") {
        secondaryBehaviour = SecondaryBehaviour::Eating;
        StartRoutine(EatOrAgony(time, SecondaryBehaviour::Eating, false));
        zombieEvents.OnEatEvent.Invoke();
    } else if (name == "Agony") {
        secondaryBehaviour = SecondaryBehaviour::Agony;
        StartRoutine(EatOrAgony(time, SecondaryBehaviour::Agony, false));
        zombieEvents.OnAgonyEvent.Invoke();
    } else if (name == "Turn") {
        secondaryBehaviour = SecondaryBehaviour::Reaction;
        // Started in the slot, so a threat found during the turn can cancel the reaction.
        StartInSlot(b_Reaction, Reaction(time));
    }
}

// ---- Routines

engine::Routine ZombieBehaviourAI::SleepStandup(float time) {
    // Holds back both the chase and the secondary actions while the standing-up clip plays.
    canChasePlayer = false;
    secondaryPending = true;
    // Chooses the pose that follows the clip. An invisible player or a running reaction leaves the
    // flags alone, since the reaction sets its own pose.
    if (!behaviourSettings.playerInvisible && !isReaction) {
        if (behaviourSettings.enableScream && canScream) SetAnimatorState(false, false, false, false, true);
        else SetAnimatorState(true, false, false, false, false);
    }
    co_await engine::WaitForSeconds(time);
    // A reaction begun during the clip keeps its hold on secondaryPending. If a scream was
    // triggered, the chase is left for the Scream routine to allow.
    if (!isReaction) {
        secondaryPending = false;
        canChasePlayer = !screamTriggered;
    }
    // Set in both cases, because the Reaction routine waits for this flag before it goes on.
    isNPCAwake = true;
}

engine::Routine ZombieBehaviourAI::Scream(float time) {
    const bool run = behaviourSettings.runToThreat;
    if (!eventPlayScreamSound) PlaySound(npcSounds.ScreamSound, npcSoundsVolume.ScreamVolume);
    // Starts the pause between screams; the timer in SecondaryUpdate allows the next one.
    canScream = false;
    rotateTransform = true;
    // Clears the Scream flag at once and sets the pose to follow, so the animator does not enter
    // the scream again after this clip.
    SetAnimatorState(!run, run, false, false, false);
    // Stopped while the scream plays.
    SetAgentDestination(lastThreatPosition, run ? aiSettings.runSpeed : aiSettings.walkSpeed, true, false);
    co_await engine::WaitForSeconds(time);
    // Ends the scream state as a whole. canChasePlayer then lets OnFrame go straight to chasing
    // instead of repeating the beginning of a chase.
    secondaryBehaviour = SecondaryBehaviour::Normal;
    secondaryPending = false;
    screamTriggered = false;
    isReaction = false;
    canChasePlayer = true;
}

engine::Routine ZombieBehaviourAI::Patrol(float time) {
    // shouldMove is refreshed by OnFrame, so this waits until the agent has reached its
    // destination. The pause is timed from arrival, not from the start of the walk.
    co_await engine::WaitUntil([this] { return !shouldMove; });
    zombieEvents.OnPatrolEvent.Invoke();
    rotateTransform = false;
    if (engine::NavMeshAgent* nav = agent.Get()) nav->isStopped = true;
    SetAnimatorState(false, false, true, false, false);
    secondaryBehaviour = SecondaryBehaviour::Patrol;
    co_await engine::WaitForSeconds(time);
    if (playAttractedSounds) PlaySoundRandom(npcSounds.IdleSounds, npcSoundsVolume.IdleVolume);
    // Releases SecondaryUpdate, which then chooses the next patrol point.
    secondaryPending = false;
    secondaryBehaviour = SecondaryBehaviour::Normal;
    b_Patrol.isRunning = false;
}

engine::Routine ZombieBehaviourAI::EatOrAgony(float time, SecondaryBehaviour behaviour, bool trigger) {
    // Serves both halves of a meal. With trigger true it brings the zombie to the food and starts
    // the clip; with trigger false, as called on entering the state, it waits for the clip and
    // cleans up. Agony uses the second half alone.
    if (behaviour == SecondaryBehaviour::Eating && trigger) {
        co_await engine::WaitUntil([this] { return !shouldMove; });
        rotateTransform = false;
        enableRootPosition = false;
        enableRootRotation = false;
        SetAnimatorState(false, false, false, false, false);
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Eat");
        if (const HungerPoint* food = closestHungerPoint.Get()) {
            const HungerPoint::HungerPoints meal = food->GetHungerPoints();
            // The meal's points become the seconds until the next hunger.
            behaviourSettings.hungerTime = meal.hungerPoints;
            // With 95 of 100 health and a meal worth 20, health stands at 115 until the clamp.
            // Rising above lowHP also restores canIgnorePlayer, so the zombie can retreat again
            // the next time it is weak.
            if (NPCHealth* h = health.Get(); h && behaviourSettings.hungerRecoverHealth) {
                // Unclamped here; the health clamps to its maximum on its next frame.
                h->Health += meal.healthPoints;
                if (behaviourSettings.lowHPIgnorePlayer && sensorSettings.lowHP < static_cast<float>(h->Health))
                    canIgnorePlayer = true;
            }
        }
        co_return;  // the slot stays marked until the "Eat" state's routine ends
    }
    if (behaviour == SecondaryBehaviour::Agony) {
        if (!eventPlayAgonySound) PlaySound(npcSounds.AgonizeSound, npcSoundsVolume.AgonizeVolume);
        // Asks SecondaryUpdate to draw a new wait before the next attack.
        setAgonyTime = true;
        rotateTransform = false;
    } else if (behaviour != SecondaryBehaviour::Eating) {
        co_return;
    }
    // Sets the pose that follows the clip, so the animator goes on to walking when the clip is
    // over.
    SetAnimatorState(true, false, false, false, false);
    co_await engine::WaitForSeconds(time);
    // Looked up after the wait, since the agent may have gone while the clip played.
    engine::NavMeshAgent* nav = agent.Get();
    // A reaction begun meanwhile owns these flags, so they are left to it. Otherwise the chase is
    // allowed unless a scream is still to come.
    if (!isReaction) {
        secondaryBehaviour = SecondaryBehaviour::Normal;
        canChasePlayer = !waitToChase && !screamTriggered;
        if (nav) nav->isStopped = false;
        secondaryPending = false;
    }
    if (nav) nav->stoppingDistance = defaultStopping;
    b_Eating.isRunning = false;
}

engine::Routine ZombieBehaviourAI::Reaction(float time) {
    // Both flags come from elsewhere: SleepStandup marks the zombie awake and OnFrame refreshes
    // isAgonyOrEating. The reaction therefore waits for a sleeper to stand and for a meal or agony
    // to end.
    co_await engine::WaitUntil([this] { return isNPCAwake && !isAgonyOrEating; });
    secondaryBehaviour = SecondaryBehaviour::Reaction;
    zombieEvents.OnReactionEvent.Invoke();
    if (time > 0) {
        // The turn clip turns the zombie; its last second overlaps the walk.
        enableRootPosition = false;
        enableRootRotation = true;
        // For a turn clip of 2.5 seconds this waits 1.5 and then starts the walk.
        co_await engine::WaitForSeconds(time - 1);
    }
    const bool run = behaviourSettings.runToThreat;
    // Hands control back from the turn clip to the agent: turning follows the path again, and root
    // motion stays on for a walk that uses it.
    rotateTransform = true;
    enableRootRotation = false;
    enableRootPosition = !run && aiSettings.walkRootMotion;
    // From here a new hit or noise may replace this reaction.
    canReact = true;
    // For a very close noise the turn is enough, so the zombie stays in place and goes straight to
    // looking around.
    if (!veryCloseAttract) {
        SetAnimatorState(!run, run, false, false, false);
        SetAgentDestination(reactionPosition, aiSettings.runSpeed, false, aiSettings.accelerateManually);
        // The path was reset when the reaction began, so shouldMove may still be false. This
        // second gives the new path time to show; without it the next wait could end before the
        // walk starts.
        co_await engine::WaitForSeconds(1);
        co_await engine::WaitUntil([this] { return !shouldMove; });
    }
    SetAnimatorState(false, false, true, false, false);
    rotateTransform = false;
    enableRootPosition = false;
    enableRootRotation = false;
    // Looks around for a random patrol time. The reaction still holds secondaryPending, so no
    // patrol step starts during it.
    co_await engine::WaitForSeconds(Utilities::Random(behaviourSettings.patrolTime));
    PlaySoundRandom(npcSounds.IdleSounds, npcSoundsVolume.IdleVolume);
    // Gives up every flag the reaction held, after which SecondaryUpdate resumes the interrupted
    // patrol leg.
    isReaction = false;
    secondaryPending = false;
    veryCloseAttract = false;
    secondaryBehaviour = SecondaryBehaviour::Normal;
    b_Reaction.isRunning = false;
}

// ---- Events

void ZombieBehaviourAI::PlaySoundOrDamageEvent(int type) {
    // Called from animation clips with a number: 0 for the blow, 1 for the scream, 2 for agony, 3
    // for eating; others do nothing. The sounds play here when their eventPlay flag is on; for the
    // first three, the code that starts the action plays them when it is off.
    switch (type) {
        case 0: {
            if (eventPlayAttackSound) PlaySoundRandom(npcSounds.AttackSounds, npcSoundsVolume.AttackVolume);
            engine::GameObject* threat = priorityThreat.Get();
            // With damageThreat off, the attack still has its animation and sound but does no
            // harm.
            if (!threat || !behaviourSettings.damageThreat) return;
            const engine::Vector3 at = threat->transform().position();
            // Checked again at the blow: a player who stepped back or aside is missed.
            if (!IsObjectInSights(sensorSettings.attackFOV, at) || DistanceOf(at) > sensorSettings.attackDistance) return;
            // The kick needs the player's controller, so other threats take the damage without it.
            if (threat == playerObject.Get()) {
                if (Player::PlayerController* pc = playerController.Get()) {
                    // The zombie's own routine, so its death stops the kick.
                    StartRoutine(pc->ApplyKickback({damageSettings.damageKickback.x, damageSettings.damageKickback.y, 0},
                                                   damageSettings.kickbackTime));
                }
            }
            if (DamageBehaviour* target = threat->GetComponent<DamageBehaviour>()) {
                // Damage is whole: a drawn 12.9 becomes 12, and anything below 1 becomes 0.
                const int damage = engine::TruncToInt(Utilities::Random(damageSettings.damageValue));
                target->ApplyDamage(damage);
                // A dead target is dropped at once, so the chase does not start another attack on
                // it.
                if (!target->IsAlive()) priorityThreat = nullptr;
            }
            return;
        }
        case 1:
            if (eventPlayScreamSound) PlaySound(npcSounds.ScreamSound, npcSoundsVolume.ScreamVolume);
            return;
        case 2:
            if (eventPlayAgonySound) PlaySound(npcSounds.AgonizeSound, npcSoundsVolume.AgonizeVolume);
            return;
        case 3:
            if (eventPlayEatSound) PlaySound(npcSounds.EatingSound, npcSoundsVolume.EatingVolume);
            return;
        default:
            return;
    }
}

void ZombieBehaviourAI::WakeUp() {
    // Bound events reach this by name; on a zombie that is already awake it does nothing.
    if (sleepBehaviour != StartingSleep::None) FallAwake();
}

void ZombieBehaviourAI::OnDeath() {
    PlaySound(npcSounds.DieSound, npcSoundsVolume.DieVolume);
    SetAnimatorState(false, false, false, false, false);
    // Routines must stop here, or one that ends after death could still set poses or play a sound.
    StopAllRoutines();
    // With the agent and the animator off, neither moves the body any more, which leaves the bones
    // free for the ragdoll.
    if (engine::NavMeshAgent* nav = agent.Get()) nav->SetEnabled(false);
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    // Ends the work of OnFrame and makes later hits and noises return at once. The patrol point is
    // released as well, so that other zombies can use it.
    isDead = true;
    ReleaseWaypoint();
}

// ---- Registration

void ZombieBehaviourAI::BehaviourSettings::Reflect(engine::TypeBuilder<BehaviourSettings>& type) {
    // The strings are written apart from the C++ members, so renaming a member does not rename its
    // registered field. The same holds for the other lists below.
    type.Field("enableScream", &BehaviourSettings::enableScream);
    type.Field("enableAgony", &BehaviourSettings::enableAgony);
    type.Field("enableHunger", &BehaviourSettings::enableHunger);
    type.Field("runToThreat", &BehaviourSettings::runToThreat);
    type.Field("attackOthers", &BehaviourSettings::attackOthers);
    type.Field("hungerRecoverHealth", &BehaviourSettings::hungerRecoverHealth);
    type.Field("randomWaypoint", &BehaviourSettings::randomWaypoint);
    type.Field("waypointsReassign", &BehaviourSettings::waypointsReassign);
    type.Field("lowHPIgnorePlayer", &BehaviourSettings::lowHPIgnorePlayer);
    type.Field("playerInvisible", &BehaviourSettings::playerInvisible);
    type.Field("damageThreat", &BehaviourSettings::damageThreat);
    type.Field("wakeByThreat", &BehaviourSettings::wakeByThreat);
    type.Field("patrolTime", &BehaviourSettings::patrolTime);
    type.Field("screamNext", &BehaviourSettings::screamNext);
    type.Field("agonyNext", &BehaviourSettings::agonyNext);
    type.Field("playerLostPatrol", &BehaviourSettings::playerLostPatrol);
    // Both a setting and a running timer: play counts it down, meals refill it, and the save block
    // stores and restores it.
    type.Field("hungerTime", &BehaviourSettings::hungerTime);
}

void ZombieBehaviourAI::AISettings::Reflect(engine::TypeBuilder<AISettings>& type) {
    type.Field("walkSpeed", &AISettings::walkSpeed);
    type.Field("runSpeed", &AISettings::runSpeed);
    type.Field("eatingStoppingDist", &AISettings::eatingStoppingDist);
    type.Field("agentRotationSpeed", &AISettings::agentRotationSpeed);
    type.Field("speedChangeSpeed", &AISettings::speedChangeSpeed);
    type.Field("rotateManually", &AISettings::rotateManually);
    type.Field("accelerateManually", &AISettings::accelerateManually);
    type.Field("walkRootMotion", &AISettings::walkRootMotion);
}

void ZombieBehaviourAI::DamageSettings::Reflect(engine::TypeBuilder<DamageSettings>& type) {
    type.Field("damageValue", &DamageSettings::damageValue);
    type.Field("damageKickback", &DamageSettings::damageKickback);
    type.Field("kickbackTime", &DamageSettings::kickbackTime);
}

void ZombieBehaviourAI::SensorSettings::Reflect(engine::TypeBuilder<SensorSettings>& type) {
    type.Field("headOffset", &SensorSettings::headOffset);
    type.Field("reactionAngleTurn", &SensorSettings::reactionAngleTurn);
    type.Field("soundReactRange", &SensorSettings::soundReactRange);
    type.Field("sightsFOV", &SensorSettings::sightsFOV);
    type.Field("attackFOV", &SensorSettings::attackFOV);
    type.Field("sightsDistance", &SensorSettings::sightsDistance);
    // Used twice for one attack: to start the animation, and again at the blow to decide whether
    // it lands.
    type.Field("attackDistance", &SensorSettings::attackDistance);
    type.Field("idleHearRange", &SensorSettings::idleHearRange);
    type.Field("veryCloseRange", &SensorSettings::veryCloseRange);
    type.Field("chaseTimeHide", &SensorSettings::chaseTimeHide);
    type.Field("threatRadius", &SensorSettings::threatRadius);
    // A float, compared with the whole-number health after that is converted.
    type.Field("lowHP", &SensorSettings::lowHP);
}

void ZombieBehaviourAI::GizmosSettings::Reflect(engine::TypeBuilder<GizmosSettings>& type) {
    type.Field("gizmosEnabled", &GizmosSettings::gizmosEnabled);
    type.Field("soundReactionGizmos", &GizmosSettings::soundReactionGizmos);
}

void ZombieBehaviourAI::ZombieEvents::Reflect(engine::TypeBuilder<ZombieEvents>& type) {
    type.Field("OnReactionEvent", &ZombieEvents::OnReactionEvent);
    type.Field("OnSleepStandupEvent", &ZombieEvents::OnSleepStandupEvent);
    type.Field("OnScreamEvent", &ZombieEvents::OnScreamEvent);
    type.Field("OnPatrolEvent", &ZombieEvents::OnPatrolEvent);
    type.Field("OnEatEvent", &ZombieEvents::OnEatEvent);
    type.Field("OnAgonyEvent", &ZombieEvents::OnAgonyEvent);
}

void ZombieBehaviourAI::NPCSounds::Reflect(engine::TypeBuilder<NPCSounds>& type) {
    type.Field("ScreamSound", &NPCSounds::ScreamSound);
    type.Field("EatingSound", &NPCSounds::EatingSound);
    type.Field("AgonizeSound", &NPCSounds::AgonizeSound);
    type.Field("TakeDamageSound", &NPCSounds::TakeDamageSound);
    type.Field("DieSound", &NPCSounds::DieSound);
    type.Field("IdleSounds", &NPCSounds::IdleSounds);
    type.Field("ReactionSounds", &NPCSounds::ReactionSounds);
    type.Field("AttackSounds", &NPCSounds::AttackSounds);
}

void ZombieBehaviourAI::NPCSoundsVolume::Reflect(engine::TypeBuilder<NPCSoundsVolume>& type) {
    // Volumes are registered with a range of 0 to 1, the span from silence to full volume.
    type.Field("ScreamVolume", &NPCSoundsVolume::ScreamVolume).Range(0, 1);
    type.Field("EatingVolume", &NPCSoundsVolume::EatingVolume).Range(0, 1);
    type.Field("AgonizeVolume", &NPCSoundsVolume::AgonizeVolume).Range(0, 1);
    type.Field("TakeDamageVolume", &NPCSoundsVolume::TakeDamageVolume).Range(0, 1);
    type.Field("DieVolume", &NPCSoundsVolume::DieVolume).Range(0, 1);
    type.Field("IdleVolume", &NPCSoundsVolume::IdleVolume).Range(0, 1);
    type.Field("ReactionVolume", &NPCSoundsVolume::ReactionVolume).Range(0, 1);
    type.Field("AttackVolume", &NPCSoundsVolume::AttackVolume).Range(0, 1);
}

void ZombieBehaviourAI::Reflect(engine::TypeBuilder<ZombieBehaviourAI>& type) {
    type.Base<NPCEntity>();
    // Editor-set
    type.Field("ZombieId", &ZombieBehaviourAI::ZombieId);
    type.Field("animator", &ZombieBehaviourAI::animator);
    // The editor's choice is also the live state: waking sets it to None, and the save block
    // carries it.
    type.Field("sleepBehaviour", &ZombieBehaviourAI::sleepBehaviour);
    type.Field("zombieBehaviour", &ZombieBehaviourAI::zombieBehaviour);
    type.Field("attackAnimations", &ZombieBehaviourAI::attackAnimations);
    type.Field("behaviourSettings", &ZombieBehaviourAI::behaviourSettings);
    type.Field("aiSettings", &ZombieBehaviourAI::aiSettings);
    type.Field("damageSettings", &ZombieBehaviourAI::damageSettings);
    type.Field("sensorSettings", &ZombieBehaviourAI::sensorSettings);
    type.Field("gizmosSettings", &ZombieBehaviourAI::gizmosSettings);
    type.Field("zombieEvents", &ZombieBehaviourAI::zombieEvents);
    type.Field("npcSounds", &ZombieBehaviourAI::npcSounds);
    type.Field("npcSoundsVolume", &ZombieBehaviourAI::npcSoundsVolume);
    type.Field("playAttractedSounds", &ZombieBehaviourAI::playAttractedSounds);
    type.Field("eventPlayAttackSound", &ZombieBehaviourAI::eventPlayAttackSound);
    type.Field("eventPlayScreamSound", &ZombieBehaviourAI::eventPlayScreamSound);
    type.Field("eventPlayAgonySound", &ZombieBehaviourAI::eventPlayAgonySound);
    type.Field("eventPlayEatSound", &ZombieBehaviourAI::eventPlayEatSound);
    type.Field("sightMask", &ZombieBehaviourAI::sightMask);
    type.Field("threatMask", &ZombieBehaviourAI::threatMask);
    type.Field("waypoints", &ZombieBehaviourAI::waypoints);
    // Run-time state, readable by name (the runner's watcher)
    type.Field("primaryBehaviour", &ZombieBehaviourAI::primaryBehaviour).Hidden();
    // Hidden fields stay registered under their names while being marked apart from the editor-set
    // ones above.
    type.Field("secondaryBehaviour", &ZombieBehaviourAI::secondaryBehaviour).Hidden();
    type.Field("priorityThreat", &ZombieBehaviourAI::priorityThreat).Hidden();
    type.Field("isDead", &ZombieBehaviourAI::isDead).Hidden();
    type.Field("secondaryPending", &ZombieBehaviourAI::secondaryPending).Hidden();
    type.Field("canChasePlayer", &ZombieBehaviourAI::canChasePlayer).Hidden();
    type.Field("canAttack", &ZombieBehaviourAI::canAttack).Hidden();
    type.Field("isNPCAwake", &ZombieBehaviourAI::isNPCAwake).Hidden();
    // Reached by name: the delayed start, the strike clips' event, bound events
    type.Method("LateStart", &ZombieBehaviourAI::LateStart);
    // The name and the int parameter must match the event placed on the clips, since nothing in
    // C++ ties the two together.
    type.Method("PlaySoundOrDamageEvent", &ZombieBehaviourAI::PlaySoundOrDamageEvent);
    type.Method("WakeUp", &ZombieBehaviourAI::WakeUp);
    type.Method("OnDeath", &ZombieBehaviourAI::OnDeath);
}

}  // namespace Vorlun::Systems
