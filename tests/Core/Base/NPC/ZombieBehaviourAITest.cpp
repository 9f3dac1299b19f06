/*
 * Checks a zombie's start-up, waking, timers, sounds, reactions, animator states, death and
 * registered names by stepping a small scene and reading back what changed. A test hands
 * MakeZombie a setup function, steps once to run the start-up code, and often runs 1.1 seconds so
 * that the delayed LateStart is over too. It then sets fields, calls a reaction or forces an
 * animator state, and compares the zombie's fields with the recorded animator writes and played
 * sounds. Fields that start-up or LateStart would overwrite have to be set after those steps.
 * Parameterised suites hold the cases on both sides of a limit.
 */
#include "tests/Core/Base/NPC/ZombieBehaviourFixture.h"

#include "Core/Base/NPC/HungerPoint.h"

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

#include <cmath>

namespace {

using testzombie::Zombie;
using testzombie::ZombieTest;
using Primary = Zombie::PrimaryBehaviour;
using Secondary = Zombie::SecondaryBehaviour;
using Sleep = Zombie::StartingSleep;

// ---- Start-up

TEST_F(ZombieTest, StartSwitchesTheAgentAndArmsTheFlagsThenLateStartSetsTheSleepingPose) {
    // The three flags go in as false, so finding them true after the first step proves that
    // start-up sets them and does not merely leave a default alone.
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::StandUpFront;
        z.behaviourSettings.enableScream = false;
        z.behaviourSettings.hungerTime = 0;
        z.canAttack = false;
        z.canReact = false;
        z.enableNPCSights = false;
    });
    Step();
    EXPECT_FALSE(agent->updateRotation) << "turned by hand by default";
    EXPECT_FALSE(agent->isStopped);
    EXPECT_TRUE(zombie->canAttack);
    EXPECT_TRUE(zombie->canReact);
    EXPECT_TRUE(zombie->enableNPCSights);
    // Unlike the flags above, this one is not simply armed: with enableScream false in the setup
    // it has to come out false.
    EXPECT_FALSE(zombie->canScream) << "follows enableScream";
    EXPECT_TRUE(zombie->setHungerTime) << "an editor hunger time of 0 asks for the 5 s default";
    EXPECT_FALSE(Wrote("IdleState")) << "the pose is set one second after start";
    // LateStart is due one second after start, and the extra 0.1 keeps the check clear of the
    // frame in which it runs.
    StepSeconds(1.1);
    EXPECT_EQ(Last<int>("IdleState"), static_cast<int>(Sleep::StandUpFront));
    EXPECT_TRUE(Last<bool>("Idle"));
    EXPECT_FALSE(Last<bool>("Patrol"));
    EXPECT_EQ(zombie->primaryBehaviour, Primary::Sleep);
    EXPECT_FALSE(zombie->isNPCAwake);
}

TEST_F(ZombieTest, AnAwakeZombieStartsPatrollingAtLateStart) {
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::None; });
    StepSeconds(1.1);
    EXPECT_FALSE(Last<bool>("Idle"));
    EXPECT_TRUE(Wrote("Patrol"));
    EXPECT_TRUE(zombie->isNPCAwake);
    EXPECT_FALSE(zombie->isIdle);
}

// Needs the real mesh: the placeholder puts every point on it.
TEST_F(ZombieTest, AZombieOffTheMeshSaysSoAtStart) {
    // The second argument is the spawn position. At 500, 500 there is no mesh under the zombie,
    // which is what makes start-up log the message once.
    MakeZombie([](Zombie&) {}, {500, 0, 500});
    Step();
    EXPECT_EQ(logs.Count("Create NavMesh first or move AI to NavMesh!"), 1);
}

