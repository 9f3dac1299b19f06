/*
 * Builds a small height grid with painted layers and checks it as a surface to sample, cast at and
 * rest on, and as a map of layer weights. The fixture leaves the terrain disabled, so a test can
 * alter or spoil its fields before enabling it. The parameterised suites use this to look up each
 * cell and to check that a bad grid logs one error and disables only the part that depends on it.
 * One case loads a terrain from scene data instead.
 */
#include "Engine/Physics/Terrain.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Physics;
using engine::Terrain;
using engine::Texture;
using engine::Vector3;

// A 10 × 10 terrain with its corner at (-5, 1, -5), 3 × 3 heights rising along x from 0 to 4 m,
// and a 2 × 2 alphamap of three layers.
class TerrainTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        object = Spawn("Ground");
        object->transform().SetPosition({-5, 1, -5});
        terrain = object->AddComponent<Terrain>();
        // Off while the fields are filled in, so that it is not brought up from a half-written
        // grid.
        terrain->SetEnabled(false);
        terrain->size = {10, 4, 10};
        terrain->heightmapResolution = 3;
        // One row of three per z line, as fractions of the 4 m height. The columns stand at x =
        // -5, 0 and 5, and the object's own y of 1 is added, giving world heights of 1, 3 and 5.
        terrain->heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
        // The layer count sets the stride of the weights below: 2 * 2 cells of 3 make 12 values.
        for (const char* name : {"Grass", "Mud", "Rock"})
            terrain->layers.push_back(Texture::Create(name, 4, 4));
        terrain->alphamapWidth = 2;
        terrain->alphamapHeight = 2;
        // Cells row by row along z: (x0,z0) (x1,z0) (x0,z1) (x1,z1).
        terrain->alphamap = {0, 0, 0,  0.2f, 0.7f, 0.1f,  0.4f, 0.2f, 0.4f,  0, 0.3f, 0.9f};
    }
    void Enable() { terrain->SetEnabled(true); }
    engine::GameObject* object = nullptr;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, HeightsFollowTheGridAndRaysAndBodiesMeetTheSurface) {
    Enable();
    EXPECT_NEAR(terrain->SampleHeight({-5, 0, 0}), 1, 1e-5f);
    EXPECT_NEAR(terrain->SampleHeight({0, 0, 3}), 3, 1e-5f);
    // Halfway between the columns at x = 0 and x = 5, so halfway between 3 and 5.
    EXPECT_NEAR(terrain->SampleHeight({2.5f, 0, -4}), 4, 1e-5f);
    EXPECT_NEAR(terrain->SampleHeight({50, 0, 0}), 5, 1e-5f) << "held at the edge";

    for (float x : {-4.0f, 0.0f, 2.5f}) {
        auto hit = Physics::Raycast({x, 20, 1}, {0, -1, 0});
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_EQ(hit->collider, terrain);
        EXPECT_NEAR(hit->point.y, terrain->SampleHeight({x, 0, 1}), 0.01f) << x;
    }
    // Sampling holds the edge height beyond the border, but the collider ends at x = 5.
    EXPECT_FALSE(Physics::Raycast({7, 20, 0}, {0, -1, 0}).has_value()) << "nothing beyond the terrain";

    engine::GameObject* ball = Spawn("Ball");
    ball->transform().SetPosition({-4, 4, 0});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    // Held on its vertical line, so it settles where it landed.
    ball->AddComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints(
        int(engine::RigidbodyConstraints::FreezePositionX) | int(engine::RigidbodyConstraints::FreezePositionZ));
    StepSeconds(1.5);
    // The surface at x = -4 is 1.4 high. On a slope the centre sits slightly more than one radius
    // above the point below it, about 0.27 here, which the tolerance covers.
    EXPECT_NEAR(ball->transform().position().y, terrain->SampleHeight({-4, 0, 0}) + 0.25f, 0.1f)
        << "it rests on the slope";
}

