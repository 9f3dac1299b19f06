/*
 * Checks how zombies share patrol points and how much a feeding spot gives. A group lists its
 * child objects as waypoints, and a zombie picks the nearest group, then asks for its next point,
 * which moves its claim from the old point to the new one. That claim is kept on both sides, in
 * the point's occupancy fields and in the zombie's `nextWaypoint`, so the tests set and inspect
 * the two together. The meal tests use a fixture of their own and compare many seeded draws with
 * the expected ranges.
 */
#include "Core/Base/NPC/HungerPoint.h"
#include "Core/Base/NPC/Waypoint.h"
#include "Core/Base/NPC/WaypointGroup.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Random.h"
#include "tests/Core/Base/NPC/ZombieSensesFixture.h"
#include "tests/Host/CaseName.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

using namespace zombiesenses;
using Vorlun::Systems::HungerPoint;
using Vorlun::Systems::Waypoint;
using Vorlun::Systems::WaypointGroup;

// A group of patrol points in front of the zombie.
class WaypointTest : public SensesTest {
protected:
    engine::GameObject* Point(engine::GameObject* parent, const std::string& name, engine::Vector3 position) {
        engine::GameObject* point = Spawn(name, parent);
        point->transform().SetPosition(position);
        return point;
    }

    // The children are made before the group component is added, so the group can list them on
    // creation and callers can read `Waypoints` without stepping a frame.
    WaypointGroup* Group(const std::string& name, std::vector<engine::Vector3> positions) {
        engine::GameObject* parent = Spawn(name);
        for (std::size_t i = 0; i < positions.size(); ++i) Point(parent, name + std::to_string(i), positions[i]);
        return parent->AddComponent<WaypointGroup>();
    }

    // A dead entry becomes null instead of being skipped, so a list that still holds a destroyed
    // point fails the comparison.
    std::vector<engine::GameObject*> Listed(const WaypointGroup& group) const {
        std::vector<engine::GameObject*> out;
        for (const auto& point : group.Waypoints) out.push_back(point.IsValid() ? &point->gameObject() : nullptr);
        return out;
    }

    // Three free points P1, P2, P3 for the zombie.
    void ThreePoints() {
        // The order of these positions fixes the indices that `Next` returns: 0 on the left, 1 in
        // the middle, 2 on the right. `points` is appended to, so call this once per test.
        group = Group("P", {{-6, 0, 8}, {0, 0, 8}, {6, 0, 8}});
        zombie->waypoints = group;
        for (const auto& point : group->Waypoints) points.push_back(point.Get());
    }

    // Where the zombie is told to go next, as an index into `points`; -1 for anything else.
    int Next(SensesZombie& z) {
        // Asking for the next point also claims it, so calling this changes the state of the
        // points. A returned position that matches no point, such as the zombie's own, gives -1
        // just as an empty result does.
        const std::optional<engine::Vector3> next = z.NextWaypoint();
        if (!next) return -1;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i]->transform().position() == *next) return static_cast<int>(i);
        return -1;
    }

    // Sets up a claim directly, without the zombie choosing. All three fields belong together: the
    // point's flag and holder, and the zombie's own reference.
    void Hold(SensesZombie& z, Waypoint* point) {
        point->isOccupied = true;
        point->occupiedBy = &z.gameObject();
        z.nextWaypoint = point;
    }

    WaypointGroup* group = nullptr;
    std::vector<Waypoint*> points;
};

// ---- The group's list

TEST_F(WaypointTest, ListsEveryChildInOrderFromItsCreation) {
    engine::GameObject* parent = Spawn("Group");
    engine::GameObject* a = Point(parent, "A", {0, 0, 1});
    engine::GameObject* b = Point(parent, "B", {0, 0, 2});
    // B already carries a waypoint when the group is added. The group must list that same
    // component, while A and C have theirs supplied.
    auto* own = b->AddComponent<Waypoint>();
    engine::GameObject* c = Point(parent, "C", {0, 0, 3});
    auto* g = parent->AddComponent<WaypointGroup>();

    ASSERT_EQ(Listed(*g), (std::vector<engine::GameObject*>{a, b, c}));
    EXPECT_EQ(g->Waypoints[1].Get(), own);
    EXPECT_EQ(a->GetComponents<Waypoint>().size(), 1u);
    Step(2);
    EXPECT_EQ(Listed(*g), (std::vector<engine::GameObject*>{a, b, c}));
}

