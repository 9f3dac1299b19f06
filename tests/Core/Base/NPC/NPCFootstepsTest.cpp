/*
 * Checks which clip a creature's footsteps play, how loud and how often. The fixture builds
 * several grounds, bakes the navigation mesh over them and sets up a creature whose agent changes
 * speed without moving it, so StandAt alone picks the ground and Move alone picks the gait. A test
 * then asks GetSurfaceFootsteps directly, sends the PlayFootstep message, or lets time run and
 * reads the recorded PlayOneShot calls through Steps. That record grows until ClearCalls.
 */
#include "Core/Base/NPC/NPCFootsteps.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::NPCFootsteps;
using engine::Vector3;
using Names = std::vector<std::string>;

// Not part of footstepsMask, which holds only layer 0, so the footsteps find no ground on this
// layer.
constexpr int SeeThroughLayer = 10;
constexpr int NPCLayer = 11;

// Where the creature stands in the cases below.
constexpr Vector3 OverFloor{0, 0.5f, 0};
constexpr Vector3 OverTiles{5, 0.5f, 0};
// The field spans x from -10 to -6 in two cells 2 m wide, so -7 falls in the right cell and -9 in
// the left one.
constexpr Vector3 OverGrass{-7, 0.5f, 0};  // the terrain's right cell: mostly grass
constexpr Vector3 OverDirt{-9, 0.5f, 0};   // its left cell: mostly dirt
constexpr Vector3 OverCrate{5, 0.5f, 6};
constexpr Vector3 OverGlass{15, 0.5f, 0};   // beyond the floor, nothing below the glass
constexpr Vector3 HighAboveFloor{0, 5.6f, 0};

// Grounds on the default layer unless said: a concrete floor 20 m wide whose top is at y = 0 (with
// the navigation mesh over it), and on it, tops at y = 0.2: a tiles platform whose second material
// shows the tiles, a terrain of two cells (dirt-heavy left, grass-heavy right), a crate without a
// renderer; and a pane of glass on the see-through layer off the floor's edge. The footsteps know
// dirt, grass, and tiles-or-grass, in that order, and concrete.
class NPCFootstepsTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallPhysics();
        engine::Scene& scene = NewScene();

        // A box is placed by its centre: -0.5 plus half of its height of 1 puts the top at y = 0.
        // The platforms do the same with 0.1 + 0.1 = 0.2.
        auto* floor = Ground("Floor", {0, -0.5f, 0}, {20, 1, 20});
        floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Textured("Concrete", concrete));
        auto* tiles = Ground("Tiles", {5, 0.1f, 0}, {2, 0.2f, 2});
        // The first material has no texture, so the tiles are found only if the other materials
        // are looked at too.
        tiles->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
            {engine::Material::Create("Grout"), Textured("TilesMat", tilesTexture)});
        Ground("Crate", {5, 0.1f, 6}, {2, 0.2f, 2});
        Ground("Glass", {15, 0.1f, 0}, {2, 0.2f, 2})->SetLayer(SeeThroughLayer);

        engine::GameObject* field = Spawn("Field");
        field->transform().SetPosition({-10, 0.2f, -2});
        auto* terrain = field->AddComponent<engine::Terrain>();
        terrain->size = {4, 1, 4};
        terrain->heightmapResolution = 2;
        terrain->heights = {0, 0, 0, 0};
        terrain->layers = {dirt, grass};
        terrain->alphamapWidth = 2;
        terrain->alphamapHeight = 1;
        // The weights come cell by cell, dirt before grass as in the layers: the left cell has 0.8
        // and 0.2, the right one 0.3 and 0.7.
        terrain->alphamap = {0.8f, 0.2f, 0.3f, 0.7f};
        // The mesh is baked from the grounds made above, so this comes after them and before the
        // agent that needs it.
        engine::NavMesh::Bake(scene);

        zombie = Spawn("Zombie");
        zombie->SetLayer(NPCLayer);
        zombie->transform().SetPosition(OverFloor);
        agent = zombie->AddComponent<engine::NavMeshAgent>();
        agent->acceleration = 1000;  // at speed within a frame
        agent->updatePosition = false;  // the creature stays over the ground the case chose
        audio = zombie->AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        steps = zombie->AddComponent<NPCFootsteps>();
        steps->footstepsAudio = audio;
        steps->footstepsMask = 1u << 0;
        // The order decides ties: grass is in the second and the third entry, and the second is
        // taken.
        steps->npcFootsteps = {Entry({dirt}, {"Dirt"}), Entry({grass}, {"Grass"}),
                               Entry({tilesTexture, grass}, {"Hard1", "Hard2"}), Entry({concrete}, {"Concrete"})};
        steps->defaultFootsteps = {engine::AudioClip::Create("Default", 0.2f)};
        // Separates the gaits: the cases use 1 for walking and 4 for running.
        steps->walkVelocity = 2;
    }

    engine::GameObject* Ground(const std::string& name, Vector3 center, Vector3 size) {
        engine::GameObject* o = Spawn(name);
        o->transform().SetPosition(center);
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }
    static std::shared_ptr<engine::Material> Textured(const std::string& name, std::shared_ptr<engine::Texture> t) {
        auto m = engine::Material::Create(name);
        m->SetMainTexture(std::move(t));
        return m;
    }
    static NPCFootsteps::Footstep Entry(std::vector<std::shared_ptr<engine::Texture>> textures, const Names& clips) {
        NPCFootsteps::Footstep f;
        f.GroundTextures = std::move(textures);
        for (const std::string& name : clips) f.StepSounds.push_back(engine::AudioClip::Create(name, 0.2f));
        return f;
    }

    void StandAt(Vector3 p) { zombie->transform().SetPosition(p); }
    // Starts the agent toward the far side of the floor at `speed`.
    void Move(float speed) {
        agent->speed = speed;
        // A failed ASSERT in a helper returns from the helper only, but still marks the test as
        // failed. The target is 9 m away, which at 4 m/s lasts more than 2 s, so the agent keeps
        // its speed while steps are counted.
        ASSERT_TRUE(agent->SetDestination({0, 0, 9}));
    }
    static std::vector<engine::AudioSystem::Call> Steps() { return engine::AudioSystem::CallsNamed("PlayOneShot"); }
    static Names Clips(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
        Names out;
        // A null clip shows up as a name in the comparison instead of being dereferenced.
        for (const auto& c : clips) out.push_back(c ? c->name() : "<none>");
        return out;
    }

    std::shared_ptr<engine::Texture> concrete = engine::Texture::Create("Concrete", 4, 4);
    std::shared_ptr<engine::Texture> tilesTexture = engine::Texture::Create("Tiles", 4, 4);
    std::shared_ptr<engine::Texture> dirt = engine::Texture::Create("Dirt", 4, 4);
    std::shared_ptr<engine::Texture> grass = engine::Texture::Create("Grass", 4, 4);
    engine::GameObject* zombie = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::AudioSource* audio = nullptr;
    NPCFootsteps* steps = nullptr;
};

