/*
 * Checks what a zombie sees, whom it picks as a threat, and how it turns, walks and chooses food.
 * The fixture's zombie has its own lifecycle emptied, so the tests call its methods directly and
 * read its fields; only the chase tests let it search once per frame. Sight depends on the eye
 * points npcHead and playerHead, which nothing updates here, so actors have to be moved through
 * PlaceZombie and PlacePlayer or the checks would use old eyes. Tests that need a baked mesh skip
 * themselves when there is none.
 */
#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshPath.h"
#include "tests/Core/Base/NPC/ZombieSensesFixture.h"
#include "tests/Host/CaseName.h"

#include <cmath>
#include <optional>

namespace {

using namespace zombiesenses;
using Vorlun::Systems::HungerPoint;

class ZombieSensesTest : public SensesTest {};

// ---- Field of view

struct FovCase {
    // Also becomes part of the test's name through CaseName.
    const char* name;
    float zombieYaw;       // degrees
    engine::Vector3 target;
};

// The cases put the target ahead, to the side, behind, above and in front of a turned zombie.
// Behind_right lies about 161.6 degrees off the view direction, so the field of view has to work
// beyond 180 degrees as well.
class ZombieSensesFovTest : public SensesTest, public ::testing::WithParamInterface<FovCase> {};

// Measures the flat angle to the target, then asks with a field of view of exactly twice that
// angle and with the next smaller float. For ahead_right the angle is 45, so 90 sees the target
// and a hair under 90 does not. This pins the comparison as inclusive.
TEST_P(ZombieSensesFovTest, SeesUpToExactlyHalfTheAngle) {
    const FovCase& c = GetParam();
    zombie->transform().SetRotation(engine::Quaternion::Euler(0, c.zombieYaw, 0));
    // The cone is about the up axis: heights do not count.
    engine::Vector3 forward = zombie->transform().forward();
    engine::Vector3 toTarget = c.target - zombie->transform().position();
    forward.y = toTarget.y = 0;
    const float angle = engine::Angle(forward, toTarget);
    // With an angle of 0, nextafter(0, 0) is still 0, and both expectations below would ask the
    // same question.
    ASSERT_GT(angle, 0);
    EXPECT_TRUE(zombie->IsObjectInSights(2 * angle, c.target));
    EXPECT_FALSE(zombie->IsObjectInSights(std::nextafter(2 * angle, 0.0f), c.target));
}

INSTANTIATE_TEST_SUITE_P(Directions, ZombieSensesFovTest,
                         ::testing::Values(FovCase{"ahead_right", 0, {3, 0, 3}}, FovCase{"left_side", 0, {-5, 0, 0.5f}},
                                           FovCase{"behind_right", 0, {2, 0, -6}},
                                           FovCase{"raised_right", 0, {3, 1.5f, 3}},
                                           FovCase{"turned_zombie", 90, {4, 0, 3}}),
                         [](const ::testing::TestParamInfo<FovCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// The player's root is its capsule's centre, a metre above the zombie's feet: from the stopping
// distance it must still be inside the 30 degree strike cone.
TEST_F(ZombieSensesTest, AStandingPlayerCloseAheadIsInsideTheStrikeCone) {
    const engine::Vector3 feet = zombie->transform().position();
    // The target is 1.2 ahead and 1 up. Measured with its height it would be about 40 degrees off,
    // far outside the 15 degrees on either side; flattened, it is straight ahead. The second point
    // is 90 degrees off and has to fail.
    EXPECT_TRUE(zombie->IsObjectInSights(30, feet + zombie->transform().forward() * 1.2f + engine::Vector3(0, 1, 0)));
    EXPECT_FALSE(zombie->IsObjectInSights(30, feet + zombie->transform().right() * 1.2f + engine::Vector3(0, 1, 0)));
}

TEST_F(ZombieSensesTest, ATargetAtTheZombieCountsAsStraightAhead) {
    // The direction to the target is a zero vector here and has no angle. It must count as 0,
    // which passes even with a field of view of 0.
    EXPECT_TRUE(zombie->IsObjectInSights(0, zombie->transform().position()));
}

// ---- Line of sight

struct SightCase {
    const char* name;
    // The zombie's sight mask holds the default and interact layers, so blocks is true for those
    // two and false for the others, whatever trigger says.
    int layer;
    bool trigger;
    bool blocks;
};

class ZombieSensesSightTest : public SensesTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(ZombieSensesSightTest, OnlyCollidersOfTheSightMaskBlockTriggersIncluded) {
    const SightCase& c = GetParam();
    // Stands halfway between the eyes and a target 10 ahead, and reaches from the floor to a
    // height of 3, above the sight line at 1.6. The distance of 15 is more than enough, so the
    // blocker alone decides. The target point lies inside the player's own collider, whose layer
    // is not in the mask.
    Box("Blocker", {0, 1.5f, 5}, {4, 3, 0.2f}, c.layer, c.trigger);
    EXPECT_EQ(zombie->SeesObject(15, {0, 1.6f, 10}), !c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Blockers, ZombieSensesSightTest,
                         ::testing::Values(SightCase{"solid_default", DefaultLayer, false, true},
                                           SightCase{"trigger_default", DefaultLayer, true, true},
                                           SightCase{"trigger_interact", InteractLayer, true, true},
                                           SightCase{"solid_npc", NpcLayer, false, false},
                                           SightCase{"solid_ignore_raycast", IgnoreRaycastLayer, false, false},
                                           SightCase{"trigger_player", PlayerLayer, true, false}),
                         [](const ::testing::TestParamInfo<SightCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(ZombieSensesTest, SeesUpToExactlyTheDistance) {
    // 5 from the zombie's feet, wherever the mesh put them.
    const engine::Vector3 target = zombie->transform().position() + engine::Vector3(0, 3, 4);
    // The offset (0, 3, 4) is exactly 5 long from the feet but only about 4.3 from the eyes. The
    // failure just below 5 therefore shows that range is measured from the feet, while the sight
    // line starts at the eyes.
    EXPECT_TRUE(zombie->SeesObject(5, target));
    EXPECT_FALSE(zombie->SeesObject(std::nextafter(5.0f, 0.0f), target));
}

TEST_F(ZombieSensesTest, SightNeedsTheFieldOfViewUnlessItIsOff) {
    PlacePlayer({0, 1, -10});  // behind, beyond the very-close range
    const engine::Vector3 root = player->transform().position();
    EXPECT_FALSE(zombie->GetSightsResult(root, zombie->playerHead));
    // Lifts only the field of view: the player 10 behind is now seen, but at 20 the distance still
    // rules him out.
    zombie->enableNPCSights = false;  // a chasing zombie
    EXPECT_TRUE(zombie->GetSightsResult(root, zombie->playerHead));
    PlacePlayer({0, 1, -20});  // beyond the sight distance
    EXPECT_FALSE(zombie->GetSightsResult(player->transform().position(), zombie->playerHead));
    EXPECT_TRUE(zombie->noises.empty());
}

TEST_F(ZombieSensesTest, SeenInsideTheFieldOfView) {
    EXPECT_TRUE(zombie->GetSightsResult(player->transform().position(), zombie->playerHead));
    EXPECT_TRUE(zombie->noises.empty());
}

// ---- Very-close sense

TEST_F(ZombieSensesTest, VeryCloseSenseFiresOnceUntilCleared) {
    PlacePlayer({0, 1, -3});  // behind, within 4
    const engine::Vector3 root = player->transform().position();
    // Sensing is not seeing: the result stays false, and the player is reported through
    // SoundReaction instead. The veryCloseAttract flag then holds back further reports.
    EXPECT_FALSE(zombie->GetSightsResult(root, zombie->playerHead));
    ASSERT_EQ(zombie->noises.size(), 1u);
    EXPECT_EQ(zombie->noises[0].position, root);
    EXPECT_TRUE(zombie->noises[0].closeSound);
    EXPECT_TRUE(zombie->veryCloseAttract);

    for (int i = 0; i < 5; ++i) zombie->GetSightsResult(root, zombie->playerHead);
    EXPECT_EQ(zombie->noises.size(), 1u);

    // The recording zombie's SoundReaction does nothing that would end a reaction, so the test
    // lowers the flag itself to let the sense fire again.
    zombie->veryCloseAttract = false;  // the reaction it started has ended
    zombie->GetSightsResult(root, zombie->playerHead);
    EXPECT_EQ(zombie->noises.size(), 2u);
}

TEST_F(ZombieSensesTest, VeryCloseSenseStaysQuietWhileEatingOrBehindAWall) {
    PlacePlayer({0, 1, -3});
    const engine::Vector3 root = player->transform().position();
    zombie->isAgonyOrEating = true;
    zombie->GetSightsResult(root, zombie->playerHead);
    EXPECT_TRUE(zombie->noises.empty());

    zombie->isAgonyOrEating = false;
    Box("Wall", {0, 1.5f, -1.5f}, {4, 3, 0.2f}, DefaultLayer);
    zombie->GetSightsResult(root, zombie->playerHead);
    EXPECT_TRUE(zombie->noises.empty());
    // Neither attempt may raise the flag. If a blocked one did, the sense would stay silent once
    // the player stepped clear of the wall.
    EXPECT_FALSE(zombie->veryCloseAttract);
}

// ---- Threats

TEST_F(ZombieSensesTest, ThreatsInRadiusAreTheMaskedCollidersTriggersIncluded) {
    engine::GameObject* trigger = Box("Decoy", {3, 1, 0}, {1, 1, 1}, PlayerLayer, true);
    Box("Far", {0, 1, 30}, {1, 1, 1}, PlayerLayer);
    Box("Other", {1, 1, 1}, {1, 1, 1}, NpcLayer);
    std::vector<engine::GameObject*> found;
    for (engine::Collider* c : zombie->ThreatsInRadius(12)) found.push_back(&c->gameObject());
    // The order is part of the check. The player at 10 comes before the decoy at 3, so the result
    // is not sorted by distance and callers have to compare distances themselves. Far is outside
    // the radius of 12, and Other is on a layer outside the mask.
    EXPECT_EQ(found, (std::vector<engine::GameObject*>{player, trigger}));
}

// The candidates stand about 3, 5, 7 and 9 away. The nearest is behind the wall and the next is
// dead, so Alive wins. The wall is only 1.5 wide, which keeps the sight lines to the other three
// clear.
TEST_F(ZombieSensesTest, ClosestVisibleThreatSkipsHiddenAndDeadOnes) {
    Threat("Hidden", {0, 1, 3}, NpcLayer);
    Box("Wall", {0, 1.5f, 2}, {1.5f, 3, 0.2f}, DefaultLayer);
    FakeThreat* dead = Threat("Dead", {3, 1, 4}, NpcLayer);
    dead->alive = false;
    FakeThreat* alive = Threat("Alive", {-3, 1, 6}, NpcLayer);
    engine::GameObject* plain = Box("Plain", {4, 1, 8}, {0.5f, 0.5f, 0.5f}, NpcLayer);  // nothing to kill
    zombie->threatMask = 1u << NpcLayer;
    const std::vector<engine::Collider*> threats = zombie->ThreatsInRadius(10);
    // The wall is not among them, as its layer is outside the threat mask. All four must be in the
    // list, or a candidate could lose merely by being absent.
    ASSERT_EQ(threats.size(), 4u);

    EXPECT_EQ(zombie->GetClosestVisibleThreat(threats), &alive->gameObject());
    alive->alive = false;
    // The list is the same as before, so life is judged at the time of the call. Plain has no
    // DamageBehaviour that could report it dead and remains a valid choice.
    EXPECT_EQ(zombie->GetClosestVisibleThreat(threats), plain);
    EXPECT_EQ(zombie->GetClosestVisibleThreat({}), nullptr);
}

TEST_F(ZombieSensesTest, FindsThePlayerInSightAndFollowsHimFromTheNextFrame) {
    // A marker value that no actor stands at. The first search only picks the threat and leaves
    // this position alone; the next search, with the threat already held, writes the real one.
    const engine::Vector3 before{9, 9, 9};
    zombie->lastThreatPosition = before;
    EXPECT_TRUE(zombie->SearchForThreat());
    EXPECT_EQ(zombie->priorityThreat.Get(), player);
    EXPECT_EQ(zombie->lastThreatPosition, before);

    PlacePlayer({1, 1, 9});
    EXPECT_TRUE(zombie->SearchForThreat());
    EXPECT_EQ(zombie->lastThreatPosition, player->transform().position());
}

TEST_F(ZombieSensesTest, NoThreatWithoutSight) {
    PlacePlayer({0, 1, -10});
    EXPECT_FALSE(zombie->SearchForThreat());
    EXPECT_EQ(zombie->priorityThreat.Get(), nullptr);
}

struct IgnoreCase {
    const char* name;
    // A plain function pointer, which works because the lambdas in the cases capture nothing.
    void (*set)(SensesZombie&, Vorlun::Player::HealthManager&);
};

class ZombieSensesIgnoreTest : public SensesTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(ZombieSensesIgnoreTest, DropsTheThreatAndFindsNone) {
    // The player stands ahead in plain sight and is already the threat, so only the reason set by
    // the case can make the search drop him.
    zombie->priorityThreat = player;
    GetParam().set(*zombie, *playerHealth);
    EXPECT_FALSE(zombie->SearchForThreat());
    EXPECT_EQ(zombie->priorityThreat.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ZombieSensesIgnoreTest,
    ::testing::Values(IgnoreCase{"player_dead", [](SensesZombie&, Vorlun::Player::HealthManager& h) { h.isDead = true; }},
                      IgnoreCase{"player_invisible",
                                 [](SensesZombie& z, Vorlun::Player::HealthManager&) {
                                     z.behaviourSettings.playerInvisible = true;
                                 }},
                      IgnoreCase{"ignoring_player",
                                 [](SensesZombie& z, Vorlun::Player::HealthManager&) { z.ignorePlayer = true; }}),
    [](const ::testing::TestParamInfo<IgnoreCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Chase memory

class ZombieSensesChaseTest : public SensesTest {
protected:
    // Lets the zombie notice the player in front of the wall, then moves him behind it. The order
    // matters: a player hidden from the start would not be noticed, and there would be no memory
    // to test.
    void SetUp() override {
        SensesTest::SetUp();
        Box("Wall", {0, 1.5f, 6}, {30, 3, 0.2f}, DefaultLayer);
        PlacePlayer({0, 1, 5});
        zombie->searchEachFrame = true;
        Step();
        // A fatal failure in SetUp keeps the test body from running, so no chase test starts
        // without a threat.
        ASSERT_EQ(zombie->priorityThreat.Get(), player);
        Hide(0);
    }
    // The player walks along behind the wall.
    void Hide(float x) { PlacePlayer({x, 1, 8}); }
    // Moves the player 0.05 sideways before each frame, so a position that is merely remembered
    // soon differs from the real one. The longest walk here is 156 frames, or 7.8 units, well
    // short of the wall's end at 15. Rounding to the nearest frame keeps a quotient such as 113.99
    // from losing one.
    void WalkHidden(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / frameDelta));
        for (int i = 0; i < frames; ++i) {
            Hide(static_cast<float>(++walked) * 0.05f);
            Step();
        }
    }
    // Carries on across WalkHidden calls, so the player does not jump back to the start between
    // them.
    int walked = 0;
};

TEST_F(ZombieSensesChaseTest, AHiddenThreatIsChasedForTwoSecondsWithItsRealPosition) {
    // The checks fall at 1.9 and 2.1 seconds, either side of the 2 second limit. Up to it the
    // zombie knows where the hidden player really is; after it the last position stays frozen
    // while the player walks on.
    WalkHidden(1.9);
    EXPECT_EQ(zombie->priorityThreat.Get(), player);
    EXPECT_EQ(zombie->lastThreatPosition, player->transform().position());
    WalkHidden(0.2);
    EXPECT_EQ(zombie->priorityThreat.Get(), nullptr);
    const engine::Vector3 lost = zombie->lastThreatPosition;
    WalkHidden(0.5);
    EXPECT_EQ(zombie->lastThreatPosition, lost);
}

TEST_F(ZombieSensesChaseTest, SeeingTheThreatAgainRestartsTheMemory) {
    WalkHidden(1.5);
    PlacePlayer({0, 1, 5});
    Step();
    // Hidden for 3 seconds in total, which is longer than the memory lasts. The threat survives
    // only because the single visible frame in between restarted the count.
    WalkHidden(1.5);
    EXPECT_EQ(zombie->priorityThreat.Get(), player);
}

// ---- Other threats

TEST_F(ZombieSensesTest, HuntingOthersPrefersThePlayerInSight) {
    zombie->behaviourSettings.attackOthers = true;
    zombie->threatMask = (1u << PlayerLayer) | (1u << NpcLayer);
    FakeThreat* dog = Threat("Dog", {0, 1, 4}, NpcLayer);
    PlacePlayer({0, 1, 8});
    EXPECT_TRUE(zombie->SearchForThreat());
    // The dog is at half the player's distance, so closeness does not decide while the player is
    // in sight.
    EXPECT_EQ(zombie->priorityThreat.Get(), player);

    // Forgets the earlier choice, so the next search has to pick afresh and cannot simply hold on
    // to the player.
    zombie->priorityThreat = nullptr;
    PlacePlayer({0, 1, -8});  // within the radius, out of sight
    EXPECT_TRUE(zombie->SearchForThreat());
    EXPECT_EQ(zombie->priorityThreat.Get(), &dog->gameObject());

    zombie->priorityThreat = nullptr;
    PlacePlayer({0, 1, 30});
    dog->transform().SetPosition({0, 1, 25});
    EXPECT_FALSE(zombie->SearchForThreat());
    EXPECT_EQ(zombie->priorityThreat.Get(), nullptr);
}

// ---- Paths and turning

TEST_F(ZombieSensesTest, PathCompletedOnceArrived) {
    // A zombie that was given no destination counts as arrived.
    EXPECT_TRUE(zombie->PathCompleted());
    zombie->agent->stoppingDistance = 0.2f;
    zombie->SetAgentDestination(engine::Vector3{0, 0, 6}, 4, false, false);
    // Asked in the same frame the destination is set, so a fresh path must not pass for a finished
    // one.
    EXPECT_FALSE(zombie->PathCompleted());
    RunUntil([&] { return zombie->PathCompleted(); }, 600, "arrival");
    EXPECT_LT(engine::Distance(zombie->transform().position(), {0, 0, 6}), 0.5f);
}

TEST_F(ZombieSensesTest, OpenGroundPathsAreCompleteAndStraight) {
    const engine::Vector3 target{6, 0, 8};
    EXPECT_TRUE(zombie->IsPathPossible(target));
    // The target is a 6-8-10 triangle away; the tolerance allows for the mesh's own corner points.
    EXPECT_NEAR(zombie->CalculatePathLength(target), 10, 0.2f);
}

struct TurnCase {
    const char* name;
    engine::Vector3 target;
    float expectedYaw;  // after one frame
};

class ZombieSensesTurnTest : public SensesTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ZombieSensesTurnTest, TurnsByHandAboutTheUpAxisOnly) {
    const TurnCase& c = GetParam();
    zombie->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    // Switched on first, to show that RotateTowards takes the rotation away from the agent.
    // Otherwise both would turn the zombie at once.
    zombie->agent->updateRotation = true;
    zombie->RotateTowards(c.target);
    EXPECT_FALSE(zombie->agent->updateRotation);
    const engine::Vector3 forward = zombie->transform().forward();
    const engine::Vector3 up = zombie->transform().up();
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_NEAR(up.y, 1, 1e-5f);
    // Yaw runs from +z towards +x, hence x before z. To the right the target yaw is 90, so one
    // frame covers (90 - 30) / 12 = 5 degrees and ends at 35. Straight above there is no flat
    // direction to turn to, and the yaw stays 30.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180 / 3.14159265f, c.expectedYaw, 0.01f);
}

// From a yaw of 30, one frame at 1/60 s with the rotation speed 5 covers 1/12 of the turn.
INSTANTIATE_TEST_SUITE_P(Targets, ZombieSensesTurnTest,
                         ::testing::Values(TurnCase{"right", {5, 0, 0}, 35},
                                           TurnCase{"right_and_above", {5, 3, 0}, 35},
                                           TurnCase{"straight_above", {0, 5, 0}, 30}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// ---- Destinations

struct DestinationCase {
    const char* name;
    bool stop;
    bool lerp;
};

class ZombieSensesDestinationTest : public SensesTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(ZombieSensesDestinationTest, SetsStopFlagSpeedAndDestination) {
    const DestinationCase& c = GetParam();
    engine::NavMeshAgent& navAgent = *zombie->agent;
    navAgent.speed = 1;
    const engine::Vector3 target{4, 0, 7};
    zombie->SetAgentDestination(target, 5.5f, c.stop, c.lerp);
    EXPECT_EQ(navAgent.isStopped, c.stop);
    EXPECT_EQ(zombie->isLerpSpeed, c.lerp);
    if (c.lerp) {
        // While easing, the new speed is only noted as a goal and the agent keeps its old speed of
        // 1 for now.
        EXPECT_FLOAT_EQ(zombie->targetAgentSpeed, 5.5f);
        EXPECT_FLOAT_EQ(navAgent.speed, 1);
    } else {
        EXPECT_FLOAT_EQ(navAgent.speed, 5.5f);
    }
    EXPECT_TRUE(navAgent.hasPath());
    EXPECT_LT(engine::Distance(navAgent.destination(), target), 0.2f);
    // Holds the point exactly as asked for, whereas the agent's own destination may be shifted
    // slightly onto the mesh.
    EXPECT_EQ(zombie->lastCorrectDestination, target);
}

INSTANTIATE_TEST_SUITE_P(Modes, ZombieSensesDestinationTest,
                         ::testing::Values(DestinationCase{"walk", false, false},
                                           DestinationCase{"walk_easing", false, true},
                                           DestinationCase{"stopped", true, false}),
                         [](const ::testing::TestParamInfo<DestinationCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(ZombieSensesTest, WithoutAnyReachableDestinationTheAgentStaysPut) {
    // Kept away from the origin on purpose: lastCorrectDestination is still the zero vector, and a
    // zombie that wrongly took it for a real destination would be seen walking there.
    const engine::Vector3 start{5, 0, 5};
    PlaceZombie(*zombie, start);
    zombie->SetAgentDestination(std::nullopt, 3, false, false);
    EXPECT_FALSE(zombie->agent->hasPath());
    Step(60);
    EXPECT_LT(engine::Distance(zombie->transform().position(), start), 0.05f);
}

TEST_F(ZombieSensesTest, AnUnreachableDestinationHeadsBackToTheLastReachableOne) {
    const engine::Vector3 reachable{5, 0, 12};
    zombie->SetAgentDestination(reachable, 3, false, false);
    // With the path gone, the one found afterwards can only come from the second call.
    zombie->agent->ResetPath();  // e.g. a reaction cleared it
    zombie->SetAgentDestination(std::nullopt, 3, false, false);
    EXPECT_TRUE(zombie->agent->hasPath());
    EXPECT_LT(engine::Distance(zombie->agent->destination(), reachable), 0.2f);
    EXPECT_EQ(zombie->lastCorrectDestination, reachable);
}

// Needs a baked mesh: the bare placeholder finds a path to every point.
TEST_F(ZombieSensesTest, APointOffTheMeshIsNoDestination) {
    const engine::Vector3 off{0, 0, 80};
    engine::NavMeshPath probe;
    if (zombie->agent->CalculatePath(off, probe)) GTEST_SKIP() << "every point has a path without a baked mesh";
    EXPECT_FALSE(zombie->IsPathPossible(off));
    const engine::Vector3 start = zombie->transform().position();
    zombie->SetAgentDestination(off, 3, false, false);
    Step(30);
    EXPECT_LT(engine::Distance(zombie->transform().position(), start), 0.05f);
    // A refused point must not be remembered, or the fallback for unreachable destinations would
    // lead to it.
    EXPECT_EQ(zombie->lastCorrectDestination, engine::Vector3());
}

// ---- Food spots

class ZombieSensesFoodTest : public SensesTest {
protected:
    // Adds the spot to the zombie's list by hand, because the fixture's zombie has empty creation
    // and start methods. The order of the calls is the order in the list, which settles ties.
    HungerPoint* Food(const std::string& name, engine::Vector3 position) {
        engine::GameObject* object = Spawn(name);
        object->transform().SetPosition(position);
        auto* spot = object->AddComponent<HungerPoint>();
        zombie->hungerPositions.emplace_back(spot);
        return spot;
    }
};

TEST_F(ZombieSensesFoodTest, TheNearestSpotWinsTheFirstOnATie) {
    EXPECT_EQ(zombie->FindClosestHungerPoint(), nullptr);
    Food("Far", {0, 0, 12});
    HungerPoint* near = Food("Near", {6, 0, 0});
    HungerPoint* twin = Food("Twin", {6, 0, 0});
    EXPECT_EQ(zombie->FindClosestHungerPoint(), near);
    engine::Destroy(&near->gameObject());
    // Lets the destruction take effect. The test does not take the spot out of hungerPositions
    // itself, so the search has to cope with an entry whose object is gone.
    Step();
    EXPECT_EQ(zombie->FindClosestHungerPoint(), twin);
}

// Needs a baked mesh: the bare placeholder walks straight through walls.
TEST_F(ZombieSensesFoodTest, ASpotBehindAWallLosesToAShorterWalk) {
    Box("Wall", {0, 1, 2}, {20, 2, 0.4f}, DefaultLayer);
    // The mesh from SetUp knows nothing of the wall, so paths would still run through it without a
    // second bake.
    engine::NavMesh::Bake(*scene);
    if (!RealMesh()) GTEST_SKIP() << "paths are straight lines without a baked mesh";
    HungerPoint* behind = Food("Behind", {0, 0, 4});
    HungerPoint* open = Food("Open", {6, 0, 0});
    // The spot is 4 away in a straight line, but the wall reaches 10 to either side, so the walk
    // around it is about 20. The open spot, 6 away, wins by walking distance.
    EXPECT_GT(zombie->CalculatePathLength(behind->transform().position()), 12);
    EXPECT_EQ(zombie->FindClosestHungerPoint(), open);
}

// Needs a baked mesh: the bare placeholder finds a path to every point.
TEST_F(ZombieSensesFoodTest, ASpotNoPathLeadsToIsNeverTheClosest) {
    PlaceZombie(*zombie, {0, 0, 26});
    // Nearer in a straight line than the reachable spot, but far below the floor: no mesh near it.
    HungerPoint* unreachable = Food("Unreachable", {0, -15, 26});
    HungerPoint* reachable = Food("Reachable", {0, 0, 6});
    engine::NavMeshPath probe;
    if (zombie->agent->CalculatePath(unreachable->transform().position(), probe))
        GTEST_SKIP() << "every point has a path without a baked mesh";
    EXPECT_EQ(zombie->FindClosestHungerPoint(), reachable);
}

}  // namespace
