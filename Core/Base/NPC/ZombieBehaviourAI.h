/*
 * Holds the whole state of an animator-driven zombie: the designer's settings, references to the
 * agent, player and patrol points, what it last perceived, and flags that gate its next action.
 * Senses choose a threat or destination, path helpers hand that to the navigation agent, and the
 * animator plays the matching motion. Callbacks, routines and helpers share the same member fields
 * rather than passing state along, so a change to one flag can affect several of them. Patrol,
 * reaction and eating or agony each have a routine slot that can be stopped on its own.
 */
#pragma once

#include "Core/Base/NPC/NPCEntity.h"
#include "Core/Interfaces/INPCReaction.h"
#include "Core/Interfaces/IOnAnimatorState.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Animation/IAnimatorMove.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
// These types appear below only behind Ref, shared_ptr or raw pointers, so declaring them is
// enough; a source file that uses their members must include the full headers.
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace Vorlun::Player {
class HealthManager;
class PlayerController;
}  // namespace Vorlun::Player

namespace Vorlun::Systems {

class HungerPoint;
class NPCHealth;
class Waypoint;
class WaypointGroup;

// The zombie's brain. The primary behaviour (sleep, chase, attracted) is decided every frame; an
// awake zombie without a threat runs the secondary one (patrol, hunger, agony, reactions), driven
// by timed routines that the animator's named states start.
class ZombieBehaviourAI : public NPCEntity,
                          public INPCReaction,
                          public IOnAnimatorState,
                          public ISaveable,
                          public engine::IAnimatorMove {
public:
    enum class PrimaryBehaviour { Sleep = 0, Chase = 1, Attracted = 2 };
    enum class SecondaryBehaviour { Normal = 0, Agony = 1, Scream = 2, Eating = 3, Patrol = 4, Reaction = 5 };
    // None is 3 rather than 0, so a zeroed value means StandUpBack, a sleeping zombie, and not an
    // awake one.
    enum class StartingSleep { StandUpBack = 0, StandUpFront = 1, Idle = 2, None = 3 };
    enum class GeneralBehaviour { Waypoint2Waypoint = 0, W2WPatrol = 1, W2WPatrolIdle = 2 };

    // The Vector2 settings carry two numbers of one range, with the smaller in x by default, as in
    // 5 and 10 for patrolTime. Keep that order when editing them.
    struct BehaviourSettings {
        bool enableScream = true;
        bool enableAgony = true;
        bool enableHunger = true;
        bool runToThreat = true;
        bool attackOthers = false;
        bool hungerRecoverHealth = true;
        bool randomWaypoint = true;
        bool waypointsReassign = true;
        bool lowHPIgnorePlayer = false;
        bool playerInvisible = false;
        bool damageThreat = true;
        bool wakeByThreat = false;
        engine::Vector2 patrolTime = engine::Vector2(5, 10);
        engine::Vector2 screamNext = engine::Vector2(120, 150);
        engine::Vector2 agonyNext = engine::Vector2(60, 120);
        float playerLostPatrol = 5;
        // Since the setting is itself the countdown, play uses up the designer's value, and the
        // original length cannot be read back from here later.
        float hungerTime = 30;  // the live hunger countdown; saved
        static void Reflect(engine::TypeBuilder<BehaviourSettings>& type);
    };

    struct AISettings {
        float walkSpeed = 0.4f;
        float runSpeed = 5.5f;
        float eatingStoppingDist = 3;
        float agentRotationSpeed = 5;
        float speedChangeSpeed = 1;
        bool rotateManually = true;
        bool accelerateManually = true;
        bool walkRootMotion = true;
        static void Reflect(engine::TypeBuilder<AISettings>& type);
    };

    struct DamageSettings {
        engine::Vector2 damageValue = engine::Vector2(20, 40);
        engine::Vector2 damageKickback = engine::Vector2(0, 0);
        float kickbackTime = 0;
        static void Reflect(engine::TypeBuilder<DamageSettings>& type);
    };

    // The default ranges nest: 4 for very close, 5 for attack, 10 for idle hearing, 15 for sight
    // and 20 for sound. A target 12 away is thus inside sight range but beyond attack range.
    // Changing one value can reverse this order.
    struct SensorSettings {
        engine::Vector3 headOffset;
        // Decides between turning first and walking at once in TurnTowardsReaction. With 40, a
        // point 20 degrees off the facing direction counts as nearly ahead, while one at 90
        // degrees needs the turn.
        int reactionAngleTurn = 40;
        float soundReactRange = 20;
        float sightsFOV = 110;
        float attackFOV = 30;
        float sightsDistance = 15;
        float attackDistance = 5;
        float idleHearRange = 10;
        float veryCloseRange = 4;
        float chaseTimeHide = 2;
        float threatRadius = 10;
        // The limit itself counts as low: with 30, a health of 30 is weak and 31 is not. It has no
        // effect through IsWeak while lowHPIgnorePlayer is off, which is the default.
        float lowHP = 30;
        static void Reflect(engine::TypeBuilder<SensorSettings>& type);
    };

    struct GizmosSettings {
        bool gizmosEnabled = false;
        bool soundReactionGizmos = false;
        static void Reflect(engine::TypeBuilder<GizmosSettings>& type);
    };

    // The events carry no arguments, so a listener shared by several zombies cannot tell from the
    // call which one raised it.
    struct ZombieEvents {
        engine::UIEvent<> OnReactionEvent;
        engine::UIEvent<> OnSleepStandupEvent;
        engine::UIEvent<> OnScreamEvent;
        engine::UIEvent<> OnPatrolEvent;
        engine::UIEvent<> OnEatEvent;
        engine::UIEvent<> OnAgonyEvent;
        static void Reflect(engine::TypeBuilder<ZombieEvents>& type);
    };

    // Clips are shared, so copying this struct copies references and not audio data. Single clips
    // start null and the lists start empty, and code that plays them has to allow for both.
    struct NPCSounds {
        std::shared_ptr<engine::AudioClip> ScreamSound;
        std::shared_ptr<engine::AudioClip> EatingSound;
        std::shared_ptr<engine::AudioClip> AgonizeSound;
        std::shared_ptr<engine::AudioClip> TakeDamageSound;
        std::shared_ptr<engine::AudioClip> DieSound;
        std::vector<std::shared_ptr<engine::AudioClip>> IdleSounds;
        std::vector<std::shared_ptr<engine::AudioClip>> ReactionSounds;
        std::vector<std::shared_ptr<engine::AudioClip>> AttackSounds;
        static void Reflect(engine::TypeBuilder<NPCSounds>& type);
    };

    // Pairs one volume with each clip or clip list in NPCSounds; a new sound there needs its own
    // entry here.
    struct NPCSoundsVolume {
        float ScreamVolume = 1;
        float EatingVolume = 1;
        float AgonizeVolume = 1;
        float TakeDamageVolume = 1;
        float DieVolume = 1;
        float IdleVolume = 1;
        float ReactionVolume = 1;
        float AttackVolume = 1;
        static void Reflect(engine::TypeBuilder<NPCSoundsVolume>& type);
    };

    // A cancellable routine slot.
    struct Behaviour {
        // The handle and the flag are separate, so starting or stopping a routine must update
        // both, or the slot will report the wrong state.
        engine::RoutineHandle behaviour;
        bool isRunning = false;
    };

    // A fresh entry has distance 0, which would win a nearest-group comparison, so set the
    // distance before comparing entries.
    struct WaypointsData {
        engine::Ref<WaypointGroup> waypointGroup;
        float closestDistance = 0;
    };

    // ---- Editor-set
    int ZombieId = 0;
    engine::Ref<engine::Animator> animator;
    // Waking overwrites this field, so the pose chosen in the editor is lost once the zombie is
    // up.
    StartingSleep sleepBehaviour = StartingSleep::StandUpBack;  // None once awake
    GeneralBehaviour zombieBehaviour = GeneralBehaviour::W2WPatrol;
    int attackAnimations = 5;
    BehaviourSettings behaviourSettings;
    AISettings aiSettings;
    DamageSettings damageSettings;
    SensorSettings sensorSettings;
    GizmosSettings gizmosSettings;
    ZombieEvents zombieEvents;
    NPCSounds npcSounds;
    NPCSoundsVolume npcSoundsVolume;
    bool playAttractedSounds = true;
    bool eventPlayAttackSound = false;
    bool eventPlayScreamSound = false;
    bool eventPlayAgonySound = false;
    bool eventPlayEatSound = false;
    // A mask of 0 names no layer, so both masks need a value in the editor before layer searches
    // can match anything.
    uint32_t sightMask = 0;   // layers that block sight
    uint32_t threatMask = 0;  // layers searched for threats
    engine::Ref<WaypointGroup> waypoints;

    // ---- Taken when created
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<NPCHealth> health;
    engine::Ref<Player::PlayerController> playerController;
    engine::Ref<engine::GameObject> playerObject;  // the player's root
    engine::Ref<Player::HealthManager> playerHealth;
    engine::Ref<engine::GameObject> playerCam;     // the rig's main camera
    std::vector<engine::Ref<HungerPoint>> hungerPositions;
    float defaultStopping = 0;

    // ---- Perception
    engine::Vector3 npcHead;
    engine::Vector3 playerHead;
    engine::Ref<engine::GameObject> priorityThreat;
    // Stored as a plain position and not read through priorityThreat, so it stays usable after
    // that object is gone.
    engine::Vector3 lastThreatPosition;
    float chaseTime = 0;
    bool enableNPCSights = true;
    bool veryCloseAttract = false;

    // ---- Navigation
    engine::Ref<Waypoint> nextWaypoint;
    engine::Vector3 lastWaypointPos;
    engine::Ref<HungerPoint> closestHungerPoint;
    // Valid only while hasCorrectDestination is true. The vector has no empty value of its own,
    // and the world origin could be a real destination.
    engine::Vector3 lastCorrectDestination;
    float targetAgentSpeed = 0;
    bool isLerpSpeed = false;
    bool hasCorrectDestination = false;  // some destination was reachable: the fallback has a target
    bool waypointErrorLogged = false;    // the patrol error was logged since a group last served

    // ---- Behaviour state
    bool WasFound = false;
    // Starts at Sleep independently of sleepBehaviour, so an object set to None in the editor
    // still begins with the two fields disagreeing until start-up code settles them.
    PrimaryBehaviour primaryBehaviour = PrimaryBehaviour::Sleep;
    SecondaryBehaviour secondaryBehaviour = SecondaryBehaviour::Normal;
    bool isDead = false;
    engine::Vector3 reactionPosition;
    int lastAttack = 0;
    int lastSound = 0;
    float screamTime = 0;
    float agonyTime = 0;
    // Eating and agony share b_Eating, because EatOrAgony runs either one. Scream and SleepStandup
    // have no slot here, so DestroyBehaviour has no argument that selects them.
    Behaviour b_Patrol;
    Behaviour b_Reaction;
    Behaviour b_Eating;
    // Position and rotation are switched separately, so the animation can drive one while the
    // other is controlled elsewhere.
    bool enableRootPosition = false;
    bool enableRootRotation = false;
    bool secondaryPending = false;
    bool waypointsAssigned = false;
    bool rotateTransform = false;
    bool shouldMove = false;
    bool canChasePlayer = false;
    bool canScream = false;
    bool canAttack = true;
    bool canReact = true;
    bool runToDestination = false;
    bool ignorePlayer = false;
    bool canIgnorePlayer = true;
    bool setAgonyTime = true;
    bool setHungerTime = true;
    bool isReaction = false;
    bool isWaypointSet = false;
    bool isNPCAwake = false;
    bool isIdle = false;
    bool screamTriggered = false;
    bool waitToChase = false;
    bool goToLastWaypoint = false;
    bool isAgonyOrEating = false;

    // ---- Engine callbacks
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnAnimatorMove() override;
    void LateStart();
    void SecondaryUpdate();

    // ---- Virtual operations
    void OnDeath() override;
    void HitReaction() override;
    // The sound brings its own position, whereas HitReaction receives none and has to work from
    // what the zombie already knows.
    void SoundReaction(engine::Vector3 pos, bool closeSound) override;
    // Routines are started by state name, so renaming a state in the animator without updating the
    // matching name here leaves its routine unstarted.
    void OnStateEnter(const engine::AnimatorStateInfo& state, const std::string& name) override;
    // An empty optional means there is nothing to save, which differs from returning an empty JSON
    // object.
    std::optional<nlohmann::ordered_json> OnSave() override;
    // The token is const, and in nlohmann json the const operator[] is undefined for a missing
    // key. Use at, value or contains for fields that may be absent.
    void OnLoad(const nlohmann::ordered_json& token) override;

    // ---- Helpers
    void SetAnimatorState(bool walk, bool run, bool patrol, bool idle, bool scream);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void PlaySoundRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume);
    // The arguments follow the order of the slot fields: (true, false, true) selects patrol and
    // eating and leaves a reaction alone.
    void DestroyBehaviour(bool patrol, bool reaction, bool eating);
    void ResetAgentForSecondary();