TEST_F(WaypointTest, KeepsInStepWithChildrenAddedAndRemovedInPlay) {
    WaypointGroup* g = Group("Group", {{0, 0, 1}, {0, 0, 2}});
    engine::GameObject* parent = &g->gameObject();
    engine::GameObject* added = Point(parent, "Added", {0, 0, 3});
    Step();
    // Counting instead of searching also catches a child that was listed twice when the list was
    // refreshed.
    std::vector<engine::GameObject*> listed = Listed(*g);
    for (engine::GameObject* child : parent->children())
        EXPECT_EQ(std::count(listed.begin(), listed.end(), child), 1) << child->name();

    engine::Destroy(parent->GetChild(0));
    Step(2);
    // With the first child gone, `GetChild(0)` is the former second one, so the expected list is
    // the two survivors in order.
    EXPECT_EQ(Listed(*g), (std::vector<engine::GameObject*>{parent->GetChild(0), added}));
}

// ---- Choosing the group

TEST_F(WaypointTest, TheNearestGroupByItsNearestPointWinsFromTheStart) {
    // With no group in the scene there is nothing to choose, and the result is null.
    EXPECT_EQ(zombie->FindClosestWaypoints(), nullptr);
    Group("Far", {{0, 0, 20}, {0, 0, 25}});
    WaypointGroup* near = Group("Near", {{0, 0, -30}, {4, 0, 3}});  // one point far, one at 5
    Group("AlsoAtFive", {{3, 0, 4}});                               // a tie keeps scene order
    EXPECT_EQ(zombie->FindClosestWaypoints(), near);  // before any frame: zombies choose at start
}

// An empty group has no distance to measure and scores 0, which beats the nearest real point at
// distance 2. Callers can therefore be handed a group without points.
TEST_F(WaypointTest, AGroupWithoutPointsScoresZero) {
    Group("Near", {{0, 0, 2}, {0, 0, 3}});
    WaypointGroup* empty = Group("Empty", {});
    EXPECT_EQ(zombie->FindClosestWaypoints(), empty);
}

// ---- Next point

TEST_F(WaypointTest, RandomNeverPicksTheCurrentPointAndSplitsEvenly) {
    ThreePoints();
    // A fixed seed makes the 400 picks repeatable. Two points are open in each round, so about 200
    // each is expected, and 150 leaves a wide margin for chance.
    engine::GlobalRandom().Seed(7);
    std::map<int, int> picks;
    for (int i = 0; i < 400; ++i) {
        Hold(*zombie, points[0]);
        const int next = Next(*zombie);
        ++picks[next];
        ASSERT_NE(next, 0);
        // Has to stop the test before `next` is used as an index, since -1 would read outside
        // `points`.
        ASSERT_NE(next, -1);
        EXPECT_FALSE(points[0]->isOccupied);
        EXPECT_EQ(points[next]->occupiedBy.Get(), &zombie->gameObject());
        // Frees the picked point by hand, because `Hold` at the top of the loop moves the zombie
        // back to point 0 without releasing anything.
        points[next]->isOccupied = false;
        points[next]->occupiedBy = nullptr;
    }
    EXPECT_GT(picks[1], 150);
    EXPECT_GT(picks[2], 150);
}