// Height and ground position travel in opposite directions: the transform takes its y from the
// agent, while the agent takes its x and z from the transform. Swapping either one would let the
// body float or the agent drift away from it.
TEST_F(ZombieTest, RootMotionMovesTheZombieOnlyWhenAskedAndKeepsTheAgentsHeight) {
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::None; }, {3, 0, 4});
    Step();
    // The agent and the body share x and z from here on, so the height of 0.7 set next is the only
    // difference that OnAnimatorMove can act on.
    agent->Warp({3, 0, 4});
    zombie->transform().SetPosition({3, 0.7f, 4});
    zombie->enableRootPosition = false;
    zombie->enableRootRotation = false;
    zombie->OnAnimatorMove();
    EXPECT_FLOAT_EQ(zombie->transform().position().y, 0.7f) << "root motion off: nothing moves";

    // Only position is switched on, and the rotation flag stays off, so the height correction must
    // not depend on root rotation.
    zombie->enableRootPosition = true;
    zombie->OnAnimatorMove();
    EXPECT_NEAR(zombie->transform().position().y, agent->nextPosition().y, 1e-4f);
    EXPECT_NEAR(agent->nextPosition().x, zombie->transform().position().x, 1e-4f);
    EXPECT_NEAR(agent->nextPosition().z, zombie->transform().position().z, 1e-4f);
}

// ---- Waking by distance

struct WakeCase {
    const char* name;
    float distance;  // behind the zombie, so sight plays no part
    bool enableScream;
    bool wakes;
};

// The wake cases need a zombie that is still asleep, so they count single steps and never reach
// LateStart.
class ZombieWakeTest : public ZombieTest, public ::testing::WithParamInterface<WakeCase> {};

// The player stands straight behind at minus distance on z, so a case of 9.5 puts him at (0, 0,
// -9.5), where only the distance can wake the sleeper.
TEST_P(ZombieWakeTest, ASleeperWakesAtIdleHearRangeByDistanceAlone) {
    const WakeCase& c = GetParam();
    MakeZombie([&](Zombie& z) {
        z.sleepBehaviour = Sleep::StandUpBack;
        z.behaviourSettings.enableScream = c.enableScream;
    });
    // Start-up has to run before the player is moved close. The second step is then the one that
    // decides about waking.
    Step();
    PlacePlayer({0, 0, -c.distance});
    Step();
    if (c.wakes) {
        EXPECT_EQ(zombie->sleepBehaviour, Sleep::None);
        EXPECT_EQ(zombie->primaryBehaviour, Primary::Chase);
        // An IdleState of 3 is what the animator gets when a sleeper leaves its pose. The same
        // value is expected after WakeUp and after a hit.
        EXPECT_EQ(Last<int>("IdleState"), 3);
        EXPECT_FALSE(Last<bool>("Idle"));
        EXPECT_FALSE(zombie->enableNPCSights) << "a woken zombie sees all around";
        // With the scream enabled the woken zombie stays idle for now, and without it the idle
        // flag drops in the same step.
        EXPECT_EQ(zombie->isIdle, c.enableScream);
    } else {
        EXPECT_EQ(zombie->sleepBehaviour, Sleep::StandUpBack);
        EXPECT_EQ(zombie->primaryBehaviour, Primary::Sleep);
        // Sleep itself counts as a pending secondary activity, which keeps the secondary timers
        // from running until the zombie is up.
        EXPECT_TRUE(zombie->secondaryPending);
        EXPECT_FALSE(zombie->isNPCAwake);
    }
}

// The pair 9.5 and 10.2 brackets the hearing range. Waking is tried with and without the scream,
// because the setting may change what follows but not whether the zombie wakes.
INSTANTIATE_TEST_SUITE_P(Distances, ZombieWakeTest,
                         ::testing::Values(WakeCase{"inside_with_scream", 9.5f, true, true},
                                           WakeCase{"inside_without_scream", 9.5f, false, true},
                                           WakeCase{"just_past_the_range", 10.2f, true, false},
                                           WakeCase{"far_away", 30, false, false}),
                         testzombie::CaseNameOf<WakeCase>);

// The idle pose is the exception among the sleeping poses: the zombie counts as awake, yet
// sleepBehaviour keeps its value instead of going to None.
TEST_F(ZombieTest, ASleeperInTheIdlePoseCountsAsAwakeAndIdle) {
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::Idle; });
    Step(2);
    EXPECT_TRUE(zombie->isNPCAwake);
    EXPECT_TRUE(zombie->isIdle);
    EXPECT_EQ(zombie->sleepBehaviour, Sleep::Idle);
}

