/*
 * Checks how a surface database turns a tag, a texture, an object or a point on a terrain into one
 * of its entries, and how footstep clips follow from that entry. Most tests use a small database
 * built in code, where duplicates, empty slots and wrong texture kinds can be added at will. The
 * look-ups return a pointer into the database or null, which NameOf turns into text for
 * comparison. The last test loads the bundled database and pins its contents and order.
 */
#include "Core/Scriptables/SurfaceDetailsScriptable.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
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

using Vorlun::Systems::SurfaceDetails;
using Vorlun::Systems::SurfaceDetailsScriptable;
using Vorlun::Systems::SurfaceID;
using TexturePtr = std::shared_ptr<engine::Texture>;

// A small database: Concrete and Metal by texture, Water by tag and texture, Flesh by tag, and
// "Holey", whose texture list has an empty slot.
class SurfaceDatabaseTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        Add("Concrete", {concrete}, "");
        Add("Metal", {metal, rusty}, "");
        Add("Water", {water}, "Water");
        // AllowFootsteps is turned off although the entry gets a clip below, so an empty footstep
        // list can only come from the permission.
        Add("Flesh", {}, "Flesh").SurfaceProperties.AllowFootsteps = false;
        Add("Holey", {nullptr}, "");
        // The indices follow the order of the Add calls above: 1 is Metal and 3 is Flesh.
        // Inserting an entry before them would give the clips to other surfaces.
        db.surfaceDetails[1].FootstepProperties.SurfaceFootsteps = {engine::AudioClip::Create("Clang", 0.2f)};
        db.surfaceDetails[3].FootstepProperties.SurfaceFootsteps = {engine::AudioClip::Create("Squelch", 0.2f)};
    }

    // Returns a reference into the database's list. Use it before the next Add, which may move the
    // entries.
    SurfaceDetails& Add(const std::string& name, std::vector<TexturePtr> textures, const std::string& tag) {
        SurfaceDetails& s = db.surfaceDetails.emplace_back();
        s.SurfaceName = name;
        s.SurfaceProperties.SurfaceTextures = std::move(textures);
        s.SurfaceProperties.SurfaceTag = tag;
        return s;
    }

    // An object with a renderer whose materials carry these main textures (none: a material
    // without a main texture).
    engine::GameObject* Rendered(const std::string& name, const std::vector<TexturePtr>& textures) {
        engine::GameObject* o = Spawn(name);
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (const TexturePtr& t : textures) {
            auto m = engine::Material::Create(name + "Material");
            // A null texture leaves the material without a main texture, but the material is still
            // added to the renderer.
            if (t) m->SetMainTexture(t);
            materials.push_back(m);
        }
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(materials);
        return o;
    }

    // Makes a failed look-up readable in a test's output. No entry may be called "none", or it
    // would look like a miss.
    static std::string NameOf(const SurfaceDetails* s) { return s ? s->SurfaceName : "none"; }

    // Made with the fixture, before SetUp puts them in the database. The tests compare textures by
    // object and not by name, so they must pass these same pointers.
    TexturePtr concrete = engine::Texture::Create("tex_concrete", 4, 4);
    TexturePtr metal = engine::Texture::Create("tex_metal", 4, 4);
    TexturePtr rusty = engine::Texture::Create("tex_rusty", 4, 4);
    TexturePtr water = engine::Texture::Create("tex_water", 4, 4);
    TexturePtr unknown = engine::Texture::Create("tex_unknown", 4, 4);
    // Built anew for each test, so a test may add or change entries freely.
    SurfaceDetailsScriptable db;
};

TEST_F(SurfaceDatabaseTest, TagsMatchExactlyAndAnEmptyTagNeverMatches) {
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::string_view("Water"))), "Water");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::string_view("Flesh"))), "Flesh");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::string_view("water"))), "none") << "tags are case-sensitive";
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::string_view(""))), "none") << "three entries have an empty tag";
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::string_view("Untagged"))), "none");
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0) << logs.Dump();
}

