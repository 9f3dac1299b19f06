/*
 * Plays pointer and selection input into the current EventSystem. Presses run a layout pass first,
 * so they meet widgets where this frame put them. Click and DragWidget find the centre through
 * CenterOf, then hand over to ClickAt and Drag and pass on their result.
 */
#include "Engine/UI/UITestDriver.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UILayout.h"

namespace engine {

namespace {
// Looked up on each call and not kept, so a change of the current event system is picked up.
EventSystem* System() {
    EventSystem* es = EventSystem::current();
    if (!es) LogError("UITestDriver", "no event system in the loaded scenes");
    return es;
}
}  // namespace

bool UITestDriver::CenterOf(const GameObject& widget, Vector2& out) {
    auto* rt = widget.GetComponent<RectTransform>();
    if (!rt) {
        LogError("UITestDriver", widget.Path() + " has no RectTransform");
        return false;
    }
    // Positions set this frame count: lay out before looking.
    UILayout::UpdateAll();
    Vector3 c = rt->WorldCenter();
    out = {c.x, c.y};
    return true;
}

// Runs no layout pass of its own, unlike the presses.
bool UITestDriver::Hover(Vector2 p) {
    EventSystem* es = System();
    if (!es) return false;
    es->PointerMove(p);
    return true;
}

bool UITestDriver::ClickAt(Vector2 p) {
    EventSystem* es = System();
    if (!es) return false;
    UILayout::UpdateAll();
    es->PointerDown(p);
    es->PointerUp(p);
    return true;
}

bool UITestDriver::Click(const GameObject& widget) {
    Vector2 p;
    return CenterOf(widget, p) && ClickAt(p);
}

bool UITestDriver::Tap(Vector2 p, int touchId) {
    EventSystem* es = System();
    if (!es) return false;
    UILayout::UpdateAll();
    es->PointerDown(p, touchId);
    es->PointerUp(p, touchId);
    return true;
}

bool UITestDriver::Drag(Vector2 from, Vector2 to, int steps) {
    EventSystem* es = System();
    if (!es) return false;
    UILayout::UpdateAll();
    // Keeps the division below valid: zero or negative steps become one move straight to the end.
    if (steps < 1) steps = 1;
    es->PointerDown(from);
    for (int i = 1; i <= steps; ++i) {
        // Starts at 1 because the press is already at `from`. Four steps from x = 0 to 100 move to
        // 25, 50, 75 and 100, so the pointer arrives before the release.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        es->PointerMove(from + (to - from) * t);
    }
    es->PointerUp(to);
    return true;
}

bool UITestDriver::DragWidget(const GameObject& widget, Vector2 to, int steps) {
    Vector2 from;
    // Without a centre the && stops here and nothing is pressed.
    return CenterOf(widget, from) && Drag(from, to, steps);
}

bool UITestDriver::Select(GameObject* object) {
    EventSystem* es = System();
    if (!es) return false;
    es->SetSelectedGameObject(object);
    return true;
}

}  // namespace engine
