/*
 * Checks when a renderer counts as visible, how materials are shared or copied, and how materials
 * load from JSON. The fixture supplies a camera at the origin looking along +z, and Box places
 * renderers in front of it or behind it. Visibility is asked for directly, without stepping a
 * frame, so it must follow the current state of camera, object and renderer. The loading test
 * writes its assets to a temporary folder first.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class RendererTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderingTypes();
        camera = Spawn("Eye")->AddComponent<engine::Camera>();
        camera->farClipPlane = 100;
    }
    engine::MeshRenderer* Box(const char* name, engine::Vector3 at) {
        auto* o = Spawn(name);
        o->transform().SetPosition(at);
        return o->AddComponent<engine::MeshRenderer>();
    }
    // Takes the path without its ending, the same form that Assets::Load is given, and creates the
    // parent folders because an output stream does not.
    void WriteAsset(const std::string& path, const std::string& json) {
        std::filesystem::create_directories((tempRoot / path).parent_path());
        std::ofstream(tempRoot / (path + ".json")) << json;
    }
    engine::Camera* camera = nullptr;
};

TEST_F(RendererTest, VisibleNeedsAnEnabledActiveRendererInsideTheFrustumOfACameraDrawingItsLayer) {
    auto* ahead = Box("Ahead", {0, 0, 10});
    auto* behind = Box("Behind", {0, 0, -10});
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());

    // Bounds are local: a large box centred behind the object can still reach into view.
    behind->boundsCenter = {0, 0, 15};
    // The object stays at z = -10, but the centre of its bounds is now at -10 + 15 = 5, in front
    // of the camera.
    behind->boundsSize = {1, 1, 2};
    EXPECT_TRUE(behind->isVisible());

    // Bit 8 of the mask stands for layer 8, so the mask below draws every layer but this one, and
    // -1, with all bits set, draws them all again.
    ahead->gameObject().SetLayer(8);
    camera->cullingMask = ~(1 << 8);
    EXPECT_FALSE(ahead->isVisible()) << "layer not drawn";
    camera->cullingMask = -1;
    ahead->SetEnabled(false);
    EXPECT_FALSE(ahead->isVisible()) << "renderer disabled";
    // Each switch is turned back before the next is tried, so one condition at a time is
    // responsible for the result.
    ahead->SetEnabled(true);
    ahead->gameObject().SetActive(false);
    EXPECT_FALSE(ahead->isVisible()) << "object inactive";
    ahead->gameObject().SetActive(true);
    // Stays disabled for the rest of the test, which leaves the turned camera below as the one
    // that decides.
    camera->SetEnabled(false);
    EXPECT_FALSE(ahead->isVisible()) << "no enabled camera";

    // A second camera that looks the other way sees the box behind the first.
    auto* back = Spawn("Back")->AddComponent<engine::Camera>();
    back->transform().SetEulerAngles({0, 180, 0});
    // The bounds return to the object itself at z = -10, where the turned camera looks. The box at
    // +10 is now behind it.
    behind->boundsCenter = {};
    EXPECT_TRUE(behind->isVisible());
    EXPECT_FALSE(ahead->isVisible());
}

TEST_F(RendererTest, FirstWriteThroughARendererCopiesItsMaterialWhileSharedWritesReachEveryUser) {
    auto shared = engine::Material::Create("Wood");
    shared->SetColor(engine::Color::Red());
    auto* a = Box("A", {});
    auto* b = Box("B", {});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Asking for material() is what makes the copy. sharedMaterial() returns the common object and
    // leaves it shared, as the check on b shows.
    auto own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_TRUE(a->OwnsMaterial(0));
    EXPECT_EQ(own->name(), "Wood (Instance)");
    EXPECT_EQ(a->material(), own) << "copied once";
    own->SetColor(engine::Color::Blue());
    own->EnableKeyword("_EMISSION");
    EXPECT_TRUE(shared->color() == engine::Color::Red());
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Written after the copy was made: b sees the value through the shared object, while the copy
    // does not gain the property.
    shared->SetFloat("_Glossiness", 0.5f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Glossiness"), 0.5f);
    EXPECT_FALSE(own->HasProperty("_Glossiness")) << "the copy is independent";

    // Swapping materials (highlight) hands the renderer a shared one again.
    auto outline = engine::Material::Create("Outline");
    // Setting a material replaces the private copy and ends the ownership, so a later material()
    // call starts from the new one.
    a->SetMaterial(outline);
    EXPECT_EQ(a->sharedMaterial(), outline);
    EXPECT_FALSE(a->OwnsMaterial(0));
    // A renderer without a material answers null instead of creating one, so callers have to
    // check.
    EXPECT_EQ(Box("Empty", {})->material(), nullptr);
}

TEST_F(RendererTest, MaterialsLoadPropertiesAndKeywordsFromDataAndReportBadValues) {
    engine::Assets::SetRoot(tempRoot);
    WriteAsset("Textures/Rust", R"({"type": "Texture", "fields": {"width": 64, "height": 32}})");
    // Colours may be given as numbers or as a hex string. With three numbers the alpha becomes 1.
    // The texture is named by its asset path, so its file has to exist by the time the material is
    // loaded.
    WriteAsset("Materials/Metal", R"({"type": "Material", "fields": {
        "shader": "Standard",
        "colors": [{"name": "_Color", "value": [0.5, 0.5, 0.5]}, {"name": "_EmissionColor", "value": "#FF0000"}],
        "floats": [{"name": "_Metallic", "value": 0.75}],
        "ints": [{"name": "_Mode", "value": 2}],
        "textures": [{"name": "_MainTex", "texture": {"$asset": "Textures/Rust"}, "scale": [2, 2]}],
        "keywords": ["_EMISSION"]}})");
    auto metal = engine::Assets::Load<engine::Material>("Materials/Metal");
    ASSERT_NE(metal, nullptr);
    // Also the baseline for the broken material below: the log holds no errors yet, so any found
    // later come from that one.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    EXPECT_EQ(metal->shader(), "Standard");
    EXPECT_TRUE(metal->color() == engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(metal->GetColor("_EmissionColor") == engine::Color::Red());
    EXPECT_FLOAT_EQ(metal->GetFloat("_Metallic"), 0.75f);
    EXPECT_EQ(metal->GetInt("_Mode"), 2);
    ASSERT_NE(metal->mainTexture(), nullptr);
    EXPECT_EQ(metal->mainTexture()->width, 64);
    EXPECT_TRUE(metal->mainTexture()->Is2D());
    EXPECT_TRUE(metal->GetTextureScale("_MainTex") == engine::Vector2(2, 2));
    EXPECT_TRUE(metal->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(metal->HasProperty("_BumpMap"));

    WriteAsset("Materials/Broken", R"({"type": "Material", "fields": {
        "colors": [{"name": "_Color", "value": "not a colour"}],
        "floats": [{"name": "_Cutoff", "value": 0.3}]}})");
    // A bad value costs its own property and an error in the log, but the load still returns a
    // material.
    auto broken = engine::Assets::Load<engine::Material>("Materials/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(logs.Errors().empty());
    EXPECT_FLOAT_EQ(broken->GetFloat("_Cutoff"), 0.3f) << "the rest still loads";
}

}  // namespace
