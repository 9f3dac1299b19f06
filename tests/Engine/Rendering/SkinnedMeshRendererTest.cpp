/*
 * Builds a small template on disk, instantiates it twice and checks that each skinned renderer is
 * wired to its own copy of the skeleton. SetUp registers the rendering types and points the asset
 * root at the temporary folder, so that the names "Templates/Body" and "Skin" resolve to the JSON
 * written there. The copies share one material asset until a renderer asks for its own.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SkinnedMeshRendererTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderingTypes();
        engine::Assets::SetRoot(tempRoot);
        std::filesystem::create_directories(tempRoot / "Templates");
        std::ofstream(tempRoot / "Skin.json") << R"({"type": "Material", "fields": {}})";
        // Each $ref names an id within the template. The renderer on Body refers to 2 (Hips) and 3
        // (Spine) before the children that carry those ids appear, so forward references have to
        // work.
        std::ofstream(tempRoot / "Templates" / "Body.json") << R"({"id": 1, "name": "Body",
            "components": [{"type": "SkinnedMeshRenderer", "fields": {
                "bones": [{"$ref": 2}, {"$ref": 3}], "rootBone": {"$ref": 2},
                "materials": [{"$asset": "Skin"}], "shadowCastingMode": 0}}],
            "children": [{"id": 2, "name": "Hips", "children": [{"id": 3, "name": "Spine"}]}]})";
        NewScene();
    }
};

TEST_F(SkinnedMeshRendererTest, BonesAndRootFromDataPointIntoEachCopy) {
    auto* first = engine::SceneLoader::InstantiateTemplate("Templates/Body");
    auto* second = engine::SceneLoader::InstantiateTemplate("Templates/Body");
    ASSERT_NE(first, nullptr) << logs.Dump();
    ASSERT_NE(second, nullptr);
    auto* skin = first->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_EQ(skin->bones.size(), 2u);
    EXPECT_EQ(skin->rootBone.Get(), first->GetChild(0));
    EXPECT_EQ(skin->bones[1].Get(), first->GetChild(0)->GetChild(0));
    // If references were resolved once for the template, this root would be the first copy's Hips.
    EXPECT_EQ(second->GetComponent<engine::SkinnedMeshRenderer>()->rootBone.Get(), second->GetChild(0));
    EXPECT_EQ(skin->shadowCastingMode, engine::Renderer::ShadowCasting::Off);

    // Found as a renderer, and its materials behave as every renderer's.
    EXPECT_EQ(first->GetComponentInChildren<engine::Renderer>(), skin);
    auto* other = second->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_EQ(skin->sharedMaterial(), other->sharedMaterial()) << "one shared asset";
    // The call to material() gives this renderer a material of its own, which is why the shared
    // one is compared before it.
    skin->material()->SetFloat("_Wet", 1);
    EXPECT_FALSE(other->sharedMaterial()->HasProperty("_Wet")) << "a write through the renderer stays its own";

    // Bones are weak: a destroyed bone reads as none.
    engine::Destroy(first->GetChild(0)->GetChild(0));
    // The step lets the destruction take effect. The list keeps its slot, so index 0 still means
    // Hips and index 1 reads as null.
    Step();
    EXPECT_EQ(skin->bones[1].Get(), nullptr);
    EXPECT_NE(skin->bones[0].Get(), nullptr);
}

}  // namespace