TEST_F(TerrainTest, WeightsAreReadAtTheCellUnderThePoint) {
    Enable();
    // Neither value is a valid cell, so an output left unwritten would fail the checks.
    int x = -1, z = -1;
    // The cells are 5 m wide and split at 0, so x = 0.1 is just inside the second column, while z
    // = -4.9 is in the first row.
    terrain->AlphamapCell({0.1f, 0, -4.9f}, x, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(terrain->WeightsAt({0.1f, 0, -4.9f}), (std::vector<float>{0.2f, 0.7f, 0.1f}));
    terrain->AlphamapCell({-20, 0, 40}, x, z);
    EXPECT_EQ(x, 0) << "off the terrain reads the edge cell";
    EXPECT_EQ(z, 1);
}

TEST_F(TerrainTest, ATerrainFromSceneDataCollidesAndPaints) {
    engine::Assets::SetRoot(SHIPWRECK_FIXTURES_DIR);
    engine::Runtime::Get().SetSceneRegistry({{"PhysicsTerrain", "Scenes/PhysicsTerrain", 0}});
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("PhysicsTerrain"));
    ASSERT_TRUE(logs.Errors().empty()) << logs.Dump();
    auto* ground = engine::Runtime::Get().Find("Ground")->GetComponent<Terrain>();
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->layers.size(), 2u);
    ASSERT_TRUE(ground->layers[1]);
    EXPECT_TRUE(ground->layers[1]->Is2D());
    // Heights rise along z from 0 to 2 m.
    auto hit = Physics::Raycast({0, 10, 2}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->point.y, 1.5f, 0.01f);
    EXPECT_EQ(ground->HeaviestLayerAt({-3, 0, 0}), 0);
    EXPECT_EQ(ground->HeaviestLayerAt({3, 0, 0}), 1);
}

struct LayerCase {
    const char* name;
    Vector3 point;
    int layer;
};

class TerrainLayerTest : public TerrainTest, public ::testing::WithParamInterface<LayerCase> {};

// Depends on the fixture's weights: editing the alphamap there changes the answers expected here.
TEST_P(TerrainLayerTest, TheHeaviestLayerWinsAndTheFirstOnATie) {
    Enable();
    EXPECT_EQ(terrain->HeaviestLayerAt(GetParam().point), GetParam().layer);
}

// Points at plus or minus 4 fall one in each cell. The tie is 0.4, 0.2, 0.4, where layers 0 and 2
// are equal and 0 wins; the last cell's 0, 0.3, 0.9 shows that the search reaches the final layer.
INSTANTIATE_TEST_SUITE_P(
    Cells, TerrainLayerTest,
    ::testing::Values(LayerCase{"all zero weights give the first layer", {-4, 0, -4}, 0},
                      LayerCase{"one clear winner", {4, 0, -4}, 1},
                      LayerCase{"a tie goes to the first", {-4, 0, 4}, 0},
                      LayerCase{"the last layer can win", {4, 0, 4}, 2}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return testhost::CaseName(info.index, info.param.name); });

struct BadGridCase {
    const char* name;
    // Run on the terrain while it is still disabled, so enabling it is the first time the bad
    // value is met.
    std::function<void(Terrain&)> spoil;
    const char* field;  // named in the one error
    bool collides;      // the heights are still usable
};

class TerrainBadGridTest : public TerrainTest, public ::testing::WithParamInterface<BadGridCase> {};

TEST_P(TerrainBadGridTest, IsOneErrorNamingTheFieldAndNothingElseBreaks) {
    const BadGridCase& c = GetParam();
    c.spoil(*terrain);
    // Opened just before enabling, so it holds only what the bad grid causes.
    testhost::LogCapture log;
    Enable();
    // Several steps, so an error repeated on each one would break the count of one.
    Step(3);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << log.Dump();
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_EQ(Physics::Raycast({0, 20, 0}, {0, -1, 0}).has_value(), c.collides);
    if (c.collides) {
        EXPECT_TRUE(terrain->WeightsAt({0, 0, 0}).empty());
    }
    // Bad heights leave the weights usable, so the clear winner, layer 1, is still found. A bad
    // alphamap gives no weights, and the answer falls back to layer 0.
    EXPECT_EQ(terrain->HeaviestLayerAt({4, 0, -4}), c.collides ? 0 : 1);
}

// The grid needs 3 * 3 = 9 heights and 12 weights, so 8 and 5 are too few. A resolution of 2^30
// would call for 2^60 heights, far more than a 32-bit count can hold. Height 4 is the middle of
// the grid, right under the ray at the origin.
INSTANTIATE_TEST_SUITE_P(
    Grids, TerrainBadGridTest,
    ::testing::Values(
        BadGridCase{"too few heights", [](Terrain& t) { t.heights.pop_back(); }, "heights has 8 values", false},
        BadGridCase{"a huge resolution", [](Terrain& t) { t.heightmapResolution = 1 << 30; }, "heightmapResolution",
                    false},
        BadGridCase{"a height that is not a number", [](Terrain& t) { t.heights[4] = std::nanf(""); }, "heights",
                    false},
        BadGridCase{"too few weights", [](Terrain& t) { t.alphamap.resize(5); }, "alphamap has 5 weights", true},
        BadGridCase{"a negative alphamap size", [](Terrain& t) { t.alphamapWidth = -2; }, "alphamapWidth", true}),
    [](const ::testing::TestParamInfo<BadGridCase>& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