    // ---- Senses and paths
    float DistanceOf(engine::Vector3 target) const;
    bool SeesObject(float distance, engine::Vector3 position) const;
    // The angle is a parameter so that one test can serve both the wide sightsFOV, 110 by default,
    // and the narrow attackFOV, 30.
    bool IsObjectInSights(float FOV, engine::Vector3 position) const;
    bool GetSightsResult(engine::Vector3 threatPos, engine::Vector3 headPos);
    // The pointers are not owned and last only as long as their colliders. Use them at once, and
    // keep a Ref for anything remembered across frames.
    std::vector<engine::Collider*> ThreatsInRadius(float radius) const;
    engine::GameObject* GetClosestVisibleThreat(const std::vector<engine::Collider*>& colliders);
    bool SearchForThreat();
    bool PathCompleted() const;
    void RotateTowards(engine::Vector3 target);
    bool IsPathPossible(engine::Vector3 destination);
    float CalculatePathLength(engine::Vector3 targetPosition);
    // An empty destination is distinct from the origin, and the optional returned by NextWaypoint
    // can be passed straight in. The two trailing bools are easy to swap, since the compiler
    // accepts either order.
    void SetAgentDestination(std::optional<engine::Vector3> destination, float speed, bool stopAgent, bool lerpSpeed);
    WaypointGroup* FindClosestWaypoints() const;
    HungerPoint* FindClosestHungerPoint();
    // A zombie holds the point it is given until it is freed, so the result can be empty; callers
    // must check before reading a position from it.
    std::optional<engine::Vector3> NextWaypoint();
    // Frees the patrol point this zombie holds (death, deactivation).
    void ReleaseWaypoint();

