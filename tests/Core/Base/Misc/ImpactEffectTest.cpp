/*
 * Feeds made-up collisions to an ImpactEffect on a crate and checks which clip reaches the audio
 * system, how loud, and when nothing does. The fixture builds the crate and three struck objects,
 * runs a frame and clears the audio record. After that, Hit calls OnCollisionEnter directly and
 * Shots reads the PlayOneShot calls made since. Hit advances no time, so a test steps the scene
 * itself where time matters, and the shot count adds up over the hits of one test.
 */
#include "Core/Base/Misc/ImpactEffect.h"

#include "Core/Interfaces/INPCReaction.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::ImpactEffect;
using Detect = ImpactEffect::ImpactDetect;

// Counts the noises it is told of.
class FakeCreature : public engine::Component, public Vorlun::Systems::INPCReaction {
public:
    void HitReaction() override {}
    void SoundReaction(engine::Vector3 position, bool closeSound) override {
        heard.push_back(position);
        lastClose = closeSound;
    }
    std::vector<engine::Vector3> heard;
    // Starts as true, so finding false later proves that SoundReaction was called and passed
    // false.
    bool lastClose = true;
};

// A crate with its own source at (0, 1, 0), and struck objects: a tagged wall, a textured floor
// and a bare object with neither renderer nor terrain.
class ImpactEffectTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallPhysics();
        NewScene();
        crate = Spawn("Crate");
        crate->transform().SetPosition({0, 1, 0});
        source = crate->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        impact = crate->AddComponent<ImpactEffect>();
        wall = Rendered("Wall", plaster);
        wall->SetTag("Wall");
        floor = Rendered("Floor", planks);
        bare = Spawn("Bare");
        // Carries the same tag as the wall but has no renderer, which shows that the tag alone is
        // not enough for a match.
        bare->SetTag("Wall");
        Step();
        engine::AudioSystem::ClearCalls();
    }

    engine::GameObject* Rendered(const std::string& name, const std::shared_ptr<engine::Texture>& texture) {
        engine::GameObject* o = Spawn(name);
        auto material = engine::Material::Create(name);
        material->SetMainTexture(texture);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return o;
    }

    // Builds one entry of the sound list. A null texture leaves its textures empty, and an empty
    // clip name leaves it without clips.
    static ImpactEffect::ImpactSound Sound(Detect detect, std::string tag, std::shared_ptr<engine::Texture> texture,
                                           std::string clip) {
        ImpactEffect::ImpactSound s;
        s.impactDetect = detect;
        s.Tag = std::move(tag);
        if (texture) s.textures = {std::move(texture)};
        if (!clip.empty()) s.impactSounds = {engine::AudioClip::Create(std::move(clip), 0.3f)};
        return s;
    }

    // speed m/s; with the default modifier of 10, 5 gives a volume of 0.5.
    void Hit(engine::GameObject* struck, float speed) {
        engine::Collision c;
        c.gameObject = struck;
        // The length of this vector is the impact speed. At 50 the volume would be 50 / 10 = 5 and
        // is clamped to 1.
        c.relativeVelocity = {0, -speed, 0};
        impact->OnCollisionEnter(c);
    }

    static std::vector<engine::AudioSystem::Call> Shots() { return engine::AudioSystem::CallsNamed("PlayOneShot"); }

    std::shared_ptr<engine::Texture> plaster = engine::Texture::Create("tex_plaster", 4, 4);
    std::shared_ptr<engine::Texture> planks = engine::Texture::Create("tex_planks", 4, 4);
    engine::GameObject* crate = nullptr;
    engine::AudioSource* source = nullptr;
    ImpactEffect* impact = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* bare = nullptr;
};

struct MatchCase {
    const char* name;
    Detect detect;
    const char* tag;
    bool planksTexture;  // the sound lists the floor's texture
    const char* struck;  // "wall", "floor" or "bare"
    float speed;
    float volume;  // expected one-shot volume, 0 for silence
};

