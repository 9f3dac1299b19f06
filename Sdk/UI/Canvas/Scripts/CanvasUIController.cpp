/*
 * Keeps a process-wide list of the open canvas windows and reports their opening and closing as
 * popup observations. A window is appended on creation and taken out by whichever comes first, its
 * close or its destruction.
 */
#include "Sdk/UI/Canvas/Scripts/CanvasUIController.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"

#include <algorithm>

namespace Brisel::Sdk::UI::Canvas::Scripts {

namespace {

std::vector<engine::Ref<CanvasUIController>>& ActiveList() {
    static auto* list = [] {
        auto* l = new std::vector<engine::Ref<CanvasUIController>>();
        engine::RegisterResetHook([l] { l->clear(); });
        return l;
    }();
    return *list;
}

// A copy without `window`, so a close during a walk of the list leaves the walk's copy intact.
void Remove(const CanvasUIController* window) {
    std::vector<engine::Ref<CanvasUIController>> rest;
    // References whose window is already gone are dropped in the same pass.
    for (const auto& ref : ActiveList())
        if (ref.Get() && ref.Get() != window) rest.push_back(ref);
    ActiveList() = std::move(rest);
}

}  // namespace

void CanvasUIController::OnCreate() { ActiveList().push_back(engine::Ref<CanvasUIController>(this)); }

void CanvasUIController::OnStart() { engine::Observe(engine::ObservationKind::Popup, gameObject().name()); }

// Finds nothing to remove after Close; it serves windows destroyed without it, which report no
// closing.
void CanvasUIController::OnDestroy() { Remove(this); }

void CanvasUIController::Close() {
    // A repeated call must not report the closing or destroy the object twice.
    if (closed_) return;
    closed_ = true;
    // Leaves the list before deactivation, so code run by the steps below no longer finds this
    // window.
    Remove(this);
    engine::Observe(engine::ObservationKind::Popup, gameObject().name() + " closed");
    gameObject().SetActive(false);
    engine::Destroy(&gameObject());
}

std::vector<CanvasUIController*> CanvasUIController::ActiveUIControllers() {
    std::vector<CanvasUIController*> out;
    for (const auto& ref : ActiveList())
        if (CanvasUIController* window = ref.Get()) out.push_back(window);
    return out;
}

void CanvasUIController::Reflect(engine::TypeBuilder<CanvasUIController>& /*type*/) {}

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