TEST_F(ZombieTest, WakeUpByEventOnlyLeavesTheSleepingPose) {
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::StandUpBack; });
    Step();
    // WakeUp is reached by its registered name here and by a direct call below, so both the
    // registration and the method are exercised.
    ASSERT_TRUE(engine::TypeRegistry::Get().Call(*zombie, "WakeUp"));
    EXPECT_EQ(zombie->sleepBehaviour, Sleep::None);
    EXPECT_EQ(Last<int>("IdleState"), 3);
    EXPECT_FALSE(Last<bool>("Idle"));
    // Dropping the recorded writes lets the second call be judged alone. Without this the
    // IdleState write from the first call would still be there.
    writes.clear();
    zombie->WakeUp();
    EXPECT_TRUE(writes.empty()) << "an awake zombie ignores it";
}

// ---- Weakness

struct WeakCase {
    const char* name;
    int health;
    bool lowHPIgnorePlayer;
    bool ignores;
};

class ZombieWeakTest : public ZombieTest, public ::testing::WithParamInterface<WeakCase> {};

// The limit belongs to the weak side: 29 and 30 are ignored for weakness, 31 is not. With the
// switch off, even 30 changes nothing.
TEST_P(ZombieWeakTest, IgnoresThePlayerAtOrBelowLowHP) {
    const WeakCase& c = GetParam();
    MakeZombie([&](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.behaviourSettings.lowHPIgnorePlayer = c.lowHPIgnorePlayer;
    });
    Step();
    // Health is lowered between two steps, so the second step has to notice it. The flag is worked
    // out while running and not just once at start.
    health->Health = c.health;
    Step();
    EXPECT_EQ(zombie->ignorePlayer, c.ignores);
}

INSTANTIATE_TEST_SUITE_P(Health, ZombieWeakTest,
                         ::testing::Values(WeakCase{"below", 29, true, true}, WeakCase{"at_lowHP", 30, true, true},
                                           WeakCase{"above", 31, true, false},
                                           WeakCase{"at_lowHP_switch_off", 30, false, false}),
                         testzombie::CaseNameOf<WeakCase>);

// ---- Secondary update

TEST_F(ZombieTest, TimersStandStillWhileASecondaryActivityIsPending) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.behaviourSettings.enableAgony = true;
        z.behaviourSettings.enableHunger = true;
        z.behaviourSettings.hungerTime = 10;
    });
    StepSeconds(1.1);  // past LateStart
    // The timers are put into their counting phase by hand. A false canScream lets screamTime run
    // down, and the two cleared set flags keep new delays from being drawn over the 5 and the 10.
    zombie->canScream = false;
    zombie->screamTime = 5;
    zombie->setAgonyTime = false;
    zombie->agonyTime = 5;
    zombie->setHungerTime = false;
    zombie->behaviourSettings.hungerTime = 10;
    zombie->secondaryPending = true;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(zombie->screamTime, 5);
    EXPECT_FLOAT_EQ(zombie->agonyTime, 5);
    EXPECT_FLOAT_EQ(zombie->behaviourSettings.hungerTime, 10);

    // The same second is run again with only this flag changed, so 5 going to 4 and 10 going to 9
    // can be put down to the flag alone.
    zombie->secondaryPending = false;
    StepSeconds(1);
    EXPECT_NEAR(zombie->screamTime, 4, 0.05f);
    EXPECT_NEAR(zombie->agonyTime, 4, 0.05f);
    EXPECT_NEAR(zombie->behaviourSettings.hungerTime, 9, 0.05f);
}

