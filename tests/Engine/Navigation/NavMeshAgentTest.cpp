/*
 * Drives navigation agents across a floor with a wall in the middle and checks how they move,
 * stop, warp and react to outside changes. A typical test bakes the mesh, places an agent, sets a
 * destination and steps frames, then compares the transform with the agent's simulated position.
 * The two positions are separate: the agent normally writes one to the other, but updatePosition
 * can stop that. The order matters, because without a baked mesh the agent has nothing to stand on
 * and refuses destinations.
 */
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "tests/Engine/Navigation/NavTestBase.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPath;
using engine::Vector3;

class NavMeshAgentTest : public navtest::NavTest {
protected:
    // The floor and wall are added but not baked, so each test decides when the mesh comes into
    // being; one places its agent before that.
    void SetUp() override {
        NavTest::SetUp();
        Floor();
        Wall();
    }
    // The position is set before the component is added, so the agent comes into existence where
    // the test wants it instead of being moved there later.
    NavMeshAgent* Agent(Vector3 at) {
        engine::GameObject* o = Spawn("Zombie");
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Leaves height out, so a small offset between the mesh surface and the floor does not count
    // as horizontal error.
    static float Flat(Vector3 a, Vector3 b) { return engine::Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z}); }
};

struct ArrivalCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
};

// Combines the agent fixture with a parameter, so the stopping cases share the floor, the wall and
// the Agent helper.
class NavMeshAgentArrivalTest : public NavMeshAgentTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavMeshAgentArrivalTest, WalksAroundTheWallAndStopsWithinTheStoppingDistance) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, 0});
    agent->stoppingDistance = GetParam().stoppingDistance;
    agent->autoBraking = GetParam().autoBraking;
    const Vector3 target{8, 0, 0};
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(agent->hasPath());
    // Right after the destination is set, nothing has been walked yet, so the remaining distance
    // must equal the whole path around the wall.
    EXPECT_NEAR(agent->remainingDistance(), Length(agent->path()), 0.05f);
    float topSpeed = 0;
    bool crossedWall = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            topSpeed = std::max(topSpeed, agent->velocity().Magnitude());
            crossedWall = crossedWall || InsideWall(agent->transform().position());
            // Both conditions are needed: the agent is at rest before it sets off, and it can be
            // within the stopping distance while still moving.
            return agent->remainingDistance() <= agent->stoppingDistance + 0.01f && agent->velocity().SqrMagnitude() < 1e-6f;
        },
        600, "arrival"));
    EXPECT_FALSE(crossedWall);
    EXPECT_NEAR(topSpeed, agent->speed, 0.1f) << "the agent reaches its speed";
    const float left = Flat(agent->transform().position(), target);
    // The agent must rest in a narrow band around the stopping distance; for 1.5 that is between
    // 1.4 and 1.55 from the target. For a stopping distance of 0 the lower bound is negative and
    // always holds.
    EXPECT_LE(left, GetParam().stoppingDistance + 0.05f);
    EXPECT_GE(left, GetParam().stoppingDistance - 0.1f) << "it stops at the stopping distance, not beyond";
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.05f);
    // The position is compared bit for bit after ten more frames, so even a slow creep would show.
    const Vector3 rest = agent->transform().position();
    Step(10);
    EXPECT_TRUE(engine::ExactlyEqual(agent->transform().position(), rest)) << "it stays stopped";
}

INSTANTIATE_TEST_SUITE_P(Stops, NavMeshAgentArrivalTest,
                         ::testing::Values(ArrivalCase{"at the target with braking", 0, true}, ArrivalCase{"short of it with braking", 1.5f, true},
                                           ArrivalCase{"short of it without braking", 1.5f, false}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(NavMeshAgentTest, SpeedEasesUpByTheAcceleration) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, -8});
    agent->acceleration = 2;
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
    Step(1);
    // From rest, one frame at an acceleration of 2 gives a speed of 2 * frameDelta, while the
    // desired velocity already has full size.
    EXPECT_NEAR(agent->velocity().Magnitude(), 2.0f * frameDelta, 0.01f);
    EXPECT_NEAR(agent->desiredVelocity().Magnitude(), agent->speed, 0.01f);
}

