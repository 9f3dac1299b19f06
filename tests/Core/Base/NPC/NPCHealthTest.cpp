/*
 * Runs a creature's health through real engine frames and checks its start, hits, death, and the
 * removal of its corpse. A test builds the creature through the fixture's `Build`, which applies
 * its tuning before the health starts and then steps one frame. Damage is then sent to a bone as a
 * message, so it travels through that bone's body part to the health on the root. Results are read
 * from the health's fields, the reaction counters on the brain and the listener, the recorded
 * audio calls and the captured log. The parameterised suites derive from the same fixture, and the
 * corpse suites add a save handler to see how death and saved records affect each other.
 */
#include "tests/Core/Base/NPC/NPCHealthFixture.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/NPC/NPCBodyPart.h"
#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Color.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace npctest;
using Vorlun::Systems::NPCBodyPart;
using Vorlun::Systems::NPCHealth;
using Vorlun::Systems::SaveableDataPair;
using Vorlun::Systems::SaveGameHandler;
using RemoveType = NPCHealth::CorpseRemoveType;

// Each trigger of an objective with no objective manager in the scene logs this once.
constexpr const char* ObjectiveTriggered = "The singleton reference to a ObjectiveManager does not found!";
// Looked for only to show that it is absent, so it has to stay in step with the handler's wording
// for that check to mean anything.
constexpr const char* SaveRefused = "The save was not made";

// The state a creature saves, as its behaviour would.
class CreatureState : public engine::Component, public Vorlun::Systems::ISaveable {
public:
    // The nested braces build a JSON object with the one key "dead", not an array, because the
    // inner list is a string followed by a value.
    std::optional<nlohmann::ordered_json> OnSave() override { return nlohmann::ordered_json{{"dead", true}}; }
    void OnLoad(const nlohmann::ordered_json&) override {}
};

class NPCHealthTest : public testhost::EngineTest {
protected:
    // The scene has to exist before `Floor`, which creates its object in the active scene and
    // bakes the navigation mesh from it.
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallPhysics();
        NewScene();
        Floor();
    }

    // Builds the creature, tunes it and runs its start.
    void Build(const std::function<void(Creature&)>& tune = {}) {
        // The tuning runs inside `BuildCreature`, before the first frame, so the health's start
        // sees the tuned values. Clearing the audio calls afterwards lets `HitSounds` count from
        // zero.
        c = BuildCreature({0, 0, 0}, tune);
        Step();
        engine::AudioSystem::ClearCalls();
    }

    // Sends the message to the bone instead of calling the health, so the body part's forwarding
    // is tested too. The body parts are made at start, so `Build` must come first.
    static void Hit(engine::GameObject* bone, int amount) { bone->SendMessage("ApplyDamage", amount); }
    static int HitSounds() { return static_cast<int>(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size()); }

    // Off means kinematic, without gravity and with trigger colliders; on reverses all three. The
    // check for an empty list keeps the loop from passing without having looked at a bone.
    void ExpectRagdoll(bool on) const {
        ASSERT_FALSE(c.health->bodyParts.empty());
        for (const NPCHealth::BodyPart& part : c.health->bodyParts) {
            const engine::Rigidbody* rb = part.rigidbody.Get();
            const engine::Collider* collider = part.collider.Get();
            ASSERT_TRUE(rb && collider);
            const std::string bone = rb->gameObject().name();
            EXPECT_EQ(rb->isKinematic, !on) << bone;
            EXPECT_EQ(rb->useGravity, on) << bone;
            EXPECT_EQ(collider->isTrigger, !on) << bone;
        }
    }

    Creature c;
};

// ---- Start

