/*
 * Checks two look-ups in Utilities: the texture of the terrain layer that weighs most at a point,
 * and the camera of the player's rig. The terrain cases shrink the alphamap to one cell, so the
 * weights alone decide the result. The camera test builds its scene in stages and asks again after
 * each one.
 */
#include "Core/Helpers/Utilities.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Texture.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Terrain;
using engine::Texture;
using Kestrane::Utility::Utilities;

struct TerrainTexCase {
    const char* name;
    int layers;                 // layers given a texture
    // One weight per layer, in layer order.
    std::vector<float> weights;  // the one cell's weights
    int expected;               // the layer whose texture comes back, -1 for none
};

// One alphamap cell covering the whole terrain, so every point reads the case's weights.
class UtilitiesTerrainTest : public testhost::EngineTest, public ::testing::WithParamInterface<TerrainTexCase> {};

TEST_P(UtilitiesTerrainTest, TerrainPosToTexGivesTheHeaviestLayersTexture) {
    const TerrainTexCase& c = GetParam();
    NewScene();
    auto* terrain = Spawn("Ground")->AddComponent<Terrain>();
    // The look-up needs only the terrain's data and works on a disabled component.
    terrain->SetEnabled(false);
    terrain->size = {8, 1, 8};
    for (int i = 0; i < c.layers; ++i) terrain->layers.push_back(Texture::Create("Layer" + std::to_string(i), 2, 2));
    terrain->alphamapWidth = terrain->alphamapHeight = 1;
    terrain->alphamap = c.weights;
    // The point lies inside the 8 by 8 ground.
    auto texture = Utilities::TerrainPosToTex(terrain, {3, 0, 5});
    if (c.expected < 0) {
        EXPECT_EQ(texture, nullptr);
    } else {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->name(), "Layer" + std::to_string(c.expected));
    }
}

// Only a strictly larger weight takes over from a lower layer. With 0.2, 0.4, 0.4 layer 1 beats
// layer 0 and layer 2 merely equals it, so 1 is the answer. With all zeros nothing beats layer 0.
INSTANTIATE_TEST_SUITE_P(
    Weights, UtilitiesTerrainTest,
    ::testing::Values(TerrainTexCase{"all zero gives the first layer", 3, {0, 0, 0}, 0},
                      TerrainTexCase{"the largest weight wins", 3, {0.1f, 0.2f, 0.7f}, 2},
                      TerrainTexCase{"a tie goes to the lower layer", 3, {0.2f, 0.4f, 0.4f}, 1},
                      TerrainTexCase{"no layers give none", 0, {}, -1}),
    [](const ::testing::TestParamInfo<TerrainTexCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST(UtilitiesTerrainNullTest, NoTerrainGivesNone) { EXPECT_EQ(Utilities::TerrainPosToTex(nullptr, {}), nullptr); }

class UtilitiesCameraTest : public testhost::EngineTest {};

TEST_F(UtilitiesCameraTest, MainPlayerCameraIsTheRigsCameraOrNone) {
    NewScene();
    EXPECT_EQ(Utilities::MainPlayerCamera(), nullptr);
    engine::GameObject* rig = Spawn("PlayerRig");
    auto* scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
    // A camera outside the rig, which must not be taken as a substitute while MainCamera is unset.
    auto* other = Spawn("Other")->AddComponent<engine::Camera>();
    (void)other;
    EXPECT_EQ(Utilities::MainPlayerCamera(), nullptr) << "a rig without its camera set";
    auto* camera = Spawn("MainCamera", rig)->AddComponent<engine::Camera>();
    // The camera counts from this assignment on. Being a child of the rig is not what the test
    // relies on.
    scripts->MainCamera = camera;
    EXPECT_EQ(Utilities::MainPlayerCamera(), camera);
}

}  // namespace
