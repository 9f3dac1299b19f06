#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"

#include <memory>
#include <vector>

namespace Root::Common {

// Highlight of an object while it is under the crosshair: its renderer and the listed child
// renderers show the highlight material, and all of them get the object's own material back.
class OutlineController : public engine::Component {
public:
    void OnStart() override;

    // Nothing when already highlighted.
    void EnableEffect();
    // Nothing when not highlighted. Every renderer gets the own renderer's material of start-up,
    // child renderers that had another one included.
    void DisableEffect();

    static void Reflect(engine::TypeBuilder<OutlineController>& type);

    // ---- Editor fields
    // Further renderers highlighted with the object; may be empty.
    std::vector<engine::Ref<engine::Renderer>> childRenderers;
    std::shared_ptr<engine::Material> highlightMaterial;

    // ---- Run-time state
    std::shared_ptr<engine::Material> originalMaterial;
    bool isHighlighted = false;
    engine::Ref<engine::Renderer> _renderer;

private:
    // Takes the own renderer and its material once; a highlight asked for before start-up takes
    // them then, so the swap back never hands out an empty material.
    void TakeRenderer();
    void Show(const std::shared_ptr<engine::Material>& material);

    bool taken_ = false;
};

}  // namespace Root::Common