class ImpactMatchTest : public ImpactEffectTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(ImpactMatchTest, TheStruckObjectsTagOrTexturePicksTheSound) {
    const MatchCase& c = GetParam();
    impact->impactSounds = {Sound(c.detect, c.tag, c.planksTexture ? planks : nullptr, "Knock")};
    const std::string struck = c.struck;
    Hit(struck == "wall" ? wall : struck == "floor" ? floor : bare, c.speed);
    auto shots = Shots();
    // Zero can stand for silence because the quietest impact that plays has a volume of 0.2.
    if (c.volume == 0) {
        EXPECT_TRUE(shots.empty()) << shots.front().volume;
    } else {
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip, "Knock");
        EXPECT_FLOAT_EQ(shots[0].volume, c.volume);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ImpactMatchTest,
    ::testing::Values(MatchCase{"tag match at the clamped top plays", Detect::Tag, "Wall", false, "wall", 50, 1},
                      MatchCase{"tag match at the clamped bottom plays", Detect::Tag, "Wall", false, "wall", 0, 0.2f},
                      MatchCase{"texture match at the clamped top is silent", Detect::Texture, "", true, "floor", 50, 0},
                      MatchCase{"texture match inside the range plays", Detect::Texture, "", true, "floor", 5, 0.5f},
                      MatchCase{"tag mode falls back to textures", Detect::Tag, "Wall", true, "floor", 5, 0.5f},
                      MatchCase{"texture mode ignores the tag", Detect::Texture, "Wall", false, "wall", 5, 0},
                      MatchCase{"no renderer no match", Detect::Tag, "Wall", true, "bare", 5, 0}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(ImpactEffectTest, OnATerrainTheHeaviestLayerUnderThePropMustBeListedAndTheVolumeInside) {
    engine::GameObject* ground = Spawn("Ground");
    ground->SetTag("Wall");
    auto* terrain = ground->AddComponent<engine::Terrain>();
    terrain->SetEnabled(false);
    terrain->size = {8, 1, 8};
    terrain->layers = {plaster, planks};
    terrain->alphamapWidth = terrain->alphamapHeight = 1;
    // One cell covers the whole terrain, with weights of 0.2 for plaster and 0.8 for planks, so
    // planks is the heaviest layer wherever the crate stands on it.
    terrain->alphamap = {0.2f, 0.8f};
    // The first entry fits the ground's tag and lists the lighter layer, yet neither makes it play
    // on a terrain; the second lists the heaviest layer.
    impact->impactSounds = {Sound(Detect::Tag, "Wall", plaster, "Thud"), Sound(Detect::Texture, "", planks, "Creak")};
    Hit(ground, 50);
    EXPECT_TRUE(Shots().empty()) << "no tag match on a terrain, and the clamped top is outside the range";
    Hit(ground, 5);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].clip, "Creak");
}

TEST_F(ImpactEffectTest, ASoundWithoutClipsEndsTheSearchWithAnError) {
    // The order is the point: the middle entry has no clips, and reaching it ends the search even
    // though it doesn't match the floor. The floor hit passes the first entry and stops at the
    // second, while the wall hit is settled by the first.
    impact->impactSounds = {Sound(Detect::Tag, "Wall", nullptr, "Thud"), Sound(Detect::Texture, "", nullptr, ""),
                            Sound(Detect::Texture, "", planks, "Creak")};
    Hit(floor, 5);
    EXPECT_TRUE(Shots().empty()) << "the third sound is never reached";
    EXPECT_EQ(logs.Count("[Impact Effect] There are no impact sounds!"), 1) << logs.Dump();
    Hit(wall, 5);
    ASSERT_EQ(Shots().size(), 1u) << "a match before the empty sound still plays";
    EXPECT_EQ(Shots()[0].clip, "Thud");
}

TEST_F(ImpactEffectTest, DuringTheCooldownImpactsAreSilent) {
    impact->nextImpactTime = 0.5f;
    impact->impactSounds = {Sound(Detect::Tag, "Wall", nullptr, "Thud")};
    Hit(wall, 5);
    Hit(wall, 5);
    EXPECT_EQ(Shots().size(), 1u);
    // The hit at 0.3 s is silent and doesn't restart the wait. If it did, the hit at 0.6 s would
    // come only 0.3 s later and stay silent too.
    StepSeconds(0.3);
    Hit(wall, 5);
    EXPECT_EQ(Shots().size(), 1u);
    StepSeconds(0.3);
    Hit(wall, 5);
    EXPECT_EQ(Shots().size(), 2u) << "the cooldown ran out";
}

