// The chase, the strike and the patrol points, through the zombie's real senses and path helpers.
#include "tests/Core/Base/NPC/ZombieBehaviourFixture.h"

#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Math/Quaternion.h"

#include <cmath>

namespace {

using testzombie::Zombie;
using testzombie::ZombieTest;
using Primary = Zombie::PrimaryBehaviour;
using Secondary = Zombie::SecondaryBehaviour;
using Sleep = Zombie::StartingSleep;

// Each match adds 1, because the whole comparison is a bool. The zombie's number is matched as
// text, so ZombieId 7 is looked up as "7".
int MeetEvents(const std::string& id) {
    int n = 0;
    for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents()) n += e.Type == "MeetZombie" && e.SubType == id;
    return n;
}

// An awake zombie that does not scream, with the player far away until a test places him.
class ZombieChaseTest : public ZombieTest {
protected:
    // Builds the zombie and runs it past LateStart, so fields set by a test afterwards are not
    // overwritten by start-up. The id is captured by value for the setup function.
    Zombie* Awake(int id = 1) {
        Zombie* z = MakeZombie([id](Zombie& s) {
            s.ZombieId = id;
            s.sleepBehaviour = Sleep::None;
            s.behaviourSettings.enableScream = false;
            s.sensorSettings.headOffset = {0, 1.6f, 0};  // eyes off the floor, level with the player's
        });
        StepSeconds(1.1);
        return z;
    }
};

TEST_F(ZombieChaseTest, MeetZombieIsSentOncePerZombieAndSceneLife) {
    Awake(7);
    PlacePlayer({0, 0, 6});
    Step(3);
    EXPECT_EQ(MeetEvents("7"), 1);
    EXPECT_EQ(zombie->primaryBehaviour, Primary::Chase);
    PlacePlayer({0, 0, 60});
    StepSeconds(3);  // past chaseTimeHide: the threat is lost
    // The threat really has to be gone before the player returns. Otherwise the chase would simply
    // go on and the count of 1 would say nothing about a second meeting.
    ASSERT_FALSE(zombie->priorityThreat.IsValid());
    PlacePlayer({0, 0, 6});
    Step(3);
    EXPECT_EQ(MeetEvents("7"), 1) << "a second meeting sends nothing";
}

struct BusyCase {
    const char* name;
    const char* state;  // entered before the player shows up; empty for none
    bool chases;
};

class ZombieBusyTest : public ZombieChaseTest, public ::testing::WithParamInterface<BusyCase> {};

// The zombie still notices the player while busy, so priorityThreat is set in all three cases.
// Only the switch to Chase waits for the agony or the meal.
TEST_P(ZombieBusyTest, AgonyOrEatingKeepsThePrimaryUntilItEnds) {
    const BusyCase& c = GetParam();
    Awake();
    // The first character is tested, so an empty string enters no state and leaves the zombie free
    // to chase.
    if (*c.state) {
        ASSERT_TRUE(animator->ForceState(c.state));
    }
    PlacePlayer({0, 0, 6});
    Step(2);
    EXPECT_TRUE(zombie->priorityThreat.IsValid());
    EXPECT_FALSE(zombie->waypointsAssigned) << "the threat steps ran";
    EXPECT_EQ(zombie->primaryBehaviour == Primary::Chase, c.chases);
}

INSTANTIATE_TEST_SUITE_P(States, ZombieBusyTest,
                         ::testing::Values(BusyCase{"agony", "Agony", false}, BusyCase{"eating", "Eat", false},
                                           BusyCase{"idle", "", true}),
                         testzombie::CaseNameOf<BusyCase>);

struct StrikeCase {
    const char* name;
    float distance;
    float degrees;  // from straight ahead
    bool lands;
};

class ZombieStrikeTest : public ZombieChaseTest, public ::testing::WithParamInterface<StrikeCase> {};