TEST_F(NPCHealthTest, StartMakesEveryBoneBelowTheHipsABodyPartAndKeepsTheRagdollOff) {
    Build();
    const NPCHealth& h = *c.health;
    std::vector<std::string> bones;
    for (const NPCHealth::BodyPart& part : h.bodyParts) {
        const engine::Rigidbody* rb = part.rigidbody.Get();
        ASSERT_TRUE(rb);
        bones.push_back(rb->gameObject().name());
        EXPECT_EQ(part.collider.Get(), rb->gameObject().GetComponent<engine::Collider>()) << bones.back();
        ASSERT_TRUE(part.bodyPart.Get());
        EXPECT_EQ(&part.bodyPart->gameObject(), &rb->gameObject()) << bones.back();
        EXPECT_EQ(part.bodyPart->health.Get(), &h) << bones.back();
        EXPECT_EQ(rb->gameObject().tag(), "Flesh") << bones.back();
    }
    // Parents come before their children and siblings keep their order, so Hips, Spine, Head, Arm
    // is a depth-first walk. Later tests rely on index 0 being the hips.
    EXPECT_EQ(bones, (std::vector<std::string>{"Hips", "Spine", "Head", "Arm"})) << "the inactive arm counts";
    EXPECT_EQ(c.root->tag(), "Untagged") << "the living capsule is no body part";
    ExpectRagdoll(false);

    // The reactions are listed in the order in which the components were added to the root: the
    // brain first, then the listener.
    ASSERT_EQ(h.hitReactions.size(), 2u);
    EXPECT_EQ(h.hitReactions[0], c.brain);
    EXPECT_EQ(h.hitReactions[1], c.listener);

    // After start the renderer holds a material of its own, so the glow has to be read from the
    // renderer and not from `eyeMaterial`.
    std::shared_ptr<engine::Material> own = c.eyes->sharedMaterial();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(own->GetColor("_EmissionColor"), engine::Color(1, 1, 1, 1));
    EXPECT_FALSE(c.eyeMaterial->IsKeywordEnabled("_EMISSION")) << "the renderer's own copy glows, not the asset";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Health values set before start, and whether they should be reported as unable to ever bring
// about a death.
struct StartValuesCase {
    const char* name;
    int health;
    int maxHealth;
    bool disableHealth;
    bool logged;
};

class NPCHealthStartValuesTest : public NPCHealthTest, public ::testing::WithParamInterface<StartValuesCase> {};

TEST_P(NPCHealthStartValuesTest, HealthThatCanNeverKillIsLoggedOnceNamingTheObject) {
    const StartValuesCase& v = GetParam();
    Build([&](Creature& cr) {
        cr.health->Health = v.health;
        cr.health->MaxHealth = v.maxHealth;
        cr.health->disableHealth = v.disableHealth;
    });
    // Three more frames would raise the count above 1 if the message were logged per frame instead
    // of once at start.
    Step(3);
    EXPECT_EQ(logs.Count("\"Zombie\" starts with Health"), v.logged ? 1 : 0) << logs.Dump();
    ExpectRagdoll(false);
}

// Zero, negative health and a zero maximum are each reported. The last case has both values at 0
// but stays silent, since disabled health makes them irrelevant.
INSTANTIATE_TEST_SUITE_P(Values, NPCHealthStartValuesTest,
                         ::testing::Values(StartValuesCase{"both above 0", 100, 100, false, false},
                                           StartValuesCase{"no health", 0, 100, false, true},
                                           StartValuesCase{"negative health", -5, 100, false, true},
                                           StartValuesCase{"no maximum", 100, 0, false, true},
                                           StartValuesCase{"health disabled", 0, 0, true, false}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Hits

struct HeadshotCase {
    const char* name;
    bool allowHeadshot;
    bool headAssigned;
    const char* struck;
    // Health lost to a hit of 7: the head damage of 100 when the hit counts as a headshot,
    // otherwise the 7 itself.
    int loss;
};

class NPCHealthHeadshotTest : public NPCHealthTest, public ::testing::WithParamInterface<HeadshotCase> {};

TEST_P(NPCHealthHeadshotTest, AHeadHitDealsTheHeadDamageInPlaceOfTheWeapons) {
    const HeadshotCase& v = GetParam();
    Build([&](Creature& cr) {
        // A pool of 500 survives the largest loss, so no death mixes into the result: 500 - 100 =
        // 400 for a headshot, 500 - 7 = 493 otherwise.
        cr.health->Health = cr.health->MaxHealth = 500;
        cr.health->allowHeadshot = v.allowHeadshot;
        cr.health->headshotDamage = 100;
        // With no head collider assigned, nothing marks the head bone as the head, so a hit there
        // costs the ordinary 7.
        if (!v.headAssigned) cr.health->head = nullptr;
    });
    Hit(std::string(v.struck) == "Head" ? c.headBone : c.spine, 7);
    EXPECT_EQ(c.health->Health, 500 - v.loss);
    EXPECT_EQ(c.brain->hits, 1);
    EXPECT_EQ(HitSounds(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hits, NPCHealthHeadshotTest,
                         ::testing::Values(HeadshotCase{"head with headshots on", true, true, "Head", 100},
                                           HeadshotCase{"spine with headshots on", true, true, "Spine", 7},
                                           HeadshotCase{"head with headshots off", false, true, "Head", 7},
                                           HeadshotCase{"head without a head collider", true, false, "Head", 7}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(NPCHealthTest, AKillingHitFarBelowZeroRunsDeathOnceAndTurnsTheRagdollOn) {
    Build([](Creature& cr) {
        cr.health->Health = 10;
        // With no objective manager in the scene, each firing leaves one log line, which is how
        // the test counts how often death triggered the objective.
        cr.root->AddComponent<Vorlun::Systems::TriggerObjective>();
    });
    Hit(c.spine, 100);
    EXPECT_EQ(c.health->Health, -90) << "left below 0 until the next frame";
    EXPECT_TRUE(c.health->isDead);
    EXPECT_EQ(c.brain->deaths, 1);
    EXPECT_FALSE(c.capsule->enabled());
    ExpectRagdoll(true);
    EXPECT_EQ(c.eyes->sharedMaterial()->GetColor("_EmissionColor"), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(logs.Count(ObjectiveTriggered), 1);
    const auto sounds = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    ASSERT_EQ(sounds.size(), 1u) << "the killing hit sounds too";
    EXPECT_EQ(sounds[0].clip, "ZombieHit");
    EXPECT_FLOAT_EQ(sounds[0].volume, 1);
    EXPECT_EQ(sounds[0].position, c.root->transform().position());

    // Both calls come after death: the hit still reaches the brain, making 2 hits, but neither
    // call may run death or the objective again.
    Hit(c.headBone, 5);
    c.health->EnableRagdoll(true);
    EXPECT_EQ(c.brain->deaths, 1);
    EXPECT_EQ(c.brain->hits, 2);
    EXPECT_EQ(logs.Count(ObjectiveTriggered), 1) << "a second switch-on fires no objective";
    // The clamp belongs to the frame update, so -90 becomes 0 here and not during the hit.
    Step();
    EXPECT_EQ(c.health->Health, 0);
}

TEST_F(NPCHealthTest, AHitOnADeadCreatureCallsEveryReactionAndChangesNothingElse) {
    Build([](Creature& cr) { cr.health->Health = 10; });
    Hit(c.spine, 10);  // exactly 0 is a killing hit
    ASSERT_EQ(c.brain->deaths, 1);
    Step();
    // Drops the killing hit's own sound, so that the count of 0 below speaks for the hit on the
    // corpse alone.
    engine::AudioSystem::ClearCalls();

    Hit(c.headBone, 40);
    EXPECT_EQ(c.brain->hits, 2);
    EXPECT_EQ(c.listener->hits, 2);
    EXPECT_EQ(c.brain->deaths, 1);
    EXPECT_EQ(c.health->Health, 0);
    EXPECT_EQ(HitSounds(), 0);
    EXPECT_FALSE(c.health->bodyParts[0].bodyPart->IsAlive());
}

TEST_F(NPCHealthTest, AReactionDestroyedInPlayIsNoLongerCalled) {
    Build();
    engine::Destroy(c.listener);
    // The destroyed listener is gone once a frame has passed; the hit after it must skip the stale
    // entry and still reach the brain.
    Step();
    Hit(c.spine, 5);
    EXPECT_EQ(c.brain->hits, 1);
    EXPECT_EQ(c.health->Health, 95);
}

TEST_F(NPCHealthTest, WithHealthDisabledHitsOnlyReactAndHealthIsNeverClamped) {
    Build([](Creature& cr) {
        cr.health->disableHealth = true;
        // 150 lies above the maximum of 100, so a clamp would show as 100 after a frame, and the
        // hit of 30 would show as 120.
        cr.health->Health = 150;
    });
    Hit(c.spine, 30);
    EXPECT_EQ(c.brain->hits, 1);
    EXPECT_EQ(c.listener->hits, 1);
    EXPECT_EQ(c.health->Health, 150);
    EXPECT_EQ(HitSounds(), 0);
    Step(3);
    EXPECT_EQ(c.health->Health, 150);
    EXPECT_EQ(c.brain->deaths, 0);
    ExpectRagdoll(false);
}

TEST_F(NPCHealthTest, HealthOutsideZeroToMaximumIsClampedOnTheNextFrame) {
    Build();
    c.health->Health = 160;  // a creature that ate
    // Writing the field has no immediate effect on its range: 160 stays until the next frame
    // brings it to 100, just as -20 later becomes 0.
    EXPECT_EQ(c.health->Health, 160);
    Step();
    EXPECT_EQ(c.health->Health, 100);
    c.health->Health = -20;
    Step();
    EXPECT_EQ(c.health->Health, 0);
}

TEST_F(NPCHealthTest, TheRagdollFallsToTheFloorOnlyOnceDead) {
    Build([](Creature& cr) { cr.health->Health = 10; });
    // Half a second of free fall would drop the hips by more than a metre, so holding y = 1 this
    // closely shows that gravity is not acting on them.
    StepSeconds(0.5);
    EXPECT_NEAR(c.hips->transform().position().y, 1.0f, 1e-4f) << "alive, the bones follow the animation";
    Hit(c.spine, 10);
    StepSeconds(2);
    // The hips start at 1.0 and the spine at 1.4, so below 0.7 both have clearly fallen. The boxes
    // are 0.3 wide, so one lying flat has its centre near 0.15, above the lower bound of 0.1.
    for (engine::GameObject* bone : {c.hips, c.spine}) {
        const float y = bone->transform().position().y;
        EXPECT_LT(y, 0.7f) << bone->name() << " fell";
        EXPECT_GT(y, 0.1f) << bone->name() << " rests on the floor";
    }
}

// ---- Corpse

struct CorpseCase {
    const char* name;
    RemoveType type;
    // Checked straight after the killing hit, before a frame has run, so the records must go at
    // death and not when the corpse does.
    bool recordsDroppedAtDeath;
    bool activeAfter;
    bool destroyedAfter;
};

class NPCHealthCorpseTest : public NPCHealthTest, public ::testing::WithParamInterface<CorpseCase> {};

TEST_P(NPCHealthCorpseTest, TheCorpseIsRemovedCorpseTimeAfterDeath) {
    const CorpseCase& v = GetParam();
    auto* saves = Spawn("SaveGame")->AddComponent<SaveGameHandler>();
    Build([&](Creature& cr) {
        cr.health->Health = 10;
        cr.health->corpseRemoveType = v.type;
        cr.health->corpseTime = 2;
    });
    auto* state = c.root->AddComponent<CreatureState>();
    // Registers the creature as a runtime object with one saved component, the kind of record that
    // a destroyed creature must not leave behind.
    saves->runtimeSaveables.emplace_back(
        "guid-zombie", c.root,
        std::vector<SaveableDataPair>{{SaveableDataPair::DataBlockType::ISaveable, "CreatureState_1", state, {}}});
    // A `Ref` can still be asked whether the object exists after it is destroyed; the raw `c.root`
    // cannot.
    const engine::Ref<engine::GameObject> zombie(c.root);

    Hit(c.spine, 50);
    EXPECT_EQ(saves->runtimeSaveables.empty(), v.recordsDroppedAtDeath);
    StepSeconds(1.8);
    ASSERT_TRUE(zombie.IsValid());
    EXPECT_TRUE(zombie->activeSelf()) << "the ragdoll stays until corpseTime has passed";
    // The two waits add up to 2.2 seconds against a `corpseTime` of 2, leaving 0.2 on either side
    // of the moment of removal.
    StepSeconds(0.4);
    EXPECT_EQ(!zombie.IsValid(), v.destroyedAfter);
    if (zombie.IsValid()) {
        EXPECT_EQ(zombie->activeSelf(), v.activeAfter);
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Destroying alone drops the records at death. A disabled corpse still exists, so its record
// stays.
INSTANTIATE_TEST_SUITE_P(Kinds, NPCHealthCorpseTest,
                         ::testing::Values(CorpseCase{"none", RemoveType::None, false, true, false},
                                           CorpseCase{"disable", RemoveType::Disable, false, false, false},
                                           CorpseCase{"destroy", RemoveType::Destroy, true, false, true}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// A block of the scene's fixed save list on the creature, on the root or on a bone.
class NPCHealthFixedSaveTest : public NPCHealthTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NPCHealthFixedSaveTest, ACreatureOnTheScenesSaveListIsDeactivatedNotDestroyedSoLaterSavesStillWork) {
    auto* saves = Spawn("SaveGame")->AddComponent<SaveGameHandler>();
    Build([](Creature& cr) {
        cr.health->Health = 10;
        cr.health->corpseRemoveType = RemoveType::Destroy;
        cr.health->corpseTime = 1;
    });
    // The bone case puts the saved component two levels below the root, so looking at the root's
    // own components would not be enough to find it.
    engine::GameObject* holder = std::string(GetParam()) == "root" ? c.root : c.spine;
    auto* state = holder->AddComponent<CreatureState>();
    saves->constantSaveables.emplace_back(SaveableDataPair::DataBlockType::ISaveable, "CreatureState_7", state,
                                          std::vector<std::string>{});
    const engine::Ref<engine::GameObject> zombie(c.root);

    Hit(c.spine, 50);
    StepSeconds(1.5);
    ASSERT_TRUE(zombie.IsValid());
    EXPECT_FALSE(zombie->activeSelf());
    // The fixed list still refers to the component, so the creature must outlive its corpse time
    // for the entry to remain valid.
    EXPECT_TRUE(saves->constantSaveables[0].Instance.IsValid());
    EXPECT_EQ(logs.Count("its corpse is deactivated instead of destroyed"), 1) << logs.Dump();

    // Saving after the corpse time has passed goes through the list that still names this
    // creature, which is what a destroyed object would have upset.
    saves->SaveSerializedData(true);
    EXPECT_FALSE(logs.Contains(SaveRefused)) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Holders, NPCHealthFixedSaveTest, ::testing::Values("root", "bone"),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param); });

}  // namespace