// ---- The ground's clips

struct SurfaceCase {
    const char* name;
    Vector3 at;
    Names clips;
};

class NPCFootstepsSurfaceTest : public NPCFootstepsTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(NPCFootstepsSurfaceTest, TheGroundBelowPicksTheFirstEntryShowingItsTexture) {
    const SurfaceCase& v = GetParam();
    Step();
    StandAt(v.at);
    // Asked for right after the move, with no frame between, so the answer depends on where the
    // creature stands now.
    EXPECT_EQ(Clips(steps->GetSurfaceFootsteps()), v.clips);
}

// Over the grass, 0.7 beats 0.3 and the first entry with that texture gives one clip, not the two
// of the tiles entry. The last three cases return an empty list, not the defaults: the ground has
// no renderer, is on another layer, or lies 5.6 m below.
INSTANTIATE_TEST_SUITE_P(
    Grounds, NPCFootstepsSurfaceTest,
    ::testing::Values(SurfaceCase{"mesh floor", OverFloor, {"Concrete"}},
                      SurfaceCase{"any material of a mesh", OverTiles, {"Hard1", "Hard2"}},
                      SurfaceCase{"heaviest terrain layer, first entry that shows it", OverGrass, {"Grass"}},
                      SurfaceCase{"terrain layer under the creature", OverDirt, {"Dirt"}},
                      SurfaceCase{"object without a renderer", OverCrate, {}},
                      SurfaceCase{"ground outside the mask", OverGlass, {}},
                      SurfaceCase{"ground farther than the probe", HighAboveFloor, {}}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct DefaultCase {
    const char* name;
    Vector3 at;
    bool allowDefaults;
    bool haveDefaults;
    const char* played;  // none when empty
};

class NPCFootstepsDefaultTest : public NPCFootstepsTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(NPCFootstepsDefaultTest, UnknownGroundPlaysTheDefaultsOnlyWhenAllowed) {
    const DefaultCase& v = GetParam();
    // In this mode one message gives at most one sound, and no timed step can mix in.
    steps->eventBasedFootsteps = true;
    steps->allowDefaultFootsteps = v.allowDefaults;
    if (!v.haveDefaults) steps->defaultFootsteps.clear();
    Step();
    StandAt(v.at);
    zombie->SendMessage("PlayFootstep");
    const auto played = Steps();
    if (std::string(v.played).empty()) {
        EXPECT_TRUE(played.empty());
    } else {
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].clip, v.played);
    }
}