// Distance and angle are tested apart: 4.99 lands and 5.5 misses straight ahead, while at a
// distance of 2 an angle of 14 lands and 20 misses.
TEST_P(ZombieStrikeTest, AStrikeLandsOnlyInReachAndInsideTheAttackCone) {
    const StrikeCase& c = GetParam();
    Awake();
    zombie->behaviourSettings.playerInvisible = true;  // keeps the chase out of it: only the event acts
    const float r = c.degrees * 3.14159265f / 180.0f;
    PlacePlayer({c.distance * std::sin(r), 0, c.distance * std::cos(r)});
    // An invisible player is not picked up by the senses, so the target of the strike is set by
    // hand.
    zombie->priorityThreat = player;
    animator->FireEvent("PlaySoundOrDamageEvent", 0);
    EXPECT_EQ(playerHealth->Health < 100, c.lands) << playerHealth->Health;
}

INSTANTIATE_TEST_SUITE_P(Positions, ZombieStrikeTest,
                         ::testing::Values(StrikeCase{"close_ahead", 2, 0, true}, StrikeCase{"at_reach", 4.99f, 0, true},
                                           StrikeCase{"out_of_reach", 5.5f, 0, false},
                                           StrikeCase{"inside_the_cone", 2, 14, true},
                                           StrikeCase{"beside", 2, 20, false}, StrikeCase{"behind", 2, 180, false}),
                         testzombie::CaseNameOf<StrikeCase>);

struct DamageCase {
    const char* name;
    float low, high;
    int expected;
};

class ZombieDamageTest : public ZombieChaseTest, public ::testing::WithParamInterface<DamageCase> {};

