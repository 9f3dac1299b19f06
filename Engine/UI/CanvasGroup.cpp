/*
 * Answers how visible, interactive and hittable an object is by walking from it to the root and
 * folding in each enabled group. Nothing is cached, so a changed group or parent counts at the
 * next query.
 */
#include "Engine/UI/CanvasGroup.h"

#include "Engine/Core/GameObject.h"

namespace engine {

namespace {
// Visits the effective groups from `object` upwards; the visitor returns false to stop.
template <typename Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // The visitor runs first, so a group that ignores its parents still counts itself;
            // everything after it is left out.
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float a = 1;
    // Alphas of 0.5 and 1.5 combine to 0.5 * 1 = 0.5.
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Clamp: authored alphas can lie outside 0–1.
        a *= g.alpha < 0 ? 0 : (g.alpha > 1 ? 1 : g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the visitor's result, so the first refusing group ends the walk.
    // Without groups the answer stays true.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha).Range(0, 1);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