TEST_F(ImpactEffectTest, TheDefaultImpactNeverRepeatsAClipWhenUnique) {
    impact->useDefaultImpact = true;
    impact->randomUnique = true;
    impact->impactSounds = {Sound(Detect::Tag, "Wall", nullptr, "Ignored")};
    impact->defaultImpact.impactSounds = {engine::AudioClip::Create("A", 0.2f), engine::AudioClip::Create("B", 0.2f)};
    // The hits follow each other without a frame in between. With two clips, not repeating means
    // they take turns.
    for (int i = 0; i < 6; ++i) Hit(bare, 5);
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 6u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NE(shots[i].clip, shots[i - 1].clip) << i;
    Hit(bare, 50);
    EXPECT_EQ(Shots().size(), 6u) << "the clamped top is outside the trigger range";
    impact->defaultImpact.impactSounds.clear();
    Hit(bare, 5);
    EXPECT_EQ(logs.Count("There are no impact sounds!"), 1) << logs.Dump();
}

TEST_F(ImpactEffectTest, CreaturesInRangeHearANoiseStrictlyInsideTheVolumeRange) {
    constexpr int NpcLayer = 11;
    auto creatureAt = [this](const std::string& name, engine::Vector3 position, int layer) {
        engine::GameObject* body = Spawn(name);
        body->transform().SetPosition(position);
        body->SetLayer(layer);
        body->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        // The creature sits on an object under the body that has the collider, so the reaction has
        // to be found from the collider downwards.
        return Spawn(name + "Brain", body)->AddComponent<FakeCreature>();
    };
    FakeCreature* near = creatureAt("Near", {2, 1, 0}, NpcLayer);
    FakeCreature* far = creatureAt("Far", {9, 1, 0}, NpcLayer);
    FakeCreature* other = creatureAt("Other", {1, 1, 0}, 0);
    impact->soundReaction = true;
    impact->soundReactionMask = 1u << NpcLayer;
    // The crate is at (0, 1, 0). Near is 2 away and in range, Far is 9 away and out of it, and
    // Other is closest at 1 but on layer 0.
    impact->reactionRadius = 4;
    Step();
    struct Row {
        float speed;
        size_t heard;
    };
    size_t expected = 0;
    // The volumes are 0.5, 1, 0.2 and 0.99. The limits 0.2 and 1 themselves raise no noise, so the
    // running total goes 1, 1, 1, 2.
    for (Row r : {Row{5, 1}, Row{50, 0}, Row{0, 0}, Row{9.9f, 1}}) {
        Hit(wall, r.speed);
        expected += r.heard;
        EXPECT_EQ(near->heard.size(), expected) << "speed " << r.speed;
    }
    ASSERT_FALSE(near->heard.empty());
    EXPECT_FLOAT_EQ(near->heard[0].y, 1);
    EXPECT_FALSE(near->lastClose);
    EXPECT_TRUE(far->heard.empty());
    EXPECT_TRUE(other->heard.empty()) << "not on the reaction mask";
}

TEST_F(ImpactEffectTest, APropWithoutASourceIsReportedOnce) {
    engine::GameObject* barrel = Spawn("Barrel");
    auto* effect = barrel->AddComponent<ImpactEffect>();
    effect->impactSounds = {Sound(Detect::Tag, "Wall", nullptr, "Bong")};
    Step();
    engine::Collision c;
    c.gameObject = wall;
    c.relativeVelocity = {0, 5, 0};
    // The frame before and these three hits must log the missing source once between them, with no
    // other error.
    for (int i = 0; i < 3; ++i) effect->OnCollisionEnter(c);
    EXPECT_EQ(logs.Count("No AudioSource"), 1) << logs.Dump();
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_TRUE(Shots().empty());
}

}  // namespace
