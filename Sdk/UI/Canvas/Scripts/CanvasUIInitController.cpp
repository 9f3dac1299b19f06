/*
 * On creation, instantiates the SDK canvas template under the chosen parent, names it and passes
 * its canvas to CommonPopUpManager, which opens no window before that. A template that cannot be
 * made, or one without a Canvas, is logged and leaves the manager's canvas as it was.
 */
#include "Sdk/UI/Canvas/Scripts/CanvasUIInitController.h"

#include "Sdk/UI/Canvas/Scripts/CommonPopUpManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"

#include <string>

namespace Brisel::Sdk::UI::Canvas::Scripts {

namespace {
constexpr const char* Tag = "CanvasUIInitController";
}

void CanvasUIInitController::OnCreate() {
    engine::GameObject* parent = parentForCanvas.Get();
    if (!parent) parent = &gameObject();
    engine::GameObject* instance = engine::SceneLoader::InstantiateTemplate(CanvasTemplate, parent);
    if (!instance) {
        engine::LogError(Tag, std::string("cannot create the SDK canvas from \"") + CanvasTemplate + "\"");
        return;
    }
    instance->SetName(CanvasName);
    // The template's own event system is switched on just when none exists, so that a scene with
    // one does not get a second. A template without any is passed over without an error.
    if (!engine::EventSystem::Exists() && createEventSystemIfNotExists) {
        if (auto* events = instance->GetComponentInChildren<engine::EventSystem>(true)) events->gameObject().SetActive(true);
    }
    auto* canvas = instance->GetComponent<engine::Canvas>();
    if (!canvas) {
        engine::LogError(Tag, std::string("\"") + CanvasTemplate + "\" has no Canvas");
        return;
    }
    CommonPopUpManager::SetCanvas(*canvas);
}

void CanvasUIInitController::Reflect(engine::TypeBuilder<CanvasUIInitController>& type) {
    type.Field("createEventSystemIfNotExists", &CanvasUIInitController::createEventSystemIfNotExists);
    type.Field("parentForCanvas", &CanvasUIInitController::parentForCanvas);
}

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
