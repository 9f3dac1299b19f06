/*
 * Fits a root canvas to the application's screen and lists the root canvases in drawing order. A
 * canvas nested under another is skipped by both. ApplyScreen runs on creation and reads the
 * screen size and scale factor only when called, so it must be called again after either changes.
 */
#include "Engine/UI/Canvas.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Platform/Application.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>

namespace engine {

void Canvas::OnCreate() { ApplyScreen(); }

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
    // Each canvas found further up replaces the last, so the outermost one wins; without a parent
    // canvas the result is this canvas.
    Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ApplyScreen() {
    if (!isRootCanvas()) return;
    // A non-positive scale would divide by zero; treat it as 1.
    float scale = scaleFactor > 0 ? scaleFactor : 1.0f;
    const Application& app = Application::Instance();
    float w = static_cast<float>(app.ScreenWidth());
    float h = static_cast<float>(app.ScreenHeight());
    RectTransform& rt = RectTransform::Ensure(gameObject());
    rt.anchorMin_ = rt.anchorMax_ = rt.pivot_ = {0.5f, 0.5f};
    // A 1920x1080 screen at scale 2 gives a 960x540 rectangle, which the scale below enlarges to
    // 1920x1080 pixels, centred at (960, 540).
    rt.sizeDelta_ = {w / scale, h / scale};
    Transform& t = transform();
    t.SetLocalScale({scale, scale, scale});
    t.SetRotation(Quaternion());
    t.SetPosition({w * 0.5f, h * 0.5f, 0});
    rt.OnParentChanged();  // fold the placement back into the anchored data
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Runtime::Get().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Camera canvases under overlay ones; then by sorting order; creation order breaks ties.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // The mode is compared before the order, so a camera canvas with order 5 still comes
        // before an overlay with order 0.
        if (aOverlay != bOverlay) return !aOverlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode);
    type.Field("worldCamera", &Canvas::worldCamera);
    type.Field("scaleFactor", &Canvas::scaleFactor).Range(0.0001, 100);
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