TEST_F(SurfaceDatabaseTest, ATextureIsKnownByIdentityAndEmptySlotsNeverMatch) {
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(metal.get())), "Metal");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(rusty.get())), "Metal") << "any texture of the entry's list";
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(engine::Texture::Create("tex_metal", 4, 4).get())), "none")
        << "a texture of the same name is another texture";
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(static_cast<const engine::Texture*>(nullptr))), "none")
        << "the entry with an empty slot must not answer for a missing texture";
    // Textures that no entry lists are passed over, so the search goes on from unknown to water
    // and finds Water.
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::vector<TexturePtr>{unknown, water})), "Water");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::vector<TexturePtr>{nullptr, unknown})), "none");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::vector<TexturePtr>{})), "none");
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0) << logs.Dump();
}

TEST_F(SurfaceDatabaseTest, ATextureThatIsNotTwoDimensionalAnswersNoneWithAnError) {
    auto screen = engine::Texture::Create("tex_screen", 4, 4, engine::Texture::Kind::RenderTexture);
    // The render texture is listed under Concrete, so identity alone would match. The answer is
    // still null because the kind of the texture is checked.
    db.surfaceDetails[0].SurfaceProperties.SurfaceTextures.push_back(screen);
    EXPECT_EQ(db.GetSurfaceDetails(screen.get()), nullptr);
    EXPECT_EQ(logs.Count("'tex_screen' is not a 2D texture"), 1) << logs.Dump();
    logs.Clear();
    // The first material does match Concrete, but one texture that is not 2D makes the whole
    // look-up answer none.
    engine::GameObject* monitor = Rendered("Monitor", {concrete, screen});
    EXPECT_EQ(db.GetSurfaceDetails(*monitor, SurfaceID::Texture), nullptr);
    EXPECT_EQ(logs.Count("'tex_screen' is not a 2D texture"), 1) << "one line per look-up\n" << logs.Dump();
}

// A second match is a data error: logged with both names, and the first entry answers.
TEST_F(SurfaceDatabaseTest, ASecondMatchIsLoggedWithBothNamesAndTheFirstWins) {
    // Shares a texture with Metal and its tag with Water, so one extra entry creates both kinds of
    // double match. It is added last, which makes it the second match each time.
    Add("Steel", {metal}, "Water");
    logs.Clear();
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(metal.get())), "Metal");
    EXPECT_EQ(logs.Count("'Metal' and 'Steel'"), 1) << logs.Dump();
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(std::string_view("Water"))), "Water");
    EXPECT_EQ(logs.Count("'Water' and 'Steel'"), 1) << logs.Dump();

    // Two materials whose textures belong to two entries.
    engine::GameObject* patched = Rendered("Patched", {concrete, rusty});
    logs.Clear();
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(*patched, SurfaceID::TexOrTag)), "Concrete");
    EXPECT_EQ(logs.Count("'Concrete' and 'Metal'"), 1) << logs.Dump();
}

// One object look-up: what the object carries, the mode it is searched by, and the name of the
// entry that must answer.
struct ObjectCase {
    const char* name;
    SurfaceID mode;
    bool renderer;
    // Ignored when renderer is false, since the object then has no material at all.
    bool knownTexture;  // the renderer's texture is in the database
    const char* tag;
    const char* expected;
};

class SurfaceObjectTest : public SurfaceDatabaseTest, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(SurfaceObjectTest, AnObjectIsFoundByItsMode) {
    const ObjectCase& c = GetParam();
    // The known texture is metal, so a texture match answers "Metal" and can be told from a tag
    // match, which answers "Water" or "Flesh".
    engine::GameObject* o = c.renderer ? Rendered("Thing", {c.knownTexture ? metal : unknown}) : Spawn("Thing");
    o->SetTag(c.tag);
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(*o, c.mode)), c.expected);
}

