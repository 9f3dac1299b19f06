/*
 * Swaps the materials of an object and its listed child renderers to a highlight and back. The
 * object's shared material is remembered once, before the first swap, and one flag tracks which of
 * the two states is showing. Both directions use the same helper, so they reach the same
 * renderers.
 */
#include "Root/Common/OutlineController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

namespace Root::Common {

void OutlineController::OnStart() { TakeRenderer(); }

void OutlineController::TakeRenderer() {
    // Start-up may come after the first highlight. Reading the material again then would record
    // the highlight itself as the original, and the swap back would change nothing.
    if (taken_) return;
    taken_ = true;
    _renderer = gameObject().GetComponent<engine::Renderer>();
    if (engine::Renderer* own = _renderer.Get()) {
        // The shared material, not an own copy: the swap back must show exactly what was there.
        originalMaterial = own->sharedMaterial();
    } else {
        engine::LogError("OutlineController",
                         "no Renderer on " + gameObject().Path() + "; only its child renderers are highlighted.");
    }
}

void OutlineController::Show(const std::shared_ptr<engine::Material>& material) {
    if (engine::Renderer* own = _renderer.Get()) own->SetSharedMaterial(material);
    // Child references that no longer resolve are skipped; the others still change.
    for (const engine::Ref<engine::Renderer>& child : childRenderers)
        if (engine::Renderer* renderer = child.Get()) renderer->SetSharedMaterial(material);
}

void OutlineController::EnableEffect() {
    if (isHighlighted) return;
    TakeRenderer();
    Show(highlightMaterial);
    isHighlighted = true;
}

void OutlineController::DisableEffect() {
    if (!isHighlighted) return;
    Show(originalMaterial);
    isHighlighted = false;
}

void OutlineController::Reflect(engine::TypeBuilder<OutlineController>& type) {
    type.Field("childRenderers", &OutlineController::childRenderers);
    type.Field("highlightMaterial", &OutlineController::highlightMaterial);
    type.Method("EnableEffect", &OutlineController::EnableEffect);
    type.Method("DisableEffect", &OutlineController::DisableEffect);
}

}  // namespace Root::Common