// The fraction is cut and not rounded: 33.99 takes 33 and leaves 67, and 39.999 takes 39 where
// rounding would take 40. Equal ends make the draw certain.
TEST_P(ZombieDamageTest, StrikeDamageIsTruncatedTowardZero) {
    const DamageCase& c = GetParam();
    Awake();
    zombie->damageSettings.damageValue = {c.low, c.high};
    PlacePlayer({0, 0, 2});
    zombie->priorityThreat = player;
    zombie->PlaySoundOrDamageEvent(0);
    EXPECT_FLOAT_EQ(playerHealth->Health, 100.0f - static_cast<float>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Values, ZombieDamageTest,
                         ::testing::Values(DamageCase{"whole", 20, 20, 20}, DamageCase{"fraction_cut", 33.99f, 33.99f, 33},
                                           DamageCase{"top_of_default", 39.999f, 39.999f, 39}),
                         testzombie::CaseNameOf<DamageCase>);

TEST_F(ZombieChaseTest, DefaultDamageIsAWholeNumberFromTwentyToForty) {
    Awake();
    PlacePlayer({0, 0, 2});
    // Fifty strikes of at most 40 take 2000, so the player outlives the loop. The maximum is
    // raised with the health so that a clamp cannot cut it back, and whole numbers of this size
    // are exact in a float.
    playerHealth->Health = 100000;
    playerHealth->maximumHealth = 100000;
    for (int i = 0; i < 50; ++i) {
        const float before = playerHealth->Health;
        zombie->priorityThreat = player;
        zombie->PlaySoundOrDamageEvent(0);
        const float taken = before - playerHealth->Health;
        EXPECT_EQ(taken, std::floor(taken));
        EXPECT_GE(taken, 20);
        EXPECT_LE(taken, 40);
    }
}

TEST_F(ZombieChaseTest, AKilledThreatIsDropped) {
    Awake();
    zombie->behaviourSettings.playerInvisible = true;
    PlacePlayer({0, 0, 2});
    // The smallest default strike is 20, so a single one is sure to kill. The threat must be
    // dropped inside that same call, as no step follows.
    playerHealth->Health = 10;
    zombie->priorityThreat = player;
    zombie->PlaySoundOrDamageEvent(0);
    EXPECT_FALSE(playerHealth->IsAlive());
    EXPECT_FALSE(zombie->priorityThreat.IsValid());
}

TEST_F(ZombieChaseTest, DeathStopsTheKickbackItStarted) {
    Awake();
    zombie->behaviourSettings.playerInvisible = true;
    zombie->damageSettings.damageKickback = {20, 0};
    // The kick is made long on purpose. One second before death and three after it make 4, still
    // short of 5, so a kick that was not stopped would still be pushing at the final check.
    zombie->damageSettings.kickbackTime = 5;
    PlacePlayer({0, 0, 2});
    zombie->priorityThreat = player;
    zombie->PlaySoundOrDamageEvent(0);
    StepSeconds(1);
    const float kicked = engine::Quaternion::Angle(baseKick->transform().localRotation(), engine::Quaternion::Identity());
    // Guards the last check: if the pivot had never moved, it would be near its rest position for
    // the wrong reason.
    ASSERT_GT(kicked, 1.0f);
    zombie->OnDeath();
    StepSeconds(3);
    EXPECT_LT(engine::Quaternion::Angle(baseKick->transform().localRotation(), engine::Quaternion::Identity()), 0.5f)
        << "the pivot eased back: the kick no longer pushed it";
}

struct RetreatCase {
    const char* name;
    bool group;  // a patrol group exists (without points)
};

class ZombieRetreatTest : public ZombieChaseTest, public ::testing::WithParamInterface<RetreatCase> {};

// A missing group and a group without points must end alike: the old path is cleared, no new one
// is set, and the zombie passes from Chase to Attracted with nothing pending.
TEST_P(ZombieRetreatTest, AWeakZombieWithNowhereToRetreatStaysPut) {
    const RetreatCase& c = GetParam();
    Awake();
    zombie->behaviourSettings.lowHPIgnorePlayer = true;
    if (c.group) zombie->waypoints = Spawn("EmptyGroup")->AddComponent<Vorlun::Systems::WaypointGroup>();
    health->Health = 20;
    zombie->primaryBehaviour = Primary::Chase;
    zombie->lastThreatPosition = {0, 0, 30};
    // A path is laid first, so that its absence after the step shows it was cleared.
    agent->SetDestination({0, 0, 30});
    Step();
    EXPECT_FALSE(agent->hasPath()) << "its path was cleared and none was set";
    EXPECT_TRUE(zombie->runToDestination);
    EXPECT_FALSE(zombie->secondaryPending);
    EXPECT_NEAR(zombie->behaviourSettings.hungerTime, 2, 0.05f);
    EXPECT_EQ(zombie->primaryBehaviour, Primary::Attracted);
}

INSTANTIATE_TEST_SUITE_P(Groups, ZombieRetreatTest,
                         ::testing::Values(RetreatCase{"no_group", false}, RetreatCase{"empty_group", true}),
                         testzombie::CaseNameOf<RetreatCase>);

struct LeaveCase {
    const char* name;
    bool dies;  // else the object is deactivated
};

class ZombieLeaveTest : public ZombieChaseTest, public ::testing::WithParamInterface<LeaveCase> {};

// Death and deactivation are separate ways out of play, and each has to release the point, or it
// would stay taken by a zombie that no longer patrols.
TEST_P(ZombieLeaveTest, AZombieThatLeavesPlayFreesItsPatrolPoint) {
    const LeaveCase& c = GetParam();
    Awake();
    auto* point = Spawn("P1")->AddComponent<Vorlun::Systems::Waypoint>();
    // The point is claimed by hand from both sides, since the zombie frees it through
    // nextWaypoint.
    point->isOccupied = true;
    point->occupiedBy = &zombie->gameObject();
    zombie->nextWaypoint = point;
    if (c.dies) zombie->OnDeath();
    else zombie->gameObject().SetActive(false);
    EXPECT_FALSE(point->isOccupied);
    // A deactivated object still exists, so the reference turns invalid only if it was cleared
    // along with the flag.
    EXPECT_FALSE(point->occupiedBy.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Ways, ZombieLeaveTest,
                         ::testing::Values(LeaveCase{"death", true}, LeaveCase{"deactivation", false}),
                         testzombie::CaseNameOf<LeaveCase>);

}  // namespace