// TexOrTag chooses by the presence of a renderer, not by success: with a renderer only the
// textures count, even if they are unknown and the tag would match. The tag is used only when
// there is no renderer. A mode outside the known ones answers none, although Flesh is a valid tag.
INSTANTIATE_TEST_SUITE_P(
    Modes, SurfaceObjectTest,
    ::testing::Values(ObjectCase{"texture with renderer", SurfaceID::Texture, true, true, "Water", "Metal"},
                      ObjectCase{"texture without renderer", SurfaceID::Texture, false, false, "Water", "none"},
                      ObjectCase{"texortag with renderer uses textures", SurfaceID::TexOrTag, true, true, "Water", "Metal"},
                      ObjectCase{"texortag unknown textures do not fall back to the tag", SurfaceID::TexOrTag, true,
                                 false, "Water", "none"},
                      ObjectCase{"texortag without renderer uses the tag", SurfaceID::TexOrTag, false, false, "Flesh",
                                 "Flesh"},
                      ObjectCase{"tag ignores the renderer", SurfaceID::Tag, true, true, "Flesh", "Flesh"},
                      ObjectCase{"tag unknown", SurfaceID::Tag, false, false, "Untagged", "none"},
                      ObjectCase{"unknown mode", static_cast<SurfaceID>(7), false, false, "Flesh", "none"}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(SurfaceDatabaseTest, AMaterialWithoutMainTextureDoesNotMatchAnEmptySlot) {
    engine::GameObject* bare = Rendered("Bare", {nullptr});
    // The tag would match Water, so this also shows that TexOrTag does not fall back to it when a
    // renderer has no usable texture.
    bare->SetTag("Water");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(*bare, SurfaceID::TexOrTag)), "none");
    EXPECT_EQ(NameOf(db.GetSurfaceDetails(*bare, SurfaceID::Texture)), "none");
}

// One alphamap cell over the whole terrain, so every point reads the given weights.
class SurfaceTerrainTest : public SurfaceDatabaseTest {
protected:
    // Give one weight per layer, in the same order. The terrain is disabled, which does not stop
    // the look-ups from reading it.
    engine::Terrain* Ground(std::vector<TexturePtr> layers, std::vector<float> weights) {
        auto* terrain = Spawn("Ground")->AddComponent<engine::Terrain>();
        terrain->SetEnabled(false);
        terrain->size = {8, 1, 8};
        terrain->layers = std::move(layers);
        terrain->alphamapWidth = terrain->alphamapHeight = 1;
        terrain->alphamap = std::move(weights);
        return terrain;
    }
};

TEST_F(SurfaceTerrainTest, TheHeaviestLayerNamesTheSurfaceAndATieGoesToTheFirst) {
    EXPECT_EQ(NameOf(db.GetTerrainSurfaceDetails(*Ground({concrete, metal}, {0.3f, 0.7f}), {2, 0, 2})), "Metal");
    // Water comes after Metal in the database but first among the layers, so the tie is settled by
    // layer order and not by database order.
    EXPECT_EQ(NameOf(db.GetTerrainSurfaceDetails(*Ground({water, metal}, {0.5f, 0.5f}), {2, 0, 2})), "Water");
    EXPECT_EQ(NameOf(db.GetTerrainSurfaceDetails(*Ground({nullptr}, {1}), {2, 0, 2})), "none")
        << "a layer without a texture is not the entry with an empty slot";
}

TEST_F(SurfaceTerrainTest, ATerrainWithoutLayersIsReportedAndAnswersNone) {
    engine::Terrain* bare = Ground({}, {});
    EXPECT_EQ(db.GetTerrainSurfaceDetails(*bare, {2, 0, 2}), nullptr);
    // Counted before the footstep call below, which looks at the same bare terrain again.
    EXPECT_EQ(logs.Count("The terrain must have at least one terrain layer assigned to it."), 1) << logs.Dump();
    EXPECT_TRUE(db.GetSurfaceFootsteps(*bare, bare->transform()).empty());
}