TEST_F(ZombieTest, AgonyComesWhenItsTimerRunsOutAndTheAgonyStateRunsIt) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.behaviourSettings.enableAgony = true;
        z.npcSounds.AgonizeSound = Clip("agony");
    });
    StepSeconds(1.1);
    // A drawn delay would be of unknown length. Clearing the flag and writing 0.05 makes the agony
    // fall due well inside the 0.2 seconds that follow.
    zombie->setAgonyTime = false;
    zombie->agonyTime = 0.05f;
    // Taken before the agony begins, because its start adds 5 seconds to the hunger timer. The
    // later check compares against this value plus 5.
    const float hunger = zombie->behaviourSettings.hungerTime;
    StepSeconds(0.2);
    ASSERT_TRUE(zombie->secondaryPending);
    // At this point agony is only requested: the animator parameter is set and the agent stopped.
    // The sound and the change of secondaryBehaviour come when the animator enters the state.
    EXPECT_TRUE(Last<bool>("Agonize"));
    EXPECT_TRUE(agent->isStopped);
    EXPECT_NEAR(zombie->behaviourSettings.hungerTime, hunger + 5, 1e-3f) << "hunger waits while in agony";

    // Entering the state by hand replaces the animator's own transition and marks the exact moment
    // from which the three seconds are measured.
    ASSERT_TRUE(animator->ForceState("Agony"));
    const double started = engine::Time::time();
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Agony);
    EXPECT_EQ(Played("agony"), 1);
    EXPECT_TRUE(zombie->setAgonyTime) << "the next delay is drawn later";
    // Checked in the frame it ends: the next secondary update walks on at once.
    RunUntil([&] { return zombie->secondaryBehaviour != Secondary::Agony; }, 60 * 4, "the agony's end");
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Normal);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_FALSE(zombie->secondaryPending);
    EXPECT_NEAR(engine::Time::time() - started, 3, 0.05);
}

// ---- Sounds

TEST_F(ZombieTest, OneLastSoundServesEveryClipArray) {
    MakeZombie([](Zombie& z) {
        z.npcSounds.IdleSounds = {Clip("idle0"), Clip("idle1")};
        z.npcSounds.ReactionSounds = {Clip("react0"), Clip("react1")};
    });
    Step();
    // Sounds played during start-up are dropped, so the counts below belong to the calls made
    // here.
    engine::AudioSystem::ClearCalls();
    // With two clips a fresh index always differs from the last, whichever array it came from.
    zombie->PlaySoundRandom(zombie->npcSounds.IdleSounds, 1);
    // The index may be 0 or 1, so the rest is written relative to it. If it is 0, the next call
    // has to pick index 1 and play react1; if it is 1, it has to play react0.
    const int first = zombie->lastSound;
    zombie->PlaySoundRandom(zombie->npcSounds.ReactionSounds, 0.5f);
    EXPECT_EQ(zombie->lastSound, 1 - first);
    EXPECT_EQ(Played("react" + std::to_string(1 - first)), 1);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    // An empty array has no index to draw, and lastSound must survive it, or the next real sound
    // could repeat the previous one.
    zombie->PlaySoundRandom({}, 1);
    EXPECT_EQ(zombie->lastSound, 1 - first) << "an empty array plays nothing";
}

TEST_F(ZombieTest, AnimationEventsPlayOnlyTheSoundsGivenToThem) {
    MakeZombie([](Zombie& z) {
        z.npcSounds.ScreamSound = Clip("scream");
        z.npcSounds.AgonizeSound = Clip("agony");
        z.npcSounds.EatingSound = Clip("eat");
        // Only scream and eating are handed over to animation events. The agony flag keeps its
        // default, and the zero count below shows that its event stays silent.
        z.eventPlayScreamSound = true;
        z.eventPlayEatSound = true;
    });
    Step();
    // Four events give just two sounds: one is held back by its flag and one number matches none
    // of the three clips. Type 0 is left out because it is the strike.
    for (int type : {1, 2, 3, 7}) animator->FireEvent("PlaySoundOrDamageEvent", type);
    EXPECT_EQ(Played("scream"), 1);
    EXPECT_EQ(Played("agony"), 0) << "the agony sound is the code's here";
    EXPECT_EQ(Played("eat"), 1);
}

// ---- Reactions

