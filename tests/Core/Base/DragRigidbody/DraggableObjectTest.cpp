/*
 * Tests a draggable prop on its own, without the drag component: its buoyancy in a small pool, its
 * grab sound and events, and its save block. The fixture builds pool and cube with the cube
 * inactive, because the prop takes its settings when it is activated. A test therefore tunes the
 * fields first, then activates the cube, often through FloatFirstStep, and reads the body's
 * velocity, the voxels or the log. Gravity is off, so a vertical speed can only come from the
 * water. The last tests write a block with OnSave, and feed good and damaged blocks to OnLoad.
 */
#include "Core/Base/DragRigidbody/DraggableObject.h"

#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/WaterVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::DraggableObject;
using SoundType = DraggableObject::DragSoundType;

// A pool whose surface is at y 0 (a trigger reaching 4 m down) and a gravity-free unit cube whose
// centre sits at `cubeY`, built inactive so a test can tune the prop before its creation. One
// frame is one physics step of 0.02 s.
class DraggableObjectTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ties one frame to one physics step, which lets a test predict the speed gained in a
        // single Step().
        frameDelta = 0.02f;
        engine::InstallPhysics();
        NewScene();
        pool = Spawn("Pool");
        auto* trigger = pool->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        // Centre -2 with a height of 4 spans y -4 to 0, which puts the surface exactly at 0.
        trigger->center = {0, -2, 0};
        trigger->size = {10, 4, 10};
        water = pool->AddComponent<engine::WaterVolume>();

        cube = Spawn("Cube");
        // Must come before the components are added: on an active object they would be created
        // with their default settings, before the test could change them.
        cube->SetActive(false);
        // With its centre on the surface the unit cube reaches from -0.5 to 0.5, so half of it is
        // under water.
        cube->transform().SetPosition({0, 0, 0});
        box = cube->AddComponent<engine::BoxCollider>();
        body = cube->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        prop = cube->AddComponent<DraggableObject>();
    }

    // Activates the cube and steps until the water first pushes it.
    void FloatFirstStep() {
        cube->SetActive(true);
        // Stops at the first push, so the velocity holds one step's worth of force. The limit of
        // 10 also ends it for props that must not float, and those tests then find the velocity
        // still at 0.
        for (int i = 0; i < 10 && body->velocity().y == 0; ++i) Step();
    }

    engine::GameObject* pool = nullptr;
    engine::WaterVolume* water = nullptr;
    engine::GameObject* cube = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::Rigidbody* body = nullptr;
    DraggableObject* prop = nullptr;
};

TEST_F(DraggableObjectTest, AHalfSubmergedCubeGetsHalfItsBuoyancyAndMidwayDrag) {
    // Set before activation, so that the prop takes it as the dry value from which the drag in
    // water is blended.
    body->angularDrag = 0.05f;
    FloatFirstStep();
    ASSERT_EQ(prop->water.Get(), water);
    EXPECT_EQ(prop->voxels.size(), 8u);
    // Full buoyancy: mass / density x water density x 9.81 = 13.08 m/s²; one step of half of it.
    const float full = 1.0f / 0.75f * 1.0f * 9.81f;
    // Half of 13.08 is 6.54 m/s², and over 0.02 s that gives about 0.131 m/s. A second step of
    // force would double it, well outside the tolerance.
    EXPECT_NEAR(body->velocity().y, 0.5f * full * 0.02f, 0.003f);
    EXPECT_NEAR(body->drag, 0.5f, 1e-4f);
    // Halfway from the dry value to 1: 0.05 + 0.5 x 0.95 = 0.525. The linear drag above goes
    // halfway to 1 in the same manner and reaches 0.5.
    EXPECT_NEAR(body->angularDrag, 0.05f + 0.5f * (1 - 0.05f), 1e-4f);
}

TEST_F(DraggableObjectTest, LeavingTheWaterStopsTheForcesAndKeepsTheVoxels) {
    FloatFirstStep();
    ASSERT_TRUE(prop->water.IsValid());
    cube->transform().SetPosition({0, 20, 0});
    body->SetVelocity({});
    // A few steps for the physics to report that the cube has left the trigger.
    Step(3);
    EXPECT_FALSE(prop->water.IsValid());
    EXPECT_EQ(prop->voxels.size(), 8u);
    // Cleared once more, since a push from before the exit was noticed may have left some speed.
    // From here on a single further push would show as a velocity other than 0.
    body->SetVelocity({});
    Step(2);
    EXPECT_EQ(body->velocity().y, 0);
}

