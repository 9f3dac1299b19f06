/*
 * Checks the level and surface normal that a water volume reports, over a table of flag and parent
 * combinations. Each case places a trigger at y 2, with or without a parent at y 5, queries two
 * distant points, then lowers the object that sets the level and queries again.
 */
#include "Engine/Physics/WaterVolume.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vector3;

struct LevelCase {
    const char* name;
    bool levelFromParent;
    bool hasParent;
    float expected;  // the trigger sits at y 2 under a surface at y 5
};

class WaterLevelTest : public physicstest::PhysicsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WaterLevelTest, TheSurfaceIsTheObjectsOrItsParentsHeight) {
    const LevelCase& c = GetParam();
    engine::GameObject* surface = nullptr;
    if (c.hasParent) {
        surface = Spawn("Surface");
        surface->transform().SetPosition({10, 5, 0});
    }
    engine::GameObject* trigger = Spawn("Trigger", surface);
    // The case with an unused parent expects 2, which fits a world position; one relative to the
    // parent would give 5 + 2 = 7.
    trigger->transform().SetPosition({10, 2, 0});
    auto* water = trigger->AddComponent<engine::WaterVolume>();
    water->levelFromParent = c.levelFromParent;

    // One point is below the surface and one above it, far apart in x, so a level that depended on
    // the point would fail.
    for (Vector3 point : {Vector3{10, -3, 0}, Vector3{-40, 9, 7}}) {
        EXPECT_FLOAT_EQ(water->GetWaterLevel(point), c.expected) << "level everywhere";
        EXPECT_TRUE(water->GetSurfaceNormal(point) == Vector3::Up());
    }
    // The level follows the surface object when it moves (a draining pool).
    engine::Transform& moved = c.levelFromParent && c.hasParent ? surface->transform() : trigger->transform();
    // Only the object that sets the level moves: the parent goes from 5 to 4, or the trigger from
    // 2 to 1.
    moved.SetPosition(moved.position() - Vector3{0, 1, 0});
    EXPECT_FLOAT_EQ(water->GetWaterLevel({10, 0, 0}), c.expected - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterLevelTest,
                         ::testing::Values(LevelCase{"OwnHeight", false, false, 2},
                                           LevelCase{"OwnHeightDespiteAParent", false, true, 2},
                                           LevelCase{"ParentsHeight", true, true, 5},
                                           LevelCase{"OwnHeightWithoutAParent", true, false, 2}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

}  // namespace
