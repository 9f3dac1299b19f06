/*
 * Checks the zombie as authored data: its template, its animator controller, its place in the
 * bundled scenes and the opening of a scripted run. One fixture instantiates the template and
 * reads its components, another drives the animator through its parameters while a probe records
 * what is relayed, and a third loads scenes and compares positions, waypoints and navigation
 * settings. The animator tests that start from standing call Awake first, since the controller
 * begins in a sleeping branch. The helpers at the top read the raw JSON and pick the data errors
 * out of the log for the fixtures to share.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/NPCFootsteps.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Interfaces/IOnAnimatorState.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Texture.h"
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::NPCHealth;
using Vorlun::Systems::ZombieBehaviourAI;

constexpr int IgnoreRaycastLayer = 2;
constexpr int PlayerLayer = 9;
constexpr int NpcLayer = 11;
// Turns a layer number into its mask bit: Bit(9) is 512. The number has to lie between 0 and 31,
// or the shift is undefined.
constexpr uint32_t Bit(int layer) { return 1u << layer; }

// Searches depth first, starting with the root itself, and returns the first match, or null when
// no object has the name.
engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::GameObject* found = Named(*root.GetChild(i), name)) return found;
    return nullptr;
}

// Errors in reading the data itself (not what its components say when they start).
std::vector<std::string> DataErrors(const testhost::LogCapture& logs) {
    // Filtering by tag keeps errors that components log for lack of a full scene from failing a
    // test about the data.
    std::vector<std::string> out;
    for (const engine::LogMessage& line : logs.lines())
        if (line.level == engine::LogLevel::Error && (line.tag == "SceneLoader" || line.tag == "Assets" || line.tag == "Animator"))
            out.push_back(line.Formatted());
    return out;
}

nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(SHIPWRECK_ASSETS_DIR) + "/" + path + ".json");
    // With exceptions off, a missing or malformed file gives a discarded value instead of
    // throwing, so callers have to check for it or for an empty result.
    return nlohmann::json::parse(in, nullptr, false);
}

// Calls `visit` on every object and array element of a document, depth first.
void Walk(const nlohmann::json& j, const std::function<void(const nlohmann::json&)>& visit) {
    // The parent comes before its children, and plain values are visited too, so a visitor has to
    // test for an object before it looks up keys.
    visit(j);
    if (j.is_object() || j.is_array())
        for (const auto& value : j) Walk(value, visit);
}

class ZombieTemplateTest : public testhost::EngineTest {
protected:
    // A function that returns a value can't use ASSERT, which returns void, so failures are only
    // noted here and the callers check the pointer again before using it.
    engine::GameObject* Make() {
        NewScene();
        engine::GameObject* zombie = engine::SceneLoader::InstantiateTemplate("Templates/Zombie");
        EXPECT_TRUE(zombie) << logs.Dump();
        EXPECT_EQ(DataErrors(logs), std::vector<std::string>{}) << logs.Dump();
        return zombie;
    }
};

TEST_F(ZombieTemplateTest, ItsLivingBodyIsMissedByShotsButNotByThePlayerAndItsElevenPartsAreWhatShotsHit) {
    engine::GameObject* zombie = Make();
    ASSERT_TRUE(zombie);
    auto* brain = zombie->GetComponent<ZombieBehaviourAI>();
    auto* health = zombie->GetComponent<NPCHealth>();
    ASSERT_TRUE(brain && health);

    // The living capsule: on a layer the player's shots and crosshair skip, solid for his capsule.
    auto* body = zombie->GetComponent<engine::CapsuleCollider>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isTrigger);
    EXPECT_EQ(zombie->layer(), IgnoreRaycastLayer);
    ASSERT_TRUE(zombie->GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(zombie->GetComponent<engine::Rigidbody>()->isKinematic) << "it is moved, never pushed";
    // False means the two layers do collide, so the player can't walk through a living zombie.
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(PlayerLayer, zombie->layer()));

    // The player's guns, as the rig authors them.
    std::vector<nlohmann::json> guns;
    // Walking the whole document finds the weapons at whatever depth the rig nests them. An entry
    // counts when it has both a type and fields.
    Walk(ReadAsset("Templates/PlayerRig"), [&guns](const nlohmann::json& j) {
        if (j.is_object() && j.contains("fields") && j.contains("type") && j["type"] == "WeaponController")
            guns.push_back(j["fields"]);
    });
    // Without a gun the loop below would check nothing and still pass.
    ASSERT_FALSE(guns.empty());
    const uint32_t living = Bit(zombie->layer());
    for (const nlohmann::json& gun : guns) {
        // An absent mask reads as 0. That would satisfy the check against the living layer, but
        // the NPC layer check after it then fails, so a missing field is still noticed.
        const uint32_t ray = gun.value("raycastMask", 0u);
        const uint32_t noise = gun.value("soundReactionMask", 0u);
        EXPECT_EQ(ray & living, 0u) << "a shot would stop at the living capsule";
        EXPECT_NE(ray & Bit(NpcLayer), 0u);
        // The noise reaches the behaviour through the collider on its own object.
        EXPECT_NE(noise & living, 0u);
    }

    // The ragdoll: every body under Hips with its collider on its object, on the NPC layer.
    ASSERT_TRUE(health->Hips.IsValid());
    EXPECT_EQ(health->Hips->name(), "Hips");
    std::vector<engine::Rigidbody*> bones = health->Hips->GetComponentsInChildren<engine::Rigidbody>(true);
    EXPECT_EQ(bones.size(), 11u);
    std::set<std::string> names;
    for (engine::Rigidbody* bone : bones) {
        engine::GameObject& part = bone->gameObject();
        names.insert(part.name());
        EXPECT_EQ(part.layer(), NpcLayer) << part.name();
        EXPECT_TRUE(part.GetComponent<engine::Collider>()) << part.name();
        EXPECT_TRUE(bone->isKinematic) << part.name();
    }
    // The set drops repeats, so equal sizes prove that no two ragdoll parts share a name.
    EXPECT_EQ(names.size(), bones.size());
    ASSERT_TRUE(names.count("Head"));
    ASSERT_TRUE(health->head.IsValid());
    EXPECT_EQ(health->head->gameObject().name(), "Head");
    // Comparing addresses proves that the reference points into this zombie's own hierarchy and
    // not at some other object called "Head".
    EXPECT_EQ(&health->head->gameObject(), Named(*zombie, "Head"));

    // The zombie's eyes look through creatures, shots' blockers and the player alike.
    EXPECT_EQ(brain->sightMask, Bit(0) | Bit(8));
    EXPECT_EQ(brain->threatMask, Bit(PlayerLayer));
    // Sight covers bits 0 and 8, which is 257; the NPC and living layers are bits 11 and 2, which
    // is 2052. With no bit in common, one zombie doesn't block another's view.
    EXPECT_EQ(brain->sightMask & (Bit(NpcLayer) | Bit(zombie->layer())), 0u);
}

TEST_F(ZombieTemplateTest, ItsHealthAgentFootstepsAndAnimatorAreAuthored) {
    engine::GameObject* zombie = Make();
    ASSERT_TRUE(zombie);
    auto* health = zombie->GetComponent<NPCHealth>();
    EXPECT_EQ(health->Health, 100);
    EXPECT_EQ(health->MaxHealth, 100);
    EXPECT_TRUE(health->allowHeadshot);
    EXPECT_EQ(health->headshotDamage, 100);
    EXPECT_EQ(health->corpseRemoveType, NPCHealth::CorpseRemoveType::Disable);
    EXPECT_FLOAT_EQ(health->corpseTime, 10);

    auto* agent = zombie->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_FLOAT_EQ(agent->radius, 0.4f);
    EXPECT_FLOAT_EQ(agent->height, 1.8f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.2f);

    auto* brain = zombie->GetComponent<ZombieBehaviourAI>();
    auto* animator = zombie->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->controller);
    EXPECT_EQ(brain->animator.Get(), animator) << "root motion and events reach the behaviour on the same object";

    auto* steps = zombie->GetComponent<Vorlun::Systems::NPCFootsteps>();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->footstepsAudio.Get(), zombie->GetComponent<engine::AudioSource>());
    // Names are gathered over all entries and compared as a whole set, so a missing surface and an
    // unexpected one both fail, while a texture listed twice counts once. Null textures are
    // skipped.
    std::set<std::string> textures;
    for (const auto& entry : steps->npcFootsteps) {
        EXPECT_FALSE(entry.StepSounds.empty());
        for (const auto& clip : entry.StepSounds) EXPECT_TRUE(clip);
        for (const auto& texture : entry.GroundTextures)
            if (texture) textures.insert(texture->name());
    }
    EXPECT_EQ(textures, (std::set<std::string>{"tex_concrete", "tex_asphalt", "tex_metal", "tex_wood", "tex_tile",
                                               "tex_water"}));
}

// Every asset the template names exists, and so do the behaviour's sounds.
TEST_F(ZombieTemplateTest, EveryAssetItNamesIsThere) {
    const nlohmann::json doc = ReadAsset("Templates/Zombie");
    // A discarded document would yield no paths, and the loop at the end would pass without
    // checking anything.
    ASSERT_FALSE(doc.is_discarded());
    std::vector<std::string> paths;
    // References can sit at any depth, so the whole tree is walked and each string under "$asset"
    // is kept, repeats included.
    Walk(doc, [&paths](const nlohmann::json& j) {
        if (j.is_object())
            if (auto it = j.find("$asset"); it != j.end() && it->is_string()) paths.push_back(it->get<std::string>());
    });
    for (const char* sound : {"zombie-reaction", "zombie-scream", "zombie-attack", "zombie-hurt", "zombie-die"})
        EXPECT_TRUE(engine::Assets::Resolve(std::string("Audio/Clips/") + sound).has_value()) << sound;
    for (const std::string& path : paths) EXPECT_TRUE(engine::Assets::Resolve(path).has_value()) << path;
}

// Records the relayed state names and the strike events, as the behaviour would receive them.
class ZombieProbe : public engine::Component, public Vorlun::Systems::IOnAnimatorState {
public:
    // This list only grows during a test. Until looks past the entries that were there when it was
    // called.
    std::vector<std::string> entered;
    std::vector<int> events;
    void OnStateEnter(const engine::AnimatorStateInfo&, const std::string& name) override { entered.push_back(name); }
    void PlaySoundOrDamageEvent(int type) { events.push_back(type); }
};

class ZombieAnimatorTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs before each test, so the type is added only if the registry doesn't hold it
        // yet. The method is registered by name because the strike events are expected to arrive
        // through that name.
        if (!engine::TypeRegistry::Get().Of<ZombieProbe>())
            engine::TypeBuilder<ZombieProbe>(engine::TypeRegistry::Get().Add<ZombieProbe>("ZombieAnimatorTestProbe"))
                .Method("PlaySoundOrDamageEvent", &ZombieProbe::PlaySoundOrDamageEvent);
        engine::GameObject* zombie = Spawn("Zombie");
        probe = zombie->AddComponent<ZombieProbe>();
        animator = zombie->AddComponent<engine::Animator>();
        animator->controller = engine::Assets::Load<engine::AnimatorController>("Animation/Zombie/Zombie");
        ASSERT_TRUE(animator->controller && animator->controller->valid());
    }
    // Asks which state the base layer is in now. This also works for states that are not relayed,
    // such as the sleeping poses.
    bool In(const std::string& state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    // Runs until the relay reports `name`, at most `seconds`.
    bool Until(const std::string& name, double seconds) {
        // Remembering the count makes the wait ignore earlier entries. In the strike loop
        // "AttackIdle" comes up each round, and without this the second round would succeed at
        // once on the first round's entry.
        const size_t before = probe->entered.size();
        return RunUntil([&] {
            return std::find(probe->entered.begin() + static_cast<long>(before), probe->entered.end(), name) !=
                   probe->entered.end();
        }, static_cast<int>(seconds * 60), name);
    }
    // Brings the animator from its start to "Stand" by the route a sleeper takes: into a pose,
    // then out through "Sleep". Tests of gaits, strikes and reactions need this as their starting
    // point.
    void Awake() {
        animator->SetInteger("IdleState", 1);
        animator->SetBool("Idle", true);
        // These frames let the pose be entered before the wake-up values replace the ones that
        // select it.
        Step(3);
        animator->SetInteger("IdleState", 3);
        animator->SetBool("Idle", false);
        ASSERT_TRUE(Until("Sleep", 1));
        ASSERT_TRUE(RunUntil([&] { return In("Stand"); }, 300, "Stand"));
    }

    ZombieProbe* probe = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(ZombieAnimatorTest, ASleeperKeepsItsPoseUntilWokenThenStandsUpThroughSleep) {
    // Until "Idle" is set, the controller waits in "Start" and chooses no pose.
    Step(3);
    EXPECT_TRUE(In("Start"));
    animator->SetInteger("IdleState", 1);
    animator->SetBool("Idle", true);
    Step(3);
    EXPECT_TRUE(In("SleepFront"));
    StepSeconds(5);
    EXPECT_TRUE(In("SleepFront")) << "a pose is kept";
    // Neither "Start" nor the pose is relayed, so the behaviour hears nothing while the zombie
    // sleeps.
    EXPECT_TRUE(probe->entered.empty());
    // Waking takes two changes, a new "IdleState" and a false "Idle". They are made one at a time
    // to show that the first alone does nothing.
    animator->SetInteger("IdleState", 3);
    Step(3);
    EXPECT_TRUE(In("SleepFront")) << "\"Idle\" must go false as well";
    animator->SetBool("Idle", false);
    ASSERT_TRUE(Until("Sleep", 1));
    ASSERT_TRUE(RunUntil([&] { return In("Stand"); }, 300, "Stand"));
}

TEST_F(ZombieAnimatorTest, GaitsFollowTheBoolsAndTheWalkCarriesTheZombieAtWalkingSpeed) {
    Awake();
    struct Gait { const char* flag; const char* state; };
    // Each flag is raised and dropped alone, so each gait is entered from "Stand" and has to
    // return there within three frames before the next one is tried.
    for (const Gait& g : {Gait{"Walking", "Walk"}, Gait{"Running", "Run"}, Gait{"Patrol", "Patrol"}, Gait{"Idle", "Idle"}}) {
        animator->SetBool(g.flag, true);
        Step(3);
        EXPECT_TRUE(In(g.state)) << g.flag;
        animator->SetBool(g.flag, false);
        Step(3);
        EXPECT_TRUE(In("Stand")) << g.flag;
    }
    const auto& layer = animator->controller->layers.front();
    const auto& walk = layer.states[static_cast<size_t>(animator->controller->FindState(0, "Walk"))];
    ASSERT_TRUE(walk.clip);
    EXPECT_NEAR(walk.clip->rootVelocity.z, 0.4f, 0.05f) << "the behaviour's walking speed";
    // No sideways or vertical root motion: the walk carries the zombie straight ahead, so it
    // neither drifts nor climbs.
    EXPECT_NEAR(std::hypot(walk.clip->rootVelocity.x, walk.clip->rootVelocity.y), 0.0f, 1e-6f);
}

TEST_F(ZombieAnimatorTest, EveryStrikeLandsOnceAtImpactAndReturnsThroughAttackIdleAsAFlinchDoes) {
    Awake();
    // Running stays set throughout, so "Run" is the state each strike leaves from and comes back
    // to.
    animator->SetBool("Running", true);
    Step(2);
    for (int strike = 0; strike < 5; ++strike) {
        SCOPED_TRACE(strike);
        // Cleared for each strike, so the comparison with a single 0 means exactly one event in
        // this strike, fired before "AttackIdle" was reported.
        probe->events.clear();
        // The number is set before the trigger, so the transition already sees which strike to
        // play: 3 leads to "Attack3".
        animator->SetInteger("AttackState", strike);
        animator->SetTrigger("Attack");
        Step(2);
        EXPECT_TRUE(In("Attack" + std::to_string(strike)));
        ASSERT_TRUE(Until("AttackIdle", 3));
        EXPECT_EQ(probe->events, std::vector<int>{0});
        // The next trigger waits until running has resumed, so it can't land while the last strike
        // is still blending out.
        ASSERT_TRUE(RunUntil([&] { return In("Run"); }, 60, "back to running"));
    }
    // A flinch in the middle of a strike still re-arms the next one.
    probe->events.clear();
    animator->SetInteger("AttackState", 3);
    animator->SetTrigger("Attack");
    Step(2);
    // Two frames into the strike is before its impact, so the flinch takes over and the event list
    // stays empty. "AttackIdle" is still relayed, as after a finished strike.
    animator->SetTrigger("Hit");
    Step(2);
    EXPECT_TRUE(In("Hit"));
    ASSERT_TRUE(Until("AttackIdle", 2));
    EXPECT_EQ(probe->events, std::vector<int>{}) << "cut short before its impact";
}

// One row of the reaction table: the trigger to fire, the angle to set beforehand, the state name
// the relay should report, and the turn speed of the clip that should be playing.
struct Reaction {
    const char* name;
    const char* trigger;
    float turnAngle;
    const char* relayed;
    float turnSpeed;  // the turn clip's root turn, degrees per second
};

// GoogleTest finds this overload by argument type and prints the row's name in failures; without
// it the struct would appear as raw bytes.
void PrintTo(const Reaction& c, std::ostream* os) { *os << c.name; }

// Inherits the animator set-up, so each row starts with a newly spawned zombie.
class ZombieReactionTest : public ZombieAnimatorTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(ZombieReactionTest, ATriggerLeadsToItsRelayedStateAndBackToItsFeet) {
    const Reaction& c = GetParam();
    Awake();
    // The angle goes in before the trigger because it decides which turn is taken: 70 should give
    // the clip turning at 90, 170 the one at 180, and negative angles the mirrored clips.
    animator->SetFloat("TurnAngle", c.turnAngle);
    animator->SetTrigger(c.trigger);
    ASSERT_TRUE(Until(c.relayed, 0.2));
    const auto& layer = animator->controller->layers.front();
    // All four turns are relayed as "Turn", so the relayed name can't tell them apart. The current
    // state is looked up in the controller instead, and its clip's turn speed shows which one was
    // chosen.
    const engine::AnimatorStateInfo now = animator->GetCurrentAnimatorStateInfo(0);
    const int index = animator->controller->FindState(0, now.name);
    ASSERT_GE(index, 0);
    const auto& played = layer.states[static_cast<size_t>(index)];
    ASSERT_TRUE(played.clip);
    EXPECT_FLOAT_EQ(played.clip->rootTurnSpeed, c.turnSpeed);
    ASSERT_TRUE(RunUntil([&] { return In("Stand"); }, 600, "Stand"));
}

// The last argument makes each row's name the suffix of its test, so names have to be unique and
// free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Triggers, ZombieReactionTest,
    ::testing::Values(Reaction{"Agonize", "Agonize", 0, "Agony", 0}, Reaction{"Eat", "Eat", 0, "Eat", 0},
                      Reaction{"TurnRight", "Turn", 70, "Turn", 90}, Reaction{"TurnLeft", "Turn", -60, "Turn", -90},
                      Reaction{"TurnAround", "Turn", 170, "Turn", 180}, Reaction{"TurnAroundLeft", "Turn", -150, "Turn", -180}),
    [](const ::testing::TestParamInfo<Reaction>& info) { return std::string(info.param.name); });

TEST_F(ZombieAnimatorTest, AScreamIsRelayedWhenTheZombieIsAboutToChase) {
    Awake();
    animator->SetBool("Scream", true);
    ASSERT_TRUE(Until("Scream", 0.2));
    // The flag is dropped before the wait for "Run", so the animator doesn't go back into the
    // scream once it has ended.
    animator->SetBool("Scream", false);
    animator->SetBool("Running", true);
    EXPECT_TRUE(In("Scream")) << "the scream plays out though the flag has dropped";
    ASSERT_TRUE(RunUntil([&] { return In("Run"); }, 600, "Run"));
}

// The bundled scenes' zombies, their groups and food spots, and the mesh settings they walk on.
class ZombieScenesTest : public testhost::EngineTest {
protected:
    // The scene list has to be in place before a scene can be loaded by name. Two frames then run
    // before the log is read, so reading errors reported in them are caught too.
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow(scene));
        Step(2);
        EXPECT_EQ(DataErrors(logs), std::vector<std::string>{}) << logs.Dump();
    }
    // Null stands for both a missing object and an object without the behaviour, so callers assert
    // on the result once.
    ZombieBehaviourAI* Zombie(const std::string& name) {
        engine::GameObject* o = engine::Runtime::Get().Find(name);
        return o ? o->GetComponent<ZombieBehaviourAI>() : nullptr;
    }
    // Follows the order of the group's children, which the tests compare index by index. It
    // dereferences the zombie's group, so callers first assert that this is valid.
    static std::vector<engine::Vector3> Points(const ZombieBehaviourAI& z) {
        std::vector<engine::Vector3> out;
        const engine::GameObject& group = z.waypoints->gameObject();
        for (int i = 0; i < group.childCount(); ++i) {
            const engine::GameObject* child = group.GetChild(i);
            EXPECT_TRUE(child->GetComponent<Vorlun::Systems::Waypoint>()) << child->name();
            out.push_back(child->transform().position());
        }
        return out;
    }
    // Loose items are bodies that have started to settle; the rest stand still.
    static void ExpectAt(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    // Checks the settings twice: as raw JSON, where an extra or missing key also fails, and as
    // NavMesh reads them, which shows that each key reaches its field.
    static void ExpectNavigation(const engine::Scene& scene) {
        const nlohmann::json nav = nlohmann::json::parse(scene.settings.navigation, nullptr, false);
        ASSERT_TRUE(nav.is_object()) << scene.name();
        // The ignored layers are 4 + 512 + 2048 = 2564, that is bits 2, 9 and 11. The walkable
        // value 1 is bit 0 alone.
        const nlohmann::json expected = {{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentClimb", 0.3}, {"agentSlope", 45},
                                         {"walkableLayers", 1}, {"ignoreLayers", 2564}};
        EXPECT_EQ(nav, expected) << scene.name();
        const engine::NavMeshBuildSettings s = engine::NavMesh::ReadSettings(scene.settings.navigation, scene.name());
        EXPECT_FLOAT_EQ(s.agentRadius, 0.4f);
        EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
        EXPECT_FLOAT_EQ(s.agentClimb, 0.3f);
        EXPECT_FLOAT_EQ(s.agentSlope, 45);
        EXPECT_EQ(s.walkableLayers, 1u);
        // The living capsules stand on Ignore Raycast: baked in, they would cut their zombies off the mesh.
        EXPECT_EQ(s.ignoreLayers, Bit(2) | Bit(PlayerLayer) | Bit(NpcLayer));
    }
};

TEST_F(ZombieScenesTest, TheYardZombieSleepsStandingByItsPatrolAndFood) {
    Load("StreetScene");
    ZombieBehaviourAI* z = Zombie("Zombie1");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->ZombieId, 1);
    EXPECT_EQ(z->sleepBehaviour, ZombieBehaviourAI::StartingSleep::Idle);
    EXPECT_EQ(z->zombieBehaviour, ZombieBehaviourAI::GeneralBehaviour::W2WPatrol);
    ExpectAt(z->transform().position(), {13, 0, -15});
    ASSERT_TRUE(z->waypoints.IsValid());
    EXPECT_EQ(z->waypoints->gameObject().name(), "YardPatrol");
    const std::vector<engine::Vector3> points = Points(*z);
    ASSERT_EQ(points.size(), 3u);
    ExpectAt(points[0], {14, 0, -8});
    ExpectAt(points[1], {19, 0, -15});
    ExpectAt(points[2], {14, 0, -22});
    // Exactly one food spot is expected in the whole scene, so index 0 is the yard's.
    const auto food = engine::Runtime::Get().FindObjectsOfType<Vorlun::Systems::HungerPoint>();
    ASSERT_EQ(food.size(), 1u);
    ExpectAt(food[0]->transform().position(), {20, 0, -7});
    ExpectNavigation(*engine::Runtime::Get().activeScene());
}

TEST_F(ZombieScenesTest, TheArchiveHoldsItsZombieItsPatrolAndTheRevolverWithItsBullets) {
    Load("OfficeScene");
    ZombieBehaviourAI* z = Zombie("Zombie3");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->ZombieId, 3);
    EXPECT_EQ(z->sleepBehaviour, ZombieBehaviourAI::StartingSleep::StandUpFront);
    EXPECT_EQ(z->zombieBehaviour, ZombieBehaviourAI::GeneralBehaviour::Waypoint2Waypoint);
    ExpectAt(z->transform().position(), {-13, 0, 22});
    ASSERT_TRUE(z->waypoints.IsValid());
    const std::vector<engine::Vector3> points = Points(*z);
    ASSERT_EQ(points.size(), 2u);
    ExpectAt(points[0], {-13, 0, 16});
    ExpectAt(points[1], {-8, 0, 22});

    using Vorlun::Systems::InteractiveItem;
    engine::GameObject* revolver = engine::Runtime::Get().Find("ArchiveRevolver");
    engine::GameObject* bullets = engine::Runtime::Get().Find("ArchiveBullets");
    ASSERT_TRUE(revolver && bullets);
    auto* gun = revolver->GetComponent<InteractiveItem>();
    auto* pack = bullets->GetComponent<InteractiveItem>();
    ASSERT_TRUE(gun && pack);
    EXPECT_EQ(gun->inventoryID, 0);
    EXPECT_TRUE(gun->autoSwitch) << "taken, it is drawn";
    EXPECT_EQ(pack->inventoryID, 1);
    // The run test further down relies on this amount when it looks for "Revolver Bullets 6" in
    // the printed inventory.
    EXPECT_EQ(pack->itemAmount, 6);
    ExpectAt(revolver->transform().position(), {-7, 1, 23}, 0.05f);
    ExpectAt(bullets->transform().position(), {-8, 1, 23}, 0.05f);
    ExpectNavigation(*engine::Runtime::Get().activeScene());
}

TEST_F(ZombieScenesTest, TheWrecksScenesWalkOnTheSameMeshSettings) {
    for (const char* scene : {"ShipScene", "ShipStartScene"}) {
        // Both scenes go through the same checks, so the trace is what tells which one failed.
        SCOPED_TRACE(scene);
        Load(scene);
        ExpectNavigation(*engine::Runtime::Get().activeScene());
    }
}

// The zombies run's first seconds, before any zombie acts: the player set down in the archive takes
// the bullets and the revolver it names.
TEST_F(ZombieScenesTest, TheZombiesRunTakesTheArchivesBulletsAndRevolver) {
    // Receives what the run prints. It is attached to each check below, so a failure shows how far
    // the run got.
    std::string printed;
    ASSERT_EQ(apptest::RunWith(tempRoot / "run",
                               {"--scene", "OfficeScene", "--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Zombies.json",
                                "--seconds", "4.5"},
                               &printed),
              0)
        << printed;
    // This text matches as soon as the bullets are taken. The next one needs the revolver listed
    // after them, so the two checks together cover both pickups.
    EXPECT_NE(printed.find("hud: Inventory: Painkillers, Revolver Bullets 6"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Revolver Bullets 6, Revolver"), std::string::npos) << printed;
    EXPECT_TRUE(logs.Errors().empty()) << "every step finds what it names\n" << logs.Dump();
}

}  // namespace