TEST_F(DraggableObjectTest, BuoyancyOffLeavesTheWaterUnread) {
    prop->enableBuoyancy = false;
    FloatFirstStep();
    EXPECT_FALSE(prop->water.IsValid());
    EXPECT_TRUE(prop->voxels.empty());
    EXPECT_EQ(body->velocity().y, 0);
}

// 2 over 1 x 0.5 x 1 gives 4. No step is taken, so the density must be worked out during the
// activation itself, from the mass and size set before it.
TEST_F(DraggableObjectTest, CalculatedDensityIsTheMassOverTheColliderVolume) {
    body->mass = 2;
    box->size = {1, 0.5f, 1};
    prop->calculateDensity = true;
    cube->SetActive(true);
    EXPECT_FLOAT_EQ(prop->density, 4.0f);
    EXPECT_TRUE(prop->BuoyancyConfigured());
}

// The voxel grid: its count per axis, and that it is centred on the bounds, so a fraction that is
// no whole divisor still covers them.
struct GridCase {
    std::string name;
    // Edge of a voxel as a fraction of the bounds; the count per axis is its inverse, rounded.
    float normalizedVoxelSize;
    size_t voxels;
};

class VoxelGridTest : public DraggableObjectTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(VoxelGridTest, CutsTheWholeBoundsIntoVoxels) {
    const GridCase& c = GetParam();
    prop->normalizedVoxelSize = c.normalizedVoxelSize;
    // A unit cube turned by 30 degrees has world bounds about 1.37 wide. The prop is therefore cut
    // with its rotation taken off, and the last check makes sure that it is put back.
    cube->transform().SetEulerAngles({0, 30, 0});
    FloatFirstStep();
    ASSERT_EQ(prop->voxels.size(), c.voxels);
    engine::Vector3 mean;
    for (const engine::Vector3& v : prop->voxels) mean += v;
    mean /= static_cast<float>(prop->voxels.size());
    EXPECT_LT(mean.Magnitude(), 1e-4f) << "the grid is centred on the prop";
    // The cube root turns the total back into the count per axis: 27 gives 3, so a voxel is 1/3
    // high and not the 0.3 that was asked for. Three voxels of 0.3 would leave a tenth of the
    // height uncovered.
    const float count = std::cbrt(static_cast<float>(c.voxels));
    EXPECT_NEAR(prop->voxelSize.y, 1.0f / count, 1e-4f);
    EXPECT_NEAR(cube->transform().eulerAngles().y, 30, 1e-3f) << "the rotation comes back after the cut";
}