TEST_F(ZombieTest, AHitWhileChasingOnlyHurts) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.npcSounds.TakeDamageSound = Clip("hurt");
        z.npcSounds.ReactionSounds = {Clip("react")};
    });
    StepSeconds(1.1);
    // The chase is set by hand, without a player, so the test sees only how the reaction code
    // treats a chasing zombie.
    zombie->primaryBehaviour = Primary::Chase;
    writes.clear();
    // A hit has two halves: the hurt sound with its Hit animation, and the turning towards the
    // source. A chase suppresses the second half only.
    zombie->HitReaction();
    EXPECT_EQ(Played("hurt"), 1);
    EXPECT_TRUE(Last<bool>("Hit"));
    EXPECT_EQ(Played("react"), 0);
    EXPECT_FALSE(zombie->isReaction);
    EXPECT_EQ(zombie->primaryBehaviour, Primary::Chase);
    EXPECT_TRUE(zombie->canReact);
}

TEST_F(ZombieTest, ANoiseWhileChasingIsIgnoredEntirely) {
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::None; });
    StepSeconds(1.1);
    zombie->primaryBehaviour = Primary::Chase;
    writes.clear();
    // The noise is 3 units away, well within hearing, so the chase is the only thing left that can
    // suppress it.
    zombie->SoundReaction({0, 0, 3}, false);
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(zombie->isReaction);
    EXPECT_TRUE(zombie->canReact);
}

TEST_F(ZombieTest, AHitOnASleeperWakesItAndTurnsItTowardsThePlayer) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::StandUpBack;
        z.npcSounds.TakeDamageSound = Clip("hurt");
    });
    StepSeconds(1.1);
    // At 12 units the player is beyond the roughly 10 unit waking range, so the hit has to do the
    // waking. His place on the x axis gives the 90 expected for TurnAngle.
    PlacePlayer({12, 0, 0});  // 90 degrees to the right, out of waking range
    Step();
    writes.clear();
    zombie->HitReaction();
    EXPECT_EQ(zombie->sleepBehaviour, Sleep::None);
    EXPECT_EQ(Last<int>("IdleState"), 3);
    EXPECT_FALSE(Wrote("Hit")) << "not awake yet";
    EXPECT_EQ(Played("hurt"), 1);
    EXPECT_EQ(zombie->primaryBehaviour, Primary::Attracted);
    EXPECT_TRUE(zombie->isReaction);
    EXPECT_TRUE(zombie->secondaryPending);
    // This flag is the lock on further reactions. It closes when the turn begins and is what makes
    // the second noise below leave no Turn write.
    EXPECT_FALSE(zombie->canReact);
    EXPECT_NEAR(Last<float>("TurnAngle"), 90, 1);
    EXPECT_TRUE(Last<bool>("Turn"));
    EXPECT_NEAR(zombie->reactionPosition.x, player->transform().position().x, 1e-4f);

    writes.clear();
    zombie->SoundReaction({0, 0, 3}, false);
    EXPECT_FALSE(Wrote("Turn")) << "a second noise during the turn is ignored";
}

struct NoiseCase {
    const char* name;
    float distance;
    bool reacts;
};

class ZombieNoiseRangeTest : public ZombieTest, public ::testing::WithParamInterface<NoiseCase> {};

// The range counts as inside: 20 still raises a reaction, while 20.5 raises none and leaves
// canReact open.
TEST_P(ZombieNoiseRangeTest, NoisesPastTheSoundRangeAreIgnored) {
    const NoiseCase& c = GetParam();
    bool raised = false;
    MakeZombie([&](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.zombieEvents.OnReactionEvent.AddListener([&] { raised = true; });
    });
    StepSeconds(1.1);
    // The noise is placed from the zombie's current position, not from the origin, because an
    // awake zombie may have moved on patrol during the wait. An offset of 20 therefore stays
    // exactly on the limit.
    zombie->SoundReaction(zombie->transform().position() + engine::Vector3{0, 0, c.distance}, false);
    EXPECT_EQ(zombie->isReaction, c.reacts);
    EXPECT_EQ(raised, c.reacts);
    EXPECT_EQ(zombie->canReact, !c.reacts);
}

