/*
 * Checks that highlighting an object swaps the shared material on its own renderer and on its
 * listed child renderers, and that ending the highlight gives them the object's own original
 * material. The fixture builds a door and runs one frame so that the component has captured its
 * renderer and material before a test starts. The tests then go through repeated calls, destroyed
 * children and an object with no renderer.
 */
#include "Root/Common/OutlineController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Root::Common::OutlineController;

// A door with its own renderer and two child renderers, one of which starts with another
// material than the door's.
class OutlineControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* door = Spawn("Door");
        own = door->AddComponent<engine::MeshRenderer>();
        own->SetSharedMaterial(wood);
        handle = Spawn("Handle", door)->AddComponent<engine::MeshRenderer>();
        handle->SetSharedMaterial(wood);
        // The differing material matters: giving wood to the glass is a visible change, while on
        // the handle it would go unnoticed.
        glass = Spawn("Glass", door)->AddComponent<engine::MeshRenderer>();
        glass->SetSharedMaterial(glassMaterial);
        outline = door->AddComponent<OutlineController>();
        // Set after AddComponent but before the first Step, so the fields are filled by the time
        // start-up runs.
        outline->highlightMaterial = highlight;
        outline->childRenderers = {handle, glass};
        Step();  // start-up takes the door's renderer and material
    }

    std::shared_ptr<engine::Material> wood = engine::Material::Create("Wood");
    std::shared_ptr<engine::Material> glassMaterial = engine::Material::Create("Glass");
    std::shared_ptr<engine::Material> highlight = engine::Material::Create("Outline");
    engine::MeshRenderer* own = nullptr;
    engine::MeshRenderer* handle = nullptr;
    engine::MeshRenderer* glass = nullptr;
    OutlineController* outline = nullptr;
};

TEST_F(OutlineControllerTest, SwapsEveryRendererAndBackToTheObjectsOwnMaterial) {
    EXPECT_EQ(outline->_renderer.Get(), own);
    EXPECT_EQ(outline->originalMaterial, wood);
    outline->DisableEffect();  // before any highlight: nothing
    // A DisableEffect that ran without a highlight would put wood here, so the glass is the
    // renderer to check.
    EXPECT_EQ(glass->sharedMaterial(), glassMaterial);

    outline->EnableEffect();
    EXPECT_TRUE(outline->isHighlighted);
    for (engine::Renderer* r : {static_cast<engine::Renderer*>(own), static_cast<engine::Renderer*>(handle),
                                static_cast<engine::Renderer*>(glass)})
        EXPECT_EQ(r->sharedMaterial(), highlight) << r->gameObject().name();
    // Renderers are pointed at another material; editing the shared one would alter every object
    // that uses it.
    EXPECT_EQ(wood->name(), "Wood");  // the shared material itself is untouched

    // A repeated EnableEffect that did its work again would put the highlight back on this
    // renderer, or capture glass as the original; the wood expected after DisableEffect rules out
    // the second.
    own->SetSharedMaterial(glassMaterial);  // a second call changes nothing while highlighted
    outline->EnableEffect();
    EXPECT_EQ(own->sharedMaterial(), glassMaterial);

    outline->DisableEffect();
    EXPECT_FALSE(outline->isHighlighted);
    for (engine::Renderer* r : {static_cast<engine::Renderer*>(own), static_cast<engine::Renderer*>(handle),
                                static_cast<engine::Renderer*>(glass)})
        EXPECT_EQ(r->sharedMaterial(), wood) << r->gameObject().name();  // the glass too
}

TEST_F(OutlineControllerTest, DestroyedChildRenderersAndAMissingOwnRendererAreSkipped) {
    engine::Destroy(&glass->gameObject());
    // The frame lets the destruction take effect, leaving childRenderers with an entry whose
    // renderer is gone. The glass pointer must not be used from here on.
    Step();
    outline->EnableEffect();
    EXPECT_EQ(handle->sharedMaterial(), highlight);
    outline->DisableEffect();
    EXPECT_EQ(handle->sharedMaterial(), wood);

    engine::GameObject* bare = Spawn("Bare");
    auto* lone = bare->AddComponent<OutlineController>();
    // The handle is back on wood at this point, so the highlight seen on it below comes from this
    // second component.
    lone->childRenderers = {handle};
    lone->highlightMaterial = highlight;
    lone->EnableEffect();  // before its start-up: takes what it needs then
    EXPECT_EQ(handle->sharedMaterial(), highlight);
    EXPECT_TRUE(logs.Contains("no Renderer on Bare"));
    Step();
    // The count covers the whole test: the destroyed child added no error, and start-up does not
    // report the missing renderer a second time.
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
}

}  // namespace
