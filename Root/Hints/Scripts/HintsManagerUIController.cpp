/*
 * Makes one marker by copying the template under this object, activating the copy and handing text
 * and target to its Init. Each step that can fail ends in a null result, which
 * HintsManagerController skips.
 */
#include "Root/Hints/Scripts/HintsManagerUIController.h"

#include "Root/Hints/Scripts/HintTargetController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace Root::Hints::Scripts {

namespace {
constexpr const char* Tag = "HintsManagerUIController";
}

HintTargetController* HintsManagerUIController::CreateHintTarget(const std::string& text, engine::GameObject* target) {
    const engine::GameObject* prefab = hintTargetPrefab.Get();
    if (!prefab) {
        engine::LogError(Tag, "no hintTargetPrefab on " + gameObject().Path() + "; the marker \"" + text + "\" is not made.");
        return nullptr;
    }
    engine::GameObject* copy = engine::Runtime::Get().Instantiate(*prefab, &gameObject());
    if (!copy) return nullptr;  // refused and logged: this object lies inside the template
    auto* marker = copy->GetComponent<HintTargetController>();
    if (!marker) {
        engine::LogError(Tag, "hintTargetPrefab carries no HintTargetController; the marker \"" + text + "\" is not made.");
        // The copy already exists as a child here, so it must be destroyed or an unusable object
        // would stay on the canvas.
        engine::Destroy(copy);
        return nullptr;
    }
    // The copy reports its label under the template's own name, not the copy's.
    copy->SetName(prefab->name());
    // The template is kept inactive, so its copy has to be switched on to be seen.
    copy->SetActive(true);
    marker->Init(text, target);
    return marker;
}

void HintsManagerUIController::Reflect(engine::TypeBuilder<HintsManagerUIController>& type) {
    type.Field("hintTargetPrefab", &HintsManagerUIController::hintTargetPrefab);
}

}  // namespace Root::Hints::Scripts