INSTANTIATE_TEST_SUITE_P(Distances, ZombieNoiseRangeTest,
                         ::testing::Values(NoiseCase{"near", 5, true}, NoiseCase{"at_the_range", 20, true},
                                           NoiseCase{"past_the_range", 20.5f, false}),
                         testzombie::CaseNameOf<NoiseCase>);

struct TurnCase {
    const char* name;
    float degrees;  // of the noise, from straight ahead, right positive
    bool turns;
};

class ZombieTurnTest : public ZombieTest, public ::testing::WithParamInterface<TurnCase> {};

// The limit applies to the size of the angle on either side: 39 left or right walks at once, 40
// left or right turns first.
TEST_P(ZombieTurnTest, TurnsFirstFromReactionAngleTurnOn) {
    const TurnCase& c = GetParam();
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::None; });
    StepSeconds(1.1);
    writes.clear();
    const float r = c.degrees * 3.14159265f / 180.0f;
    // Sine goes to x and cosine to z because straight ahead is +z and right is +x. A case of 40
    // gives about (6.43, 0, 7.66), and -40 mirrors the x.
    zombie->SoundReaction({10 * std::sin(r), 0, 10 * std::cos(r)}, false);
    if (c.turns) {
        EXPECT_TRUE(Last<bool>("Turn"));
        // The angle is recovered from rounded sines and cosines and may come out slightly off, so
        // the animator is expected to get the whole number, such as 40 or -40.
        EXPECT_FLOAT_EQ(Last<float>("TurnAngle"), std::round(c.degrees));
        EXPECT_FALSE(Last<bool>("Walking"));
        EXPECT_FALSE(zombie->b_Reaction.isRunning) << "the turn state starts the routine";
    } else {
        EXPECT_FALSE(Wrote("Turn"));
        EXPECT_TRUE(zombie->b_Reaction.isRunning) << "the walk starts at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, ZombieTurnTest,
                         ::testing::Values(TurnCase{"ahead", 0, false}, TurnCase{"39_right", 39, false},
                                           TurnCase{"39_left", -39, false}, TurnCase{"40_right", 40, true},
                                           TurnCase{"40_left", -40, true}, TurnCase{"behind", 150, true}),
                         testzombie::CaseNameOf<TurnCase>);

TEST_F(ZombieTest, AReactionWalksToTheNoiseLooksAroundAndEnds) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        // Equal ends take the chance out of the draw, so a pause taken from this range lasts 2
        // seconds.
        z.behaviourSettings.patrolTime = {2, 2};
    });
    StepSeconds(1.1);
    // The noise lies straight ahead, below the turning angle, so the routine starts inside this
    // call without waiting for a Turn state.
    zombie->SoundReaction({0, 0, 3}, false);
    ASSERT_TRUE(zombie->b_Reaction.isRunning);
    // The routine needs a step before its effects show. Only then is the reaction slot taken and
    // canReact open again.
    Step();
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Reaction);
    EXPECT_TRUE(zombie->canReact) << "a new noise may interrupt once it walks";
    EXPECT_TRUE(zombie->rotateTransform);
    RunUntil([&] { return !zombie->b_Reaction.isRunning; }, 60 * 30, "the reaction's end");
    EXPECT_FALSE(zombie->isReaction);
    EXPECT_FALSE(zombie->secondaryPending);
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Normal);
}

// ---- Named states

TEST_F(ZombieTest, AttackIdleAllowsTheNextStrike) {
    MakeZombie();
    Step();
    zombie->canAttack = false;
    ASSERT_TRUE(animator->ForceState("AttackIdle"));
    EXPECT_TRUE(zombie->canAttack);
}