TEST_F(NavMeshAgentTest, FailedSetDestinationKeepsTheOldPath) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // A copy of the path is taken so that the corners can be compared after the failed call.
    const NavMeshPath before = agent->path();
    // This target is far outside the floor; the refusal must leave the path, the destination and
    // the motion as they were.
    EXPECT_FALSE(agent->SetDestination({200, 0, 200}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(engine::ExactlyEqual(agent->destination(), {8, 0, 0}));
    ASSERT_EQ(agent->path().corners.size(), before.corners.size());
    Step(30);
    EXPECT_GT(agent->transform().position().x, -8.0f) << "it keeps walking the old path";
}

TEST_F(NavMeshAgentTest, CheckThenSetFromTheSamePlaceCostsOneSearch) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, 0});
    // The counter is shared by all users of the mesh and is not reset here, so the test works with
    // differences from this value.
    const int before = NavMesh::pathSearchCount();
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({8, 0, 0}, path));
    // The search made by CalculatePath is reused, because neither the agent's place nor the target
    // has changed.
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    EXPECT_EQ(NavMesh::pathSearchCount(), before + 1);
    ASSERT_TRUE(agent->SetDestination({8, 0, 1}));
    EXPECT_EQ(NavMesh::pathSearchCount(), before + 2) << "another target is another search";
    // Walking a few frames changes the start point, so the earlier result no longer answers the
    // same question.
    Step(5);
    ASSERT_TRUE(agent->SetDestination({8, 0, 1}));
    EXPECT_EQ(NavMesh::pathSearchCount(), before + 3) << "from another place too";
}

TEST_F(NavMeshAgentTest, StoppedAgentDoesNotMoveUntilReleased) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
    Step(20);
    agent->isStopped = true;
    // The resting position is read one frame after the stop, once the agent has had a chance to
    // act on the flag.
    Step(1);
    const Vector3 held = agent->transform().position();
    Step(20);
    EXPECT_TRUE(engine::ExactlyEqual(agent->transform().position(), held));
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0.0f);
    agent->isStopped = false;
    Step(20);
    // The path survived the stop, so clearing the flag is enough to go on, without a new
    // destination.
    EXPECT_GT(agent->transform().position().x, held.x + 0.3f) << "it starts again from rest";
}

