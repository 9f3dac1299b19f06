/*
 * Scrolls a list when the event system's selection moves to another of its entries. OnCreate finds
 * the scroll rect, OnEnable collects the objects under its content, and OnFrame compares the
 * selection with the last one and calls ScrollTo. Objects added under the content later count only
 * after the next enabling.
 */
#include "Core/Base/UI/Menu/ScrollRectAutoScroll.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::UI {

namespace {
// Goes depth first through all levels, as a selectable control can sit deep inside a row.
void CollectUnder(engine::GameObject& parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::GameObject* child = parent.GetChild(i);
        if (!child) continue;
        out.emplace_back(child);
        CollectUnder(*child, out);
    }
}
}  // namespace

void ScrollRectAutoScroll::OnCreate() { scrollRect = gameObject().GetComponent<engine::ScrollRect>(); }

void ScrollRectAutoScroll::OnEnable() {
    contents.clear();
    if (engine::ScrollRect* view = scrollRect.Get())
        if (engine::RectTransform* content = view->content.Get()) CollectUnder(content->gameObject(), contents);
}

bool ScrollRectAutoScroll::IsEntry(const engine::GameObject* object) const {
    // The null test matters: a ref whose Get gives null would otherwise match an empty selection.
    return object && std::any_of(contents.begin(), contents.end(),
                                 [object](const engine::Ref<engine::GameObject>& c) { return c.Get() == object; });
}

void ScrollRectAutoScroll::OnFrame() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!IsEntry(selected)) return;
    if (selected != oldSelected.Get())
        if (engine::RectTransform* entry = selected->GetComponent<engine::RectTransform>()) ScrollTo(*entry);
    // Left alone when the selection leaves the list, so coming back to the same entry does not
    // scroll.
    oldSelected = selected;
}

void ScrollRectAutoScroll::ScrollTo(engine::RectTransform& entry) {
    engine::ScrollRect* view = scrollRect.Get();
    engine::RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content) return;
    const float contentHeight = view->contentHeight();
    const float viewportHeight = view->viewportHeight();
    const float hidden = contentHeight - viewportHeight;
    // Content that fits has nothing to scroll (and the division below would not be defined).
    if (!(hidden > 0)) return;

    const float position = view->verticalNormalizedPosition();
    // Position 1 is the top: with content 1000 and viewport 400 the view spans 0 to -400 there,
    // and -600 to -1000 at position 0.
    const float viewTop = hidden * position - contentHeight + viewportHeight;
    const float viewBottom = hidden * position - contentHeight;
    // The entry's centre below the content's top edge (0 at the top, going down).
    const float centre = entry.WorldCenter().y - content->WorldCorners()[1].y;
    const float height = entry.size().y;
    const float entryTop = centre + height / 2;
    const float entryBottom = centre - height / 2;

    // The wanted bottom edge of the view, in the same measure as viewBottom.
    float target = 0;
    if (entryTop > viewTop) {
        target = entryTop - viewportHeight + height * scrollMargin;
    } else if (entryBottom < viewBottom) {
        target = entryBottom - height * scrollMargin;
    } else {
        return;
    }
    // Solves the viewBottom formula for the position. In that example, at position 1, an entry
    // from -450 to -550 with margin 1 gives target -650 and (1000 - 650) / 600, about 0.58.
    const float next = (contentHeight + target) / hidden;
    if (!std::isfinite(next)) return;
    view->SetVerticalNormalizedPosition(std::clamp(next, 0.0f, 1.0f));
    view->SetHorizontalNormalizedPosition(0);
}

void ScrollRectAutoScroll::Reflect(engine::TypeBuilder<ScrollRectAutoScroll>& type) {
    type.Field("scrollMargin", &ScrollRectAutoScroll::scrollMargin);
}

}  // namespace Vorlun::UI