// The defaults stand in whether the ground is missing or has no texture to read. They need both
// the permission and at least one clip, and a known ground keeps its own clip even when they are
// allowed.
INSTANTIATE_TEST_SUITE_P(Grounds, NPCFootstepsDefaultTest,
                         ::testing::Values(DefaultCase{"outside the mask, allowed", OverGlass, true, true, "Default"},
                                           DefaultCase{"outside the mask, not allowed", OverGlass, false, true, ""},
                                           DefaultCase{"too far, allowed", HighAboveFloor, true, true, "Default"},
                                           DefaultCase{"too far, not allowed", HighAboveFloor, false, true, ""},
                                           DefaultCase{"no renderer, allowed", OverCrate, true, true, "Default"},
                                           DefaultCase{"allowed without default clips", OverGlass, true, false, ""},
                                           DefaultCase{"known ground, allowed", OverFloor, true, true, "Concrete"}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(NPCFootstepsTest, AOneClipArrayPlaysThatClipEveryTime) {
    steps->eventBasedFootsteps = true;
    Step();
    // No frame passes between the calls and all five sound, so event steps have no waiting time of
    // their own.
    for (int i = 0; i < 5; ++i) steps->PlayFootstep();
    const auto played = Steps();
    ASSERT_EQ(played.size(), 5u);
    for (const auto& call : played) EXPECT_EQ(call.clip, "Concrete");
}

// ---- Timed steps

struct GaitCase {
    const char* name;
    float speed;
    float volume;
    int stepsInTheNextSecond;  // after the first
};

class NPCFootstepsGaitTest : public NPCFootstepsTest, public ::testing::WithParamInterface<GaitCase> {};

TEST_P(NPCFootstepsGaitTest, TheFirstStepPlaysAtOnceThenEachFollowsItsGaitsWait) {
    const GaitCase& v = GetParam();
    // With these waits, walking gives steps at 0.3, 0.6 and 0.9 s in the following second, and
    // running one at 0.8 s. Swapped waits would change both counts.
    steps->walkNextWait = 0.3f;
    steps->runNextWait = 0.8f;
    Step();
    Move(v.speed);
    ASSERT_TRUE(RunUntil([] { return !Steps().empty(); }, 3, "the first step"));
    const auto first = Steps();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].clip, "Concrete");
    EXPECT_FLOAT_EQ(first[0].volume, v.volume);
    EXPECT_EQ(first[0].object, "Zombie");

    // Forgets the first step, so the second that follows starts at that step and counts only the
    // ones after it.
    engine::AudioSystem::ClearCalls();
    StepSeconds(1.0);
    const auto next = Steps();
    EXPECT_EQ(static_cast<int>(next.size()), v.stepsInTheNextSecond);
    for (const auto& call : next) EXPECT_FLOAT_EQ(call.volume, v.volume);
}

// Speed 1 is below walkVelocity and 4 above it, so they differ in volume as well as in wait.
INSTANTIATE_TEST_SUITE_P(Gaits, NPCFootstepsGaitTest,
                         ::testing::Values(GaitCase{"walking", 1, 0.6f, 3}, GaitCase{"running", 4, 0.7f, 1}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct QuietCase {
    const char* name;
    float speed;  // 0: never given a destination
    bool eventBased;
};

class NPCFootstepsQuietTest : public NPCFootstepsTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(NPCFootstepsQuietTest, PlaysNoTimedSteps) {
    const QuietCase& v = GetParam();
    steps->eventBasedFootsteps = v.eventBased;
    Step();
    if (v.speed > 0) Move(v.speed);
    StepSeconds(1);
    EXPECT_TRUE(Steps().empty());
}

// The event based case moves at running speed, so only the mode keeps it silent.
INSTANTIATE_TEST_SUITE_P(Cases, NPCFootstepsQuietTest,
                         ::testing::Values(QuietCase{"standing", 0, false}, QuietCase{"slower than playVelocity", 0.05f, false},
                                           QuietCase{"event based", 4, true}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Event steps

TEST_F(NPCFootstepsTest, TheEventPlaysOnlyWhenEventBasedWithTheVolumeOfTheCurrentGait) {
    Step();
    Move(1);
    StepSeconds(0.2);
    // Drops the timed steps of the walk. The message is then sent with no frame in between, so a
    // recorded sound could only come from the event.
    engine::AudioSystem::ClearCalls();
    zombie->SendMessage("PlayFootstep");
    EXPECT_TRUE(Steps().empty()) << "timed creatures ignore the event";

    steps->eventBasedFootsteps = true;
    StepSeconds(0.2);
    EXPECT_TRUE(Steps().empty());
    zombie->SendMessage("PlayFootstep");
    // The new speed is given 0.2 s to take effect before the second message, which then plays at
    // the running volume.
    agent->speed = 4;
    StepSeconds(0.2);
    zombie->SendMessage("PlayFootstep");
    const auto played = Steps();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.6f) << "walking";
    EXPECT_FLOAT_EQ(played[1].volume, 0.7f) << "running";
}

TEST_F(NPCFootstepsTest, WithoutAnAgentItSaysSoOnceAndStillPlaysEventSteps) {
    engine::GameObject* lone = Spawn("Lone");
    lone->transform().SetPosition(OverFloor);
    auto* source = lone->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* loneSteps = lone->AddComponent<NPCFootsteps>();
    loneSteps->footstepsAudio = source;
    loneSteps->npcFootsteps = steps->npcFootsteps;
    loneSteps->eventBasedFootsteps = true;
    // Three frames run and the complaint is logged once, so it isn't repeated per frame.
    Step(3);
    EXPECT_EQ(logs.Count("\"Lone\" has no NavMeshAgent"), 1) << logs.Dump();
    loneSteps->PlayFootstep();
    const auto played = Steps();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].object, "Lone");
}

}  // namespace