    // ---- Reactions, routines, events
    engine::Routine SleepStandup(float time);
    engine::Routine Scream(float time);
    engine::Routine Patrol(float time);
    // One routine covers two behaviours, and the behaviour argument says which. Arguments are
    // taken by value because a routine can outlive the call that created it.
    engine::Routine EatOrAgony(float time, SecondaryBehaviour behaviour, bool trigger);
    engine::Routine Reaction(float time);
    // The type is a bare int, so the compiler cannot catch a wrong code; callers and this method
    // must agree on the numbering.
    void PlaySoundOrDamageEvent(int type);
    void WakeUp();

    static void Reflect(engine::TypeBuilder<ZombieBehaviourAI>& type);

private:
    // Weak: at or below lowHP with lowHPIgnorePlayer.
    bool IsWeak() const;
    // The first point of the group, or none without a group or points.
    const Waypoint* FirstWaypoint() const;
    // The slot is passed by reference so the handle and flag land in the member itself, not in a
    // copy that DestroyBehaviour would never see.
    void StartInSlot(Behaviour& slot, engine::Routine routine);
    // Warps there, or to the nearest mesh point when the saved point is off the mesh.
    void RestorePosition(engine::Vector3 position);
    // "IdleState" 3, "Idle" false, awake.
    void FallAwake();
    // Walks at once when the reaction point is nearly ahead, else plays the turn first.
    void TurnTowardsReaction();
    // Takes the position explicitly, so reactions with and without a sound source can share it;
    // raiseEvent lets the caller start one without notifying listeners.
    void BeginReaction(engine::Vector3 at, bool closeSound, bool raiseEvent);
};

}  // namespace Vorlun::Systems