TEST_F(SurfaceDatabaseTest, FootstepsComeFromAnEntryThatAllowsThem) {
    engine::GameObject* deck = Rendered("Deck", {metal});
    engine::GameObject* body = Spawn("Body");
    body->SetTag("Flesh");
    // Metal never sets AllowFootsteps in this fixture, so the clip coming back also shows that the
    // default permits footsteps.
    auto steps = db.GetSurfaceFootsteps(*deck, deck->transform(), SurfaceID::TexOrTag);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->name(), "Clang");
    EXPECT_TRUE(db.GetSurfaceFootsteps(*body, body->transform(), SurfaceID::TexOrTag).empty())
        << "Flesh has clips but does not allow footsteps";
    // A database without entries gives an empty list, so callers need no special case for it.
    SurfaceDetailsScriptable empty;
    EXPECT_TRUE(empty.GetSurfaceFootsteps(*deck, deck->transform(), SurfaceID::TexOrTag).empty());
}

// The bundled database: its order, identification and permissions are what the weapons, the
// melee and the footsteps rely on.
TEST(SurfaceBundleTest, TheBundledDatabaseListsTheSevenSurfacesInOrder) {
    // Created before the database is loaded, so warnings from the loading are captured as well.
    testhost::LogCapture logs;
    testhost::EnsureProcessSetUp();
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    auto db = engine::Assets::Load<SurfaceDetailsScriptable>("Tables/Surfaces");
    ASSERT_NE(db, nullptr) << logs.Dump();
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Warning), 0) << logs.Dump();
    // The three lists run in parallel, one position per surface. An empty string means the surface
    // has no texture or no tag.
    const std::vector<std::string> names{"Concrete", "Asphalt", "Metal", "Wood", "Tile", "Water", "Flesh"};
    const std::vector<std::string> textures{"tex_concrete", "tex_asphalt", "tex_metal", "tex_wood", "tex_tile", "tex_water", ""};
    const std::vector<std::string> tags{"", "", "", "", "", "Water", "Flesh"};
    // Stops the test on a wrong size, because the loop indexes the database by the length of
    // names.
    ASSERT_EQ(db->surfaceDetails.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const SurfaceDetails& s = db->surfaceDetails[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(s.SurfaceName, names[i]);
        EXPECT_EQ(s.SurfaceProperties.SurfaceTag, tags[i]);
        if (textures[i].empty()) {
            EXPECT_TRUE(s.SurfaceProperties.SurfaceTextures.empty());
        } else {
            ASSERT_EQ(s.SurfaceProperties.SurfaceTextures.size(), 1u);
            ASSERT_NE(s.SurfaceProperties.SurfaceTextures[0], nullptr);
            EXPECT_EQ(s.SurfaceProperties.SurfaceTextures[0]->name(), textures[i]);
            EXPECT_TRUE(s.SurfaceProperties.SurfaceTextures[0]->Is2D());
            // Compares addresses: the texture must lead back to this very entry, which fails if an
            // earlier surface lists the same texture.
            EXPECT_EQ(db->GetSurfaceDetails(s.SurfaceProperties.SurfaceTextures[0].get()), &s);
        }
        // Water is the only surface without impact marks, and Flesh the only one without
        // footsteps.
        EXPECT_EQ(s.SurfaceProperties.AllowImpactMark, names[i] != "Water");
        EXPECT_EQ(s.SurfaceProperties.AllowFootsteps, names[i] != "Flesh");
    }
    const SurfaceDetails& metal = db->surfaceDetails[2];
    ASSERT_EQ(metal.FootstepProperties.SurfaceFootsteps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(metal.FootstepProperties.SurfaceFootsteps[i], nullptr);
        // Clip names count from 1, so index 0 is Footstep_Metal_1 and index 3 is Footstep_Metal_4.
        EXPECT_EQ(metal.FootstepProperties.SurfaceFootsteps[i]->name(), "Footstep_Metal_" + std::to_string(i + 1));
    }
    ASSERT_TRUE(metal.HasBulletImpacts());
    EXPECT_EQ(metal.BulletImpact()->name(), "BulletImpact_Metal");
    EXPECT_EQ(db->GetSurfaceDetails(std::string_view("Water")), &db->surfaceDetails[5]);
    EXPECT_EQ(db->GetSurfaceDetails(std::string_view("Flesh")), &db->surfaceDetails[6]);
    EXPECT_NE(engine::Assets::Load<engine::AudioClip>("Audio/Clips/Crate_Impact"), nullptr);
}

}  // namespace
