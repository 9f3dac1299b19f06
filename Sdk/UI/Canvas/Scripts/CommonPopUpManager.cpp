/*
 * Holds one process-wide reference to the canvas object and instantiates window templates beneath
 * it. SetCanvas has to come first; Init looks the canvas up on each call, so a destroyed one leads
 * to a logged refusal. The ads timer opens its window through Init and hands the callback and time
 * to the controller found on it.
 */
#include "Sdk/UI/Canvas/Scripts/CommonPopUpManager.h"

#include "Sdk/UI/Canvas/AutoAd/AutoAdUIController.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/UI/Canvas.h"

#include <string>
#include <utility>

namespace Brisel::Sdk::UI::Canvas::Scripts {

namespace {

constexpr const char* Tag = "CommonPopUpManager";

engine::Ref<engine::GameObject>& CanvasSlot() {
    static engine::Ref<engine::GameObject>* slot = [] {
        auto* s = new engine::Ref<engine::GameObject>();
        engine::RegisterResetHook([s] { *s = nullptr; });
        return s;
    }();
    return *slot;
}

}  // namespace

void CommonPopUpManager::SetCanvas(engine::Canvas& canvas) {
    // A later canvas replaces the earlier one; windows already open stay under their old parent.
    CanvasSlot() = engine::Ref<engine::GameObject>(&canvas.gameObject());
}

engine::Transform* CommonPopUpManager::CanvasObject() {
    engine::GameObject* canvas = CanvasSlot().Get();
    // An object marked for destruction can still be reached through the reference, and a window
    // made under it would go with it.
    if (!canvas || canvas->IsPendingDestroy()) return nullptr;
    return &canvas->transform();
}

engine::GameObject* CommonPopUpManager::Init(std::string_view path) {
    engine::Transform* canvas = CanvasObject();
    if (!canvas) {
        engine::LogError(Tag, "You need SetCanvas before user CommonPopUpManager");
        return nullptr;
    }
    engine::GameObject* window = engine::SceneLoader::InstantiateTemplate(path, &canvas->gameObject());
    if (!window) engine::LogError(Tag, "cannot open the window \"" + std::string(path) + "\"");
    return window;
}

void CommonPopUpManager::ShowAdsTimer(std::function<void()> onFinishTimer, int time) {
    // Nothing to count down; a window would divide by a zero duration.
    if (time <= 0) {
        if (onFinishTimer) onFinishTimer();
        return;
    }
    engine::GameObject* window = Init(AutoAdTemplate);
    // Init has logged the reason; the callback is not called on this path.
    if (!window) return;
    auto* controller = window->GetComponent<AutoAd::AutoAdUIController>();
    if (!controller) {
        engine::LogError(Tag, std::string("the window \"") + AutoAdTemplate + "\" has no AutoAdUIController");
        // Without its controller nothing would count down or close this window, so it is removed
        // at once.
        engine::Destroy(window);
        return;
    }
    controller->StartTimer(std::move(onFinishTimer), time);
}

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