TEST_F(NavMeshAgentTest, WarpOffTheMeshFailsAndTheAgentStays) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, 0});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->Warp({50, 0, 50}));
    EXPECT_FALSE(agent->Warp({0, 0, 0})) << "the middle of the wall";
    // Two refused warps must leave the simulated position where it was.
    EXPECT_NEAR(Flat(agent->nextPosition(), {-8, 0, 0}), 0.0f, 1e-3f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    EXPECT_TRUE(agent->Warp({5, 0, 5}));
    EXPECT_NEAR(Flat(agent->transform().position(), {5, 0, 5}), 0.0f, 1e-3f);
    // A successful warp drops the current path, so the caller has to set a destination again.
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshNeitherMovesNorThrows) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({50, 0, 50});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({8, 0, 0}));
    NavMeshPath path;
    EXPECT_FALSE(agent->CalculatePath({8, 0, 0}, path));
    // Writing a position off the mesh must be ignored here and must not drag the agent along.
    agent->SetNextPosition({51, 0, 50});
    Step(30);
    EXPECT_TRUE(engine::ExactlyEqual(agent->transform().position(), {50, 0, 50}));
    // The distance is 0 without a path as well, so on its own it does not prove arrival; hasPath
    // tells the two apart.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(NavMeshAgentTest, AgentPlacedBeforeTheBakeFindsTheMeshAfterIt) {
    NavMeshAgent* agent = Agent({-8, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    ASSERT_TRUE(Bake());
    // The agent is not told about the bake, yet it finds the mesh without being added or enabled
    // again.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({8, 0, 0}));
}

TEST_F(NavMeshAgentTest, NextPositionIsWrittenAlongTheSurfaceWhileTheTransformStays) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-4, 0, 0});
    // From here on the simulation runs on its own: nextPosition changes and the transform keeps
    // its old value.
    agent->updatePosition = false;
    agent->SetNextPosition({-3, 0, 1});
    EXPECT_NEAR(Flat(agent->nextPosition(), {-3, 0, 1}), 0.0f, 1e-3f);
    EXPECT_NEAR(agent->nextPosition().y, 0.0f, 0.05f);
    EXPECT_TRUE(engine::ExactlyEqual(agent->transform().position(), {-4, 0, 0}));
    agent->SetNextPosition({0, 0, 1});  // into the wall: the walk stops at the mesh's edge
    EXPECT_FALSE(InsideWall(agent->nextPosition()));
    EXPECT_LT(agent->nextPosition().x, -1.2f);
    ASSERT_TRUE(agent->SetDestination({-3, 0, -6}));
    Step(10);
    EXPECT_TRUE(engine::ExactlyEqual(agent->transform().position(), {-4, 0, 0})) << "the simulation moves, the transform does not";
    // The agent was last put at z = 1 and its target lies at z = -6, so a changed z shows that the
    // simulation did advance.
    EXPECT_NE(agent->nextPosition().z, 1.0f);
}

TEST_F(NavMeshAgentTest, TransformMovedBySomeoneElseIsTakenUp) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, 0});
    // One frame runs at the old place first, so the agent already holds a simulated position that
    // the later change has to override.
    Step(1);
    agent->transform().SetPosition({-5, 0, 6});
    Step(1);
    EXPECT_NEAR(Flat(agent->nextPosition(), {-5, 0, 6}), 0.0f, 1e-3f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    // The new path must start at the new place, which shows that the simulated position was taken
    // over and not just the transform.
    EXPECT_NEAR(Flat(agent->path().corners.front(), {-5, 0, 6}), 0.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, DisabledAgentOrInactiveObjectDoesNothing) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* a = Agent({-8, 0, -8});
    NavMeshAgent* b = Agent({-8, 0, 8});
    ASSERT_TRUE(a->SetDestination({8, 0, -8}));
    ASSERT_TRUE(b->SetDestination({8, 0, 8}));
    // Both agents have a valid path, so they would walk if switching off the component or the
    // whole object had no effect.
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    Step(20);
    EXPECT_TRUE(engine::ExactlyEqual(a->transform().position(), {-8, 0, -8}));
    EXPECT_TRUE(engine::ExactlyEqual(b->transform().position(), {-8, 0, 8}));
}

TEST_F(NavMeshAgentTest, UpdateRotationTurnsTowardTheMotionAtTheAngularSpeed) {
    ASSERT_TRUE(Bake());
    NavMeshAgent* agent = Agent({-8, 0, -8});
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({-8, 0, -2}));  // straight ahead along +z: no turn
    Step(10);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 0.0f, 0.5f);
    // The target has the agent's current z, so the new direction is exactly +x and the wanted yaw
    // is 90 degrees.
    ASSERT_TRUE(agent->SetDestination({8, 0, agent->transform().position().z}));  // to +x: a right turn of 90
    Step(30);  // half a second: 45 degrees
    EXPECT_NEAR(agent->transform().eulerAngles().y, 45.0f, 2.0f);
    // Rotation is switched off halfway through the turn; the agent keeps walking, but its yaw has
    // to stay near 45 and not finish at 90.
    agent->updateRotation = false;
    Step(30);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 45.0f, 2.0f);
}

}  // namespace