// The total is the count per axis cubed: 0.25 gives 4 and 64, while 0.3 gives 3.33, rounded to 3
// and 27. The tie at 2.5 goes down to 2, so 0.4 yields the same 8 as 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, VoxelGridTest,
                         ::testing::Values(GridCase{"half_gives_8", 0.5f, 8}, GridCase{"quarter_gives_64", 0.25f, 64},
                                           GridCase{"whole_gives_1", 1.0f, 1},
                                           GridCase{"0_3_gives_3_per_axis", 0.3f, 27},
                                           GridCase{"0_4_rounds_2_5_to_2", 0.4f, 8}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(DraggableObjectTest, ASphereKeepsOnlyTheVoxelsInsideIt) {
    engine::GameObject* ball = Spawn("Ball");
    ball->SetActive(false);
    ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    // From here `body` and `prop` mean the ball's components. The cube is never activated in this
    // test and takes no part.
    body = ball->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    prop = ball->AddComponent<DraggableObject>();
    prop->normalizedVoxelSize = 0.25f;
    ball->SetActive(true);
    // Waits for the voxels and not for a push, as the cut is what this test is about.
    for (int i = 0; i < 10 && prop->voxels.empty(); ++i) Step();
    EXPECT_GT(prop->voxels.size(), 0u);
    // A fraction of 0.25 makes 64 voxels in the ball's bounds. A corner one has its centre at
    // 0.375 on each axis, some 0.65 from the middle and so outside the radius of 0.5.
    EXPECT_LT(prop->voxels.size(), 64u);
}

// Settings that would divide by zero: one configuration error, and the prop does not float.
struct ConfigCase {
    std::string name;
    float normalizedVoxelSize;
    float density;
    bool calculateDensity;
};

class BuoyancyConfigTest : public DraggableObjectTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(BuoyancyConfigTest, IsALoggedErrorAndNoForce) {
    const ConfigCase& c = GetParam();
    prop->normalizedVoxelSize = c.normalizedVoxelSize;
    prop->density = c.density;
    prop->calculateDensity = c.calculateDensity;
    // The volume becomes 0, so the density cannot be computed. The 0.75 in this case is valid by
    // itself but must not be used as a fallback.
    if (c.calculateDensity) box->size = {0, 0, 0};  // no volume to divide the mass by
    FloatFirstStep();
    // More steps after the refusal show that the error is logged once and not again on each
    // physics step.
    Step(5);
    EXPECT_FALSE(prop->BuoyancyConfigured());
    EXPECT_EQ(logs.Count("buoyancy needs normalizedVoxelSize in (0, 1] and density above 0"), 1) << logs.Dump();
    EXPECT_TRUE(prop->voxels.empty());
    EXPECT_EQ(body->velocity().y, 0);
    // A division by zero in the forces would end up in the position as infinity or NaN, and a body
    // in that state does not recover.
    EXPECT_TRUE(std::isfinite(cube->transform().position().y));
}

// NaN needs its own case because every ordered comparison with it is false: a test for "at or
// below 0, or above 1" would let it through, whereas "above 0 and at most 1" turns it away.
INSTANTIATE_TEST_SUITE_P(Cases, BuoyancyConfigTest,
                         ::testing::Values(ConfigCase{"voxel_size_zero", 0, 0.75f, false},
                                           ConfigCase{"voxel_size_negative", -0.5f, 0.75f, false},
                                           ConfigCase{"voxel_size_above_one", 1.5f, 0.75f, false},
                                           ConfigCase{"voxel_size_nan", std::nanf(""), 0.75f, false},
                                           ConfigCase{"density_zero", 0.5f, 0, false},
                                           ConfigCase{"density_negative", 0.5f, -1, false},
                                           ConfigCase{"calculated_from_no_volume", 0.5f, 0.75f, true}),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// The grab sound over two grabs, heard through the messages as the drag component sends them.
struct SoundCase {
    std::string name;
    SoundType type;
    bool playedBefore;  // restored from a save in which it had played
    int sounds;
};

class DraggableSoundTest : public DraggableObjectTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(DraggableSoundTest, PlaysAsItsTypeSays) {
    const SoundCase& c = GetParam();
    prop->soundType = c.type;
    prop->dragSound = std::make_shared<engine::AudioClip>();
    prop->isPlayed = c.playedBefore;
    int grabs = 0;
    int releases = 0;
    prop->dragEvent.AddListener([&grabs] { ++grabs; });
    prop->releaseEvent.AddListener([&releases] { ++releases; });
    // The flag is set before this, as it would be on a prop restored from a save, and the message
    // then goes to an active object.
    cube->SetActive(true);
    engine::AudioSystem::ClearCalls();
    for (int i = 0; i < 2; ++i) {
        cube->SendMessage("OnRigidbodyDrag");
        cube->SendMessage("OnRigidbodyRelease");
    }
    EXPECT_EQ(static_cast<int>(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size()), c.sounds);
    // The events count both grabs in every case, also when the type is None or the one sound is
    // spent: the sound's rules do not hold back the listeners.
    EXPECT_EQ(grabs, 2);
    EXPECT_EQ(releases, 2);
}

// Only the message arrives here, so there is one arrival per grab: MoreTimes plays 2, Once plays
// 1, and Once with the flag already set plays none.
INSTANTIATE_TEST_SUITE_P(Cases, DraggableSoundTest,
                         ::testing::Values(SoundCase{"none_is_silent", SoundType::None, false, 0},
                                           SoundCase{"more_times_every_grab", SoundType::MoreTimes, false, 2},
                                           SoundCase{"once_first_grab_only", SoundType::Once, false, 1},
                                           SoundCase{"once_spent_in_the_save", SoundType::Once, true, 0}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(DraggableObjectTest, TheBlockRoundTripsPlaceSoundAndBodyFlags) {
    cube->SetActive(true);
    cube->transform().SetPosition({1, 2, 3});
    cube->transform().SetEulerAngles({0, 90, 0});
    prop->isPlayed = true;
    body->isKinematic = true;
    body->useGravity = false;
    body->SetFreezeRotation(true);
    const nlohmann::ordered_json block = *prop->OnSave();
    // The block keeps its keys in the order of insertion, so comparing the lists checks the order
    // of the saved keys as well as their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : block.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"position", "rotation", "isPlayed", "rigidbody_kinematic",
                                              "rigidbody_gravity", "rigidbody_freeze"}));
    // Compared as text, which also pins the number format: whole coordinates are written as 1.0
    // and not as 1.
    EXPECT_EQ(block["position"].dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_NEAR(block["rotation"]["y"].get<float>(), 90, 1e-3f);
    EXPECT_TRUE(block["isPlayed"].get<bool>());
    EXPECT_TRUE(block["rigidbody_kinematic"].get<bool>());
    EXPECT_FALSE(block["rigidbody_gravity"].get<bool>());
    EXPECT_TRUE(block["rigidbody_freeze"].get<bool>());

    // Each saved value is replaced by a different one before loading. A field that OnLoad failed
    // to set would otherwise still hold the right value by chance.
    cube->transform().SetPosition({0, 0, 0});
    cube->transform().SetEulerAngles({0, 0, 0});
    prop->isPlayed = false;
    body->isKinematic = false;
    body->useGravity = true;
    body->SetFreezeRotation(false);
    prop->OnLoad(block);
    EXPECT_EQ(cube->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_NEAR(cube->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(prop->isPlayed);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Being held makes a body kinematic, weightless or unable to turn, and none of that should outlast
// the hold. With `isGrabbed` set, the three flags are written as those of a free body, here the
// opposite of what the body has, so a loaded prop does not hang in the air.
TEST_F(DraggableObjectTest, AHeldPropSavesAsAFreeBodyThatFalls) {
    cube->SetActive(true);
    body->isKinematic = true;
    body->useGravity = false;
    body->SetFreezeRotation(true);
    prop->isGrabbed = true;
    const nlohmann::ordered_json block = *prop->OnSave();
    EXPECT_FALSE(block["rigidbody_kinematic"].get<bool>());
    EXPECT_TRUE(block["rigidbody_gravity"].get<bool>());
    EXPECT_FALSE(block["rigidbody_freeze"].get<bool>());
}

// Damaged blocks: one error, and the prop keeps what the scene gave it.
struct BadBlockCase {
    std::string name;
    std::string json;
};

class DraggableBadBlockTest : public DraggableObjectTest, public ::testing::WithParamInterface<BadBlockCase> {};

TEST_P(DraggableBadBlockTest, KeepsTheAuthoredValues) {
    cube->SetActive(true);
    cube->transform().SetPosition({4, 5, 6});
    // The blocks with this key say false, so the true set here would be lost if a damaged block
    // were applied in part. The position works likewise, with 4, 5, 6 against zeros.
    body->isKinematic = true;
    prop->OnLoad(nlohmann::ordered_json::parse(GetParam().json));
    EXPECT_EQ(cube->transform().position(), engine::Vector3(4, 5, 6));
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->freezeRotation());
    // Four of the blocks carry a played flag that is set or at least not false. Its staying false
    // shows that a block is checked as a whole before a value is taken from it.
    EXPECT_FALSE(prop->isPlayed);
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
}

// Apart from the array, each block is wrong in a single place: a key left out, a vector given as
// text, a vector without z, or the number 1 where a boolean belongs. The other values are well
// formed, so nothing else can be what gets the block refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DraggableBadBlockTest,
    ::testing::Values(
        BadBlockCase{"not_an_object", R"([1, 2])"},
        BadBlockCase{"missing_freeze", R"({"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},)"
                                       R"("isPlayed":true,"rigidbody_kinematic":false,"rigidbody_gravity":true})"},
        BadBlockCase{"position_as_text", R"({"position":"0 0 0","rotation":{"x":0,"y":0,"z":0},"isPlayed":true,)"
                                         R"("rigidbody_kinematic":false,"rigidbody_gravity":true,"rigidbody_freeze":true})"},
        BadBlockCase{"rotation_missing_z", R"({"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0},"isPlayed":true,)"
                                           R"("rigidbody_kinematic":false,"rigidbody_gravity":true,"rigidbody_freeze":true})"},
        BadBlockCase{"flag_as_number", R"({"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"isPlayed":1,)"
                                       R"("rigidbody_kinematic":false,"rigidbody_gravity":true,"rigidbody_freeze":true})"}),
    [](const ::testing::TestParamInfo<BadBlockCase>& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
