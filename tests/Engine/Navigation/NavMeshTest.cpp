/*
 * Tests the navigation mesh itself: what a bake treats as floor or obstacle, what path and
 * position queries answer, how settings are read and how a baked file is stored and checked. The
 * first tests build colliders in code and bake them directly. The later ones write a scene file to
 * a temporary folder and load it, which either bakes the scene or reads the file lying beside it.
 * The mesh and its counters are static, so bakes are counted as differences.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Navigation/NavTestBase.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;

class NavMeshTest : public navtest::NavTest {};

TEST_F(NavMeshTest, PathAroundAWallIsLongerThanTheStraightLineAndKeepsClearOfIt) {
    Floor();
    Wall();
    ASSERT_TRUE(Bake());
    EXPECT_GT(NavMesh::polygonCount(), 0);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A way around the wall needs at least one bend besides the start and the end.
    ASSERT_GE(path.corners.size(), 3u);
    // The straight line is 16 long, so more than 17 proves a detour and less than 22 rules out a
    // needlessly wide one.
    EXPECT_GT(Length(path), 17.0f);
    EXPECT_LT(Length(path), 22.0f);
    EXPECT_LT(engine::Distance(path.corners.front(), {-8, 0, 0}), 0.05f);
    EXPECT_LT(engine::Distance(path.corners.back(), {8, 0, 0}), 0.05f);
    for (Vector3 c : path.corners) {
        EXPECT_FALSE(InsideWall(c)) << c.x << "," << c.z;
        EXPECT_NEAR(c.y, 0.0f, 0.05f) << "corners lie on the floor";
    }
}

// What stands on the floor across the straight line, and whether the mesh goes around it.
struct ObstacleCase {
    const char* name;
    int layer;
    // Loose is a moving body without a joint, Hinged is one held by a HingeJoint, and Kinematic is
    // moved by code instead of forces. The test adds components according to this value.
    enum Body { None, Loose, Hinged, Kinematic } body;
    bool trigger;
    bool blocks;
};

// Parameterized apart from NavMeshTest, because each case builds the same scene with a different
// kind of wall.
class NavMeshObstacleTest : public navtest::NavTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(NavMeshObstacleTest, StaticAndJointedCollidersBlockWhileLoosePropsTriggersAndIgnoredLayersDoNot) {
    const ObstacleCase& c = GetParam();
    Floor();
    engine::BoxCollider* wall = Wall(c.layer);
    wall->isTrigger = c.trigger;
    if (c.body != ObstacleCase::None) {
        auto* rb = wall->gameObject().AddComponent<engine::Rigidbody>();
        // Hinged and loose bodies are both non-kinematic here, so the joint alone makes the
        // difference between blocking and not blocking.
        rb->isKinematic = c.body == ObstacleCase::Kinematic;
        rb->useGravity = false;
        if (c.body == ObstacleCase::Hinged) wall->gameObject().AddComponent<engine::HingeJoint>();
    }
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    if (c.blocks) {
        EXPECT_GT(Length(path), 17.0f);
    } else {
        // An ignored wall leaves the straight line from -8 to 8: a length of 16 with just the
        // start and end corners.
        EXPECT_NEAR(Length(path), 16.0f, 0.05f);
        EXPECT_EQ(path.corners.size(), 2u);
    }
}

// Two of the layers look similar but differ: a collider on layer 10 cannot be walked on yet still
// blocks, while one on layer 11 is left out of the bake entirely.
INSTANTIATE_TEST_SUITE_P(
    Colliders, NavMeshObstacleTest,
    ::testing::Values(ObstacleCase{"default wall", 0, ObstacleCase::None, false, true},
                      ObstacleCase{"fence on a layer that is not walkable", 10, ObstacleCase::None, false, true},
                      ObstacleCase{"hinged door", 0, ObstacleCase::Hinged, false, true},
                      ObstacleCase{"kinematic body", 0, ObstacleCase::Kinematic, false, true},
                      ObstacleCase{"loose prop", 0, ObstacleCase::Loose, false, false},
                      ObstacleCase{"trigger volume", 0, ObstacleCase::None, true, false},
                      ObstacleCase{"creature layer", 11, ObstacleCase::None, false, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(NavMeshTest, UnreachableIslandGivesAPartialPathEndingAtTheNearestReachablePoint) {
    Floor();
    Box("Platform", {6, 1, 6}, {5, 2, 5});  // its top is 2 m up: too high to climb
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    // A partial path still returns true, so callers who need to know whether the target is reached
    // must look at the status.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, -8}, {6, 2, 6}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    Vector3 end = path.corners.back();
    EXPECT_NEAR(end.y, 0.0f, 0.05f) << "the path stays on the floor";
    // The platform reaches 2.5 out from its centre to each side and 2 up, so a path ending on the
    // floor outside it stays farther than 2.5 from the target.
    EXPECT_GT(engine::Distance(end, {6, 2, 6}), 2.5f);
    // The platform's corner is about 3.54 from its centre, so 4.5 leaves roughly one more unit for
    // the agent's clearance.
    EXPECT_LT(engine::Distance(end, {6, 0, 6}), 4.5f) << "it ends beside the platform";
}

TEST_F(NavMeshTest, WithoutAMeshEveryQueryAnswersNoPath) {
    Floor();  // never baked
    EXPECT_FALSE(NavMesh::HasMesh());
    NavMeshPath path;
    // The path is filled with a false success first, so the test notices if a failed query leaves
    // old corners or an old status behind.
    path.corners = {{1, 2, 3}};
    path.status = NavMeshPathStatus::PathComplete;
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    engine::NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, SceneWithNothingWalkableLogsOnceAndHasNoMesh) {
    Box("Fence", {0, 1, 0}, {10, 2, 1}, 10);
    // The box sits on a layer that may not be walked on, so there is a collider to bake but no
    // surface, and the bake reports failure.
    EXPECT_FALSE(Bake());
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_EQ(logs.Count("nothing walkable"), 1) << logs.Dump();
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    Floor();
    Wall();
    ASSERT_TRUE(Bake());
    engine::NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 2}, hit, 3)) << "inside the wall";
    EXPECT_FALSE(InsideWall(hit.position));
    // The reported distance runs from the queried point to the point found, not to some other
    // reference.
    EXPECT_NEAR(hit.distance, engine::Distance(hit.position, {0, 0, 2}), 1e-4f);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 2}, hit, 0.5f)) << "the wall's middle is more than 0.5 m from the mesh";
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 40}, hit, 5));
}

TEST_F(NavMeshTest, BakingTheSameSceneTwiceGivesTheSamePaths) {
    Floor();
    Wall();
    Box("Crate", {-4, 0.5f, 5}, {1, 1, 1});
    ASSERT_TRUE(Bake());
    // Taken after the first bake, so the later check proves that the second call really baked
    // again instead of keeping the mesh.
    const int bakes = NavMesh::bakeCount();
    const int polys = NavMesh::polygonCount();
    NavMeshPath first, second;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 7}, {8, 0, -3}, first));
    ASSERT_TRUE(Bake());
    EXPECT_EQ(NavMesh::bakeCount(), bakes + 1);
    EXPECT_EQ(NavMesh::polygonCount(), polys);
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 7}, {8, 0, -3}, second));
    ASSERT_EQ(first.corners.size(), second.corners.size());
    // The corners must match to the bit, so the bake may not depend on anything that varies
    // between runs over the same colliders.
    for (size_t i = 0; i < first.corners.size(); ++i) EXPECT_TRUE(engine::ExactlyEqual(first.corners[i], second.corners[i]));
}

TEST_F(NavMeshTest, LargeFloorIsBakedInTiles) {
    Floor(120);
    // The block covers 8 to 12 on both axes and so stands right on the diagonal that the path
    // would otherwise follow.
    Box("Block", {10, 2, 10}, {4, 4, 4});
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-55, 0, -55}, {55, 0, 55}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The diagonal is 110 * sqrt(2), about 155.6. Up to 2 extra is allowed for the bend around the
    // block and for small deviations where the path crosses tiles.
    EXPECT_NEAR(Length(path), engine::Distance(Vector3{-55, 0, -55}, Vector3{55, 0, 55}), 2.0f);
}

// ---- Settings

TEST_F(NavMeshTest, ReadSettingsKeepsTheDefaultOfEachBadMemberAndLogsIt) {
    // The text mixes good and bad members: a string for a number, a slope out of range, a
    // fractional layer mask and an unknown name. The good radius and climb must survive next to
    // them.
    auto s = NavMesh::ReadSettings(
        R"({"agentRadius": 0.5, "cellSize": "big", "agentSlope": 120, "walkableLayers": 3.5, "ignoreLayers": -1, "bogus": 1, "agentClimb": 0.4})",
        "Yard");
    const engine::NavMeshBuildSettings defaults;
    EXPECT_FLOAT_EQ(s.agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(s.agentClimb, 0.4f);
    EXPECT_FLOAT_EQ(s.cellSize, defaults.cellSize);
    EXPECT_FLOAT_EQ(s.agentSlope, defaults.agentSlope);
    EXPECT_EQ(s.walkableLayers, defaults.walkableLayers);
    // -1 is accepted as a mask with all 32 bits set, so it is not among the four errors.
    EXPECT_EQ(s.ignoreLayers, 0xffffffffu);
    EXPECT_EQ(logs.Errors().size(), 4u) << logs.Dump();
    for (const char* member : {"\"cellSize\"", "\"agentSlope\"", "\"walkableLayers\"", "\"bogus\""})
        EXPECT_EQ(logs.Count(member), 1) << member;
    EXPECT_TRUE(logs.Contains("Yard"));
}

// A settings text together with the number of errors that reading it must log.
struct BrokenSettingsCase {
    const char* name;
    const char* json;
    int errors;
};

class NavMeshBrokenSettingsTest : public navtest::NavTest, public ::testing::WithParamInterface<BrokenSettingsCase> {};

TEST_P(NavMeshBrokenSettingsTest, UnusableTextGivesTheDefaults) {
    auto s = NavMesh::ReadSettings(GetParam().json, "Yard");
    const engine::NavMeshBuildSettings d;
    // Falling back to the defaults must cover the agent's size as well as the cell size, whichever
    // of them was wrong.
    EXPECT_FLOAT_EQ(s.agentRadius, d.agentRadius);
    EXPECT_FLOAT_EQ(s.agentHeight, d.agentHeight);
    EXPECT_FLOAT_EQ(s.cellSize, d.cellSize);
    EXPECT_FLOAT_EQ(s.cellHeight, d.cellHeight);
    EXPECT_EQ(static_cast<int>(logs.Errors().size()), GetParam().errors) << logs.Dump();
}

// The height of 0.2 is a proper number and is refused only in relation to the cell height, so the
// check has to look at both values. The last case counts two errors because each bad member is
// logged separately.
INSTANTIATE_TEST_SUITE_P(Texts, NavMeshBrokenSettingsTest,
                         ::testing::Values(BrokenSettingsCase{"empty", "", 0}, BrokenSettingsCase{"broken json", "{\"agentRadius\": ", 1},
                                           BrokenSettingsCase{"not an object", "[1, 2]", 1},
                                           BrokenSettingsCase{"agent lower than three cells", R"({"agentHeight": 0.2})", 1},
                                           BrokenSettingsCase{"nan and null", R"({"agentRadius": null, "cellSize": -1})", 2}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Baked file beside the scene

class NavMeshBakedFileTest : public navtest::NavTest {
protected:
    // The folder and the scene file have to exist before a load, and the registry maps the name
    // Yard to the path that is looked up under the root.
    void SetUp() override {
        NavTest::SetUp();
        std::filesystem::create_directories(tempRoot / "Scenes");
        WriteScene(20);
        engine::Assets::SetRoot(tempRoot);
        engine::Runtime::Get().SetSceneRegistry({{"Yard", "Scenes/Yard", 0}});
    }
    // Writes the scene with a square floor of the given size. The floor is 1 thick and centred at
    // y = -0.5, so its top is at 0, and the wall covers x from -1 to 1 and z from -4 to 4.
    // Changing the size changes the colliders without moving the wall.
    void WriteScene(float floorSize) {
        std::ofstream(tempRoot / "Scenes/Yard.json")
            << R"({"settings": {"navigation": {"agentRadius": 0.4}}, "objects": [
              {"id": 1, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [)"
            << floorSize << ", 1, " << floorSize << R"(]}}]},
              {"id": 2, "name": "Wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 8]}}]}]})";
    }
    std::filesystem::path File() const { return tempRoot / "Scenes/Yard.navmesh"; }
    // Returns the scene that is active after the load. The reference belongs to the runtime, so it
    // should not be used after a further load.
    engine::Scene& Load() {
        EXPECT_TRUE(engine::Runtime::Get().LoadSceneNow("Yard"));
        return *engine::Runtime::Get().activeScene();
    }
    // The same route is queried each time, straight across the wall, so results before and after a
    // reload can be compared.
    NavMeshPath Path() {
        NavMeshPath p;
        EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, p));
        return p;
    }
};

TEST_F(NavMeshBakedFileTest, SceneLoadBakesAndAWrittenFileIsReadBackInsteadOfBaking) {
    const int bakes = NavMesh::bakeCount();
    engine::Scene& scene = Load();
    EXPECT_EQ(NavMesh::bakeCount(), bakes + 1) << "loading a scene bakes it";
    NavMeshPath baked = Path();
    // The file is written from the mesh that the load has just baked, so the scene must still be
    // the loaded one.
    ASSERT_TRUE(NavMesh::WriteBakedFile(scene));
    ASSERT_TRUE(std::filesystem::exists(File()));

    Load();
    // The count is unchanged since the first load, which separates reading the file from quietly
    // baking the same mesh again.
    EXPECT_EQ(NavMesh::bakeCount(), bakes + 1) << "the file was read";
    NavMeshPath read = Path();
    ASSERT_EQ(read.corners.size(), baked.corners.size());
    for (size_t i = 0; i < read.corners.size(); ++i) EXPECT_TRUE(engine::ExactlyEqual(read.corners[i], baked.corners[i]));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Describes one way to spoil a baked file and the words that the resulting log line must contain.
struct BadFileCase {
    const char* name;
    enum Damage { Truncate, FlipByte, OtherScene, Garbage } damage;
    const char* reason;
};

class NavMeshBadFileTest : public NavMeshBakedFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(NavMeshBadFileTest, IsRefusedWithOneLineAndTheSceneIsBakedAgain) {
    engine::Scene& scene = Load();
    ASSERT_TRUE(NavMesh::WriteBakedFile(scene));
    // The size is taken while the file is still whole; half of it is the cut for one case and the
    // position of the changed byte for another.
    const auto size = std::filesystem::file_size(File());
    switch (GetParam().damage) {
        case BadFileCase::Truncate: std::filesystem::resize_file(File(), size / 2); break;
        case BadFileCase::FlipByte: {
            // Opening for both reading and writing keeps the existing content; opening for output
            // alone would empty the file.
            std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(size / 2));
            f.put('\x5a');
            break;
        }
        // The baked file itself stays intact here. The floor grows from 20 to 24, so the file no
        // longer matches the scene's colliders.
        case BadFileCase::OtherScene: WriteScene(24); break;
        case BadFileCase::Garbage: std::ofstream(File(), std::ios::binary | std::ios::trunc) << "not a mesh at all"; break;
    }
    const int bakes = NavMesh::bakeCount();
    // Messages from the first load and the write are dropped, so the single error expected below
    // comes from the second load.
    logs.Clear();
    Load();
    EXPECT_EQ(NavMesh::bakeCount(), bakes + 1);
    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_NE(logs.Errors()[0].find("baked file of \"Yard\""), std::string::npos) << logs.Errors()[0];
    // The log must give the right reason, so that a file that is broken can be told from one that
    // is merely out of date.
    EXPECT_NE(logs.Errors()[0].find(GetParam().reason), std::string::npos) << logs.Errors()[0];
    EXPECT_GT(Length(Path()), 17.0f) << "the rebaked mesh still goes around the wall";
}

// Three cases share one reason because the content itself is unusable; the changed scene has its
// own, since its file is readable but belongs to different colliders.
INSTANTIATE_TEST_SUITE_P(Damage, NavMeshBadFileTest,
                         ::testing::Values(BadFileCase{"truncated", BadFileCase::Truncate, "damaged"},
                                           BadFileCase{"flipped byte", BadFileCase::FlipByte, "damaged"},
                                           BadFileCase{"scene changed since", BadFileCase::OtherScene, "other colliders"},
                                           BadFileCase{"garbage", BadFileCase::Garbage, "damaged"}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