TEST_F(ZombieTest, TheSleepStateStandsTheZombieUpForTheStatesLength) {
    bool raised = false;
    MakeZombie([&](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.behaviourSettings.enableScream = false;
        z.zombieEvents.OnSleepStandupEvent.AddListener([&] { raised = true; });
    });
    StepSeconds(1.1);
    // LateStart has already marked this zombie awake, so the flag is cleared to give the Sleep
    // state something to finish.
    zombie->isNPCAwake = false;
    ASSERT_TRUE(animator->ForceState("Sleep"));
    EXPECT_TRUE(raised);
    EXPECT_TRUE(zombie->secondaryPending);
    EXPECT_FALSE(zombie->canChasePlayer);
    EXPECT_TRUE(Last<bool>("Walking"));
    const double started = engine::Time::time();
    RunUntil([&] { return zombie->isNPCAwake; }, 60 * 3, "the stand-up's end");
    // The wait comes from the length of the state, 2 seconds here. Until it is over the chase
    // stays barred and the secondary slot pending.
    EXPECT_NEAR(engine::Time::time() - started, 2, 0.05);
    EXPECT_TRUE(zombie->canChasePlayer);
    EXPECT_FALSE(zombie->secondaryPending);
}

TEST_F(ZombieTest, TheScreamStateScreamsThenLetsTheChaseBegin) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.npcSounds.ScreamSound = Clip("scream");
    });
    StepSeconds(1.1);
    // These two flags stand in for the request that would normally lead into the Scream state. The
    // routine has to clear both when it ends.
    zombie->screamTriggered = true;
    zombie->secondaryPending = true;
    ASSERT_TRUE(animator->ForceState("Scream"));
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Scream);
    EXPECT_EQ(Played("scream"), 1);
    // Clearing this on entry keeps the scream from repeating at once. While it is false,
    // screamTime counts down.
    EXPECT_FALSE(zombie->canScream);
    EXPECT_TRUE(Last<bool>("Running"));
    const double started = engine::Time::time();
    RunUntil([&] { return !zombie->screamTriggered; }, 60 * 3, "the scream's end");
    EXPECT_NEAR(engine::Time::time() - started, 1.5, 0.05);
    EXPECT_TRUE(zombie->canChasePlayer);
    EXPECT_FALSE(zombie->secondaryPending);
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Normal);
}

TEST_F(ZombieTest, TheTurnStateStartsTheReactionInItsSlot) {
    MakeZombie([](Zombie& z) { z.sleepBehaviour = Sleep::None; });
    StepSeconds(1.1);
    // A noise at -10 on x lies 90 degrees to the left, so the reaction waits for the Turn state
    // and the routine is not running yet.
    zombie->SoundReaction({-10, 0, 0}, false);
    ASSERT_FALSE(zombie->b_Reaction.isRunning);
    ASSERT_TRUE(animator->ForceState("Turn"));
    EXPECT_EQ(zombie->secondaryBehaviour, Secondary::Reaction);
    EXPECT_TRUE(zombie->b_Reaction.isRunning);
    Step();
    EXPECT_TRUE(zombie->enableRootRotation) << "the turn clip turns the zombie";
    EXPECT_FALSE(zombie->canReact);
    StepSeconds(1.6);  // the state's length less one second
    EXPECT_FALSE(zombie->enableRootRotation);
    EXPECT_TRUE(zombie->canReact);
}

TEST_F(ZombieTest, AMealRestoresHealthUnclampedAndFeedsTheZombie) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.behaviourSettings.lowHPIgnorePlayer = true;
    });
    engine::GameObject* spot = Spawn("Food");
    spot->transform().SetPosition({0, 0, 2});
    auto* food = spot->AddComponent<Vorlun::Systems::HungerPoint>();
    // Equal ends fix the new hunger time at 70. The recovery below is at least 25, so 90 becomes
    // 115 or more and passes the check for 110.
    food->hungerPoints = {70, 70};
    food->healthRecover = {25, 26};
    StepSeconds(1.1);
    health->Health = 90;
    // Set to false first, so that finding it true afterwards can only be the work of the meal.
    zombie->canIgnorePlayer = false;
    zombie->closestHungerPoint = food;
    zombie->StartRoutine(zombie->EatOrAgony(0, Secondary::Eating, true));
    Step();  // resumes at once: the zombie stands at the spot
    EXPECT_TRUE(Last<bool>("Eat"));
    EXPECT_FLOAT_EQ(zombie->behaviourSettings.hungerTime, 70);
    EXPECT_GE(health->Health, 110) << "above MaxHealth until the health's own clamp";
    EXPECT_TRUE(zombie->canIgnorePlayer) << "the sum is above lowHP";
}