TEST_F(WaypointTest, SequentialVisitsInListOrderAndWraps) {
    ThreePoints();
    zombie->behaviourSettings.randomWaypoint = false;
    std::vector<int> visits;
    // With no point held at first, the walk begins at index 0; after 2 it wraps around, giving 0,
    // 1, 2, 0, 1.
    for (int i = 0; i < 5; ++i) visits.push_back(Next(*zombie));
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(zombie->lastWaypointPos, points[1]->transform().position());
    // Five moves must leave one claim, the latest, because each move frees the point before it.
    const int held = static_cast<int>(std::count_if(points.begin(), points.end(), [](Waypoint* p) { return p->isOccupied; }));
    EXPECT_EQ(held, 1);
}

struct ModeCase {
    const char* name;
    bool random;
};

class WaypointModeTest : public WaypointTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WaypointModeTest, APointHeldByAnotherZombieIsSkippedUntilItMovesOn) {
    ThreePoints();
    SensesZombie* other = MakeZombie("Other", {0, 0, 16});
    other->waypoints = group;
    other->behaviourSettings.randomWaypoint = false;
    zombie->behaviourSettings.randomWaypoint = GetParam().random;
    Hold(*other, points[1]);
    // Twenty picks give a random choice that ignored the other's claim ample chance to land on 1.
    // In sequential mode the zombie alternates between 0 and 2.
    for (int i = 0; i < 20; ++i) EXPECT_NE(Next(*zombie), 1);
    EXPECT_EQ(points[1]->occupiedBy.Get(), &other->gameObject());

    // The first zombie holds 0 or 2 by now and the other is leaving 1, so one point is left for it
    // to take.
    const int moved = Next(*other);
    EXPECT_NE(moved, 1);
    EXPECT_NE(moved, -1);
    EXPECT_FALSE(points[1]->isOccupied);  // free again once its zombie moved on
}

