/*
 * Places canvas UI from the top down. Walk applies an object's rectangle, lets its enabled groups
 * arrange the children and then descends, so each level works from a settled parent. Both the
 * per-frame pass and the forced rebuild use it.
 */
#include "Engine/UI/UILayout.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RectTransform.h"

namespace engine {

namespace {
void Walk(GameObject& o) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.GetComponent<RectTransform>()) rt->Apply();
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) g->Arrange();
    // Copy: a layout callback never edits the hierarchy, but a throwing one must not leave us mid-walk.
    std::vector<GameObject*> children = o.children();
    for (GameObject* c : children) Walk(*c);
}
}  // namespace

void UILayout::UpdateAll() {
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
        c->ApplyScreen();
        Walk(c->gameObject());
    }
}

void UILayout::ForceRebuildLayoutImmediate(GameObject& root) {
    // A root canvas is fitted to the screen first, as in UpdateAll.
    if (auto* canvas = root.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) canvas->ApplyScreen();
    Walk(root);
}

void UILayout::ForceRebuildLayoutImmediate(RectTransform& root) { ForceRebuildLayoutImmediate(root.gameObject()); }

}  // namespace engine