// ---- Death

TEST_F(ZombieTest, DeathStopsEverythingAndTheReactionsWithIt) {
    MakeZombie([](Zombie& z) {
        z.sleepBehaviour = Sleep::None;
        z.npcSounds.DieSound = Clip("die");
        z.npcSounds.TakeDamageSound = Clip("hurt");
    });
    StepSeconds(1.1);
    // Death needs a running routine to stop, otherwise the comparison of secondaryBehaviour a
    // second later would prove nothing.
    zombie->SoundReaction({0, 0, 3}, false);
    ASSERT_TRUE(zombie->b_Reaction.isRunning);
    ASSERT_TRUE(engine::TypeRegistry::Get().Call(*zombie, "OnDeath"));
    EXPECT_TRUE(zombie->isDead);
    EXPECT_EQ(Played("die"), 1);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(Last<bool>("Walking"));
    const Secondary before = zombie->secondaryBehaviour;
    StepSeconds(1);
    EXPECT_EQ(zombie->secondaryBehaviour, before) << "the reaction routine was stopped";
    // Both reactions are called directly on the dead zombie, and each must return without the hurt
    // sound.
    zombie->HitReaction();
    zombie->SoundReaction({0, 0, 3}, false);
    EXPECT_EQ(Played("hurt"), 0);
}

// ---- Registration

TEST_F(ZombieTest, DataNamesTheSettingsByTheirFieldNames) {
    const auto& registry = engine::TypeRegistry::Get();
    const engine::TypeInfo* type = registry.Of<Zombie>();
    ASSERT_NE(type, nullptr);
    for (const char* field : {"ZombieId", "animator", "sleepBehaviour", "zombieBehaviour", "attackAnimations",
                              "behaviourSettings", "aiSettings", "damageSettings", "sensorSettings", "gizmosSettings",
                              "zombieEvents", "npcSounds", "npcSoundsVolume", "playAttractedSounds", "eventPlayAttackSound",
                              "eventPlayScreamSound", "eventPlayAgonySound", "eventPlayEatSound", "sightMask",
                              "threatMask", "waypoints"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    for (const char* method : {"LateStart", "PlaySoundOrDamageEvent", "WakeUp", "OnDeath"})
        EXPECT_NE(type->FindMethod(method), nullptr) << method;
    // The event passes one number that selects the strike or a sound, so the registered method has
    // to take exactly one argument.
    EXPECT_EQ(type->FindMethod("PlaySoundOrDamageEvent")->arity, 1);

    const engine::TypeInfo* sensors = registry.Of<Zombie::SensorSettings>();
    ASSERT_NE(sensors, nullptr);
    std::vector<std::string> names;
    for (const auto& f : sensors->fields) names.push_back(f.name);
    // Whole lists are compared, so a field added, removed or moved fails as well as a renamed one.
    EXPECT_EQ(names, (std::vector<std::string>{"headOffset", "reactionAngleTurn", "soundReactRange", "sightsFOV",
                                               "attackFOV", "sightsDistance", "attackDistance", "idleHearRange",
                                               "veryCloseRange", "chaseTimeHide", "threatRadius", "lowHP"}));
    // Only the sizes are checked for the other groups. Registering an eighteenth behaviour
    // setting, for instance, means raising the 17 here.
    const std::vector<std::pair<const engine::TypeInfo*, size_t>> counts = {
        {registry.Of<Zombie::BehaviourSettings>(), 17u}, {registry.Of<Zombie::AISettings>(), 8u},
        {registry.Of<Zombie::DamageSettings>(), 3u},     {registry.Of<Zombie::GizmosSettings>(), 2u},
        {registry.Of<Zombie::ZombieEvents>(), 6u},       {registry.Of<Zombie::NPCSounds>(), 8u},
        {registry.Of<Zombie::NPCSoundsVolume>(), 8u}};
    for (const auto& [info, count] : counts) {
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->fields.size(), count) << info->name;
    }
}

}  // namespace