INSTANTIATE_TEST_SUITE_P(Modes, WaypointModeTest,
                         ::testing::Values(ModeCase{"random", true}, ModeCase{"sequential", false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(WaypointTest, WithEveryOtherPointTakenARandomZombieStaysWhereItIs) {
    ThreePoints();
    SensesZombie* other = MakeZombie("Other", {0, 0, 16});
    SensesZombie* third = MakeZombie("Third", {0, 0, 18});
    Hold(*other, points[1]);
    Hold(*third, points[2]);
    Hold(*zombie, points[0]);
    // Moves the zombie away from all three points, so the returned (1, 0, 1) can only be its own
    // position and not that of the point it holds.
    PlaceZombie(*zombie, {1, 0, 1});
    EXPECT_EQ(zombie->NextWaypoint(), std::optional<engine::Vector3>(engine::Vector3(1, 0, 1)));
    EXPECT_EQ(points[0]->occupiedBy.Get(), &zombie->gameObject());
    EXPECT_EQ(zombie->nextWaypoint.Get(), points[0]);
}

TEST_F(WaypointTest, ReleasingFreesOnlyThePointTheZombieStillHolds) {
    ThreePoints();
    Hold(*zombie, points[0]);
    zombie->ReleaseWaypoint();
    EXPECT_FALSE(points[0]->isOccupied);
    EXPECT_EQ(points[0]->occupiedBy.Get(), nullptr);

    SensesZombie* other = MakeZombie("Other", {0, 0, 16});
    Hold(*other, points[0]);  // taken over since
    // The point now names the other zombie as its holder, so this release must leave both the flag
    // and the holder as they are.
    zombie->ReleaseWaypoint();
    EXPECT_TRUE(points[0]->isOccupied);
    EXPECT_EQ(points[0]->occupiedBy.Get(), &other->gameObject());
}

TEST_F(WaypointTest, AGroupOfOnePointIsRefusedWithOneErrorUntilAGroupServes) {
    WaypointGroup* single = Group("Single", {{0, 0, 8}});
    zombie->waypoints = single;
    const std::string error = "[AI Waypoint] Could not set next waypoint!";
    // Counts lines that match in both level and full text, so other errors in the log do not
    // affect the result.
    auto errors = [&] {
        int n = 0;
        for (const engine::LogMessage& line : logs.lines())
            if (line.level == engine::LogLevel::Error && line.Formatted() == error) ++n;
        return n;
    };
    // The refusal repeats on each call but is logged the first time only, and the single point
    // must not be claimed along the way.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(zombie->NextWaypoint(), std::nullopt);
    EXPECT_EQ(errors(), 1);
    EXPECT_FALSE(single->Waypoints[0]->isOccupied);
    EXPECT_EQ(zombie->nextWaypoint.Get(), nullptr);

    ThreePoints();
    // A successful pick ends the silence: when the group is then taken away, the next failure logs
    // again and the one after it does not, making 2 in total.
    EXPECT_NE(Next(*zombie), -1);
    zombie->waypoints = nullptr;
    EXPECT_EQ(zombie->NextWaypoint(), std::nullopt);
    EXPECT_EQ(zombie->NextWaypoint(), std::nullopt);
    EXPECT_EQ(errors(), 2);
}

// ---- Meals

struct MealCase {
    const char* name;
    engine::Vector2 seconds;
    int healthLow;
    int healthHigh;
    // The expected bounds are given separately from the input ranges, because a reversed range or
    // an excluded upper end makes them differ.
    float minSeconds;
    float maxSeconds;
    int minHealth;
    int maxHealth;  // inclusive
};

class HungerPointMealTest : public testhost::EngineTest, public ::testing::WithParamInterface<MealCase> {};

TEST_P(HungerPointMealTest, DrawsWithinTheRanges) {
    const MealCase& c = GetParam();
    NewScene();
    auto* spot = Spawn("Food")->AddComponent<HungerPoint>();
    spot->hungerPoints = c.seconds;
    spot->healthRecover = {c.healthLow, c.healthHigh};
    engine::GlobalRandom().Seed(3);
    // Each extreme starts at the opposite end of its range, so it has to be moved by actual draws
    // before the spread checks below can pass.
    float lowest = c.maxSeconds, highest = c.minSeconds;
    int fewest = c.maxHealth, most = c.minHealth;
    for (int i = 0; i < 500; ++i) {
        const HungerPoint::HungerPoints meal = spot->GetHungerPoints();
        lowest = std::min(lowest, meal.hungerPoints);
        highest = std::max(highest, meal.hungerPoints);
        fewest = std::min(fewest, meal.healthPoints);
        most = std::max(most, meal.healthPoints);
    }
    const float rounding = 1e-4f * c.maxSeconds;  // the blend of the two ends may land one ulp out
    EXPECT_GE(lowest, c.minSeconds - rounding);
    EXPECT_LE(highest, c.maxSeconds + rounding);
    EXPECT_GE(fewest, c.minHealth);
    EXPECT_LE(most, c.maxHealth);
    // The draws spread over the whole range, not one end of it.
    EXPECT_LE(lowest, c.minSeconds + (c.maxSeconds - c.minSeconds) * 0.05f);
    // For 60 to 120 the outer 5% is 3 seconds, so some draw must reach 63 or less and another 117
    // or more. With 500 draws, missing either end is very unlikely.
    EXPECT_GE(highest, c.maxSeconds - (c.maxSeconds - c.minSeconds) * 0.05f);
    EXPECT_EQ(fewest, c.minHealth);
    EXPECT_EQ(most, c.maxHealth);
}

// The upper health value is excluded, so 20 to 40 yields 20 to 39 and 0 to 2 yields 0 or 1.
// Reversed health always gives its first value, 40, while reversed seconds still cover 60 to 120.
INSTANTIATE_TEST_SUITE_P(Ranges, HungerPointMealTest,
                         ::testing::Values(MealCase{"defaults", {60, 120}, 20, 40, 60, 120, 20, 39},
                                           MealCase{"reversed", {120, 60}, 40, 20, 60, 120, 40, 40},
                                           MealCase{"empty", {5, 5}, 7, 7, 5, 5, 7, 7},
                                           MealCase{"two_values", {0, 1}, 0, 2, 0, 1, 0, 1}),
                         [](const ::testing::TestParamInfo<MealCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
