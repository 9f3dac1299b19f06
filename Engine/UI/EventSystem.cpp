/*
 * Turns pointer positions, presses and navigation commands into handler calls on UI objects.
 * PointerMove finds the topmost graphic and updates hover and drag; PointerDown and PointerUp call
 * it first, so they work from a current hit. Each pointer id has its own state holding its hover,
 * press and drag targets, while all pointers share one selection. Submit, cancel and move commands
 * go to that selection instead of the object under the pointer.
 */
#include "Engine/UI/EventSystem.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/ExecuteEvents.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
EventSystem* FirstEnabled(Scene* scene) {
    if (!scene) return nullptr;
    for (EventSystem* e : scene->FindObjectsOfType<EventSystem>())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

// Self and ancestors, nearest first.
std::vector<GameObject*> Chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

bool Contains(const std::vector<GameObject*>& v, GameObject* o) { return std::find(v.begin(), v.end(), o) != v.end(); }
}  // namespace

EventSystem* EventSystem::current() {
    Runtime& rt = Runtime::Get();
    // The active scene's system takes precedence; other loaded scenes are searched only when it
    // has none enabled.
    if (EventSystem* e = FirstEnabled(rt.activeScene())) return e;
    for (Scene* s : rt.LoadedScenes())
        if (EventSystem* e = FirstEnabled(s)) return e;
    return nullptr;
}

void EventSystem::OnEnable() {
    for (EventSystem* e : gameObject().scene()->FindObjectsOfType<EventSystem>())
        if (e != this && e->isActiveAndEnabled()) {
            // This only warns: the component stays enabled, and current() settles which system is
            // used.
            LogWarning("EventSystem", "more than one event system in the scene; " + gameObject().Path() + " is ignored");
            break;
        }
}

void EventSystem::OnStart() {
    // A selection made before the start is kept over the configured first one.
    if (!selected_.IsValid() && firstSelectedGameObject.IsValid()) SetSelectedGameObject(firstSelectedGameObject.Get());
}

void EventSystem::OnDisable() {
    // Pointers lose their targets; a re-enabled system starts clean.
    pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // Handlers run inside this method, and a nested change would leave the outer one announcing an
    // object that is no longer selected. Such a call is refused with an error and not queued.
    if (selecting_) {
        LogError("EventSystem", "cannot select " + (object ? object->Path() : std::string("nothing")) +
                                    " while a selection change is running; select after it");
        return;
    }
    GameObject* old = selected_.Get();
    // Selecting the current object again sends no events.
    if (old == object) return;
    selecting_ = true;
    BaseEventData data;
    data.selectedObject = object;
    // The old object hears OnDeselect while selected_ still names it; the data already carries the
    // new object. Only then does the selection move, so OnSelect handlers see it in place.
    ExecuteEvents::Execute<IDeselectHandler>(old, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = Ref<GameObject>(object);
    ExecuteEvents::Execute<ISelectHandler>(object, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

// ---- Raycasts

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> hits;  // bottom first, reversed below
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        canvas->gameObject().VisitSubtree(false, [&](const GameObject& o) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                // The cheap flags are tested first and the group check last, because that one
                // walks up all the parents of the object.
                if (!g->enabled() || !g->raycastTarget) continue;
                RectTransform* rt = g->rectTransform();
                if (!rt || !rt->ContainsScreenPoint(screenPoint)) continue;
                if (!CanvasGroup::AllowsRaycasts(o)) continue;
                hits.push_back(g);
            }
            // The walk goes on whatever this object held, since a child can reach outside its
            // parent's rectangle and be hit there.
            return true;
        });
    }
    // Later drawing covers earlier drawing, so after the reversal the first entry is the topmost
    // graphic.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

// ---- Pointers

EventSystem::PointerState& EventSystem::Pointer(int id) {
    // Indexing creates the state on an id's first use, so pointers need no registration.
    PointerState& p = pointers_[id];
    p.data.pointerId = id;
    return p;
}

// Copies the tracked references into the raw pointers that handlers read and clears the used flag.
// It is called ahead of events because an earlier handler may have destroyed a target or marked
// the data as used.
void EventSystem::Refresh(PointerState& p) {
    p.data.pointerEnter = p.enter.Get();
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerCurrentRaycast = p.raycast.Get();
    p.data.selectedObject = selected_.Get();
    p.data.used = false;
}

void EventSystem::UpdateHover(PointerState& p, GameObject* hit) {
    GameObject* old = p.enter.Get();
    if (old == hit) return;
    // Only the difference between the two chains is told. Moving from Panel/A to Panel/B sends an
    // exit to A and an enter to B, while Panel, present in both, hears nothing.
    std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(hit);
    // Stored before any handler runs, so the event data already names the new object during the
    // exits. All exits go out before the first enter.
    p.enter = Ref<GameObject>(hit);
    Refresh(p);
    for (GameObject* o : oldChain)
        if (!Contains(newChain, o))
            ExecuteEvents::Execute<IPointerExitHandler>(o, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (GameObject* o : newChain)
        if (!Contains(oldChain, o))
            ExecuteEvents::Execute<IPointerEnterHandler>(o, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::ProcessDrag(PointerState& p) {
    GameObject* drag = p.drag.Get();
    if (!p.pressed || !drag) return;
    if (!p.data.dragging) {
        // Comparing squares avoids a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100, which is not below 100, so the drag starts.
        if ((p.data.position - p.data.pressPosition).SqrMagnitude() < dragThreshold * dragThreshold) return;
        p.data.dragging = true;
        // A press that turned into a drag is no click.
        p.data.eligibleForClick = false;
        Refresh(p);
        ExecuteEvents::Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // Repeated after OnBeginDrag so that a used flag set there does not carry over into OnDrag.
    // The move that starts a drag sends both events.
    Refresh(p);
    ExecuteEvents::Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerMove(Vector2 position, int pointerId) {
    PointerState& p = Pointer(pointerId);
    p.data.delta = position - p.data.position;
    p.data.position = position;
    Graphic* top = RaycastTop(position);
    GameObject* hit = top ? &top->gameObject() : nullptr;
    p.raycast = Ref<GameObject>(hit);
    UpdateHover(p, hit);
    // A pointer that has not moved sends no drag event, so pressing or releasing at the last
    // position adds none.
    if (p.data.delta.x != 0 || p.data.delta.y != 0) ProcessDrag(p);
}

void EventSystem::PointerDown(Vector2 position, int pointerId, PointerEventData::InputButton button) {
    // Brings hover and raycast up to date first; a press may be the first thing heard of a finger.
    PointerMove(position, pointerId);
    PointerState& p = Pointer(pointerId);
    GameObject* hit = p.raycast.Get();
    p.data.button = button;
    p.data.pressPosition = position;
    // Cleared after the move above, so press handlers do not see the jump to the pressed point.
    p.data.delta = {};
    p.data.dragging = false;
    p.data.eligibleForClick = true;
    p.pressed = true;
    // Pressing elsewhere drops the selection; a selectable pressed selects itself.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);
    Refresh(p);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // Without a handler for the press itself, the click handler is remembered, so that the release
    // can be matched against it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (press && press == p.press.Get() && p.data.clickCount > 0) ++p.data.clickCount;
    else p.data.clickCount = 1;
    p.press = Ref<GameObject>(press);
    // Fixed at the press, so the drag stays with this object when the pointer moves off it.
    p.drag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
}

void EventSystem::PointerUp(Vector2 position, int pointerId) {
    // This last move can still cross the drag threshold, which turns the release into a drop
    // instead of a click.
    PointerMove(position, pointerId);
    PointerState& p = Pointer(pointerId);
    if (!p.pressed) return;
    GameObject* hit = p.raycast.Get();
    Refresh(p);
    if (GameObject* press = p.press.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Both ends of the click must agree. If a child took OnPointerDown and only its parent handles
    // clicks, the two objects differ and no click is sent.
    if (p.data.eligibleForClick && clickHandler && clickHandler == p.press.Get())
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging) {
        // The drop goes to whatever lies under the pointer, and the dragged object hears its end
        // afterwards.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, "OnDrop", [&](IDropHandler& h) { h.OnDrop(p.data); });
        if (GameObject* drag = p.drag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    // Cleared only after the events above, whose handlers still read the dragging and press data.
    p.pressed = false;
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.press = nullptr;
    p.drag = nullptr;
    // A lifted finger is no longer over anything.
    if (pointerId != MousePointer) {
        // The exits must go out before the erase, which destroys the state that p refers to. The
        // mouse keeps its entry and goes on hovering.
        UpdateHover(p, nullptr);
        pointers_.erase(pointerId);
    }
}

Vector2 EventSystem::pointerPosition(int pointerId) const {
    // Uses find because a query must not create a state; an unknown pointer reads as the zero
    // position.
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? Vector2{} : it->second.data.position;
}

GameObject* EventSystem::hoveredObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Reports the hit of the pointer's last move and casts no new ray, so layout changes since
    // then do not show.
    return it == pointers_.end() ? nullptr : it->second.raycast.Get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return hoveredObject(pointerId) != nullptr; }

// ---- Navigation

bool EventSystem::Move(MoveDirection direction, Vector2 moveVector) {
    if (!sendNavigationEvents || direction == MoveDirection::None) return false;
    AxisEventData data;
    // The target is the selected object, wherever the pointer is.
    data.selectedObject = selected_.Get();
    data.moveDir = direction;
    data.moveVector = moveVector;
    return ExecuteEvents::Execute<IMoveHandler>(selected_.Get(), "OnMove", [&](IMoveHandler& h) { h.OnMove(data); });
}

bool EventSystem::Submit() {
    if (!sendNavigationEvents) return false;
    BaseEventData data;
    data.selectedObject = selected_.Get();
    return ExecuteEvents::Execute<ISubmitHandler>(selected_.Get(), "OnSubmit", [&](ISubmitHandler& h) { h.OnSubmit(data); });
}

bool EventSystem::Cancel() {
    if (!sendNavigationEvents) return false;
    BaseEventData data;
    data.selectedObject = selected_.Get();
    return ExecuteEvents::Execute<ICancelHandler>(selected_.Get(), "OnCancel", [&](ICancelHandler& h) { h.OnCancel(data); });
}

void EventSystem::Reflect(TypeBuilder<EventSystem>& type) {
    type.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
    // At 0 the first movement after a press already starts a drag.
    type.Field("dragThreshold", &EventSystem::dragThreshold).Range(0, 1000);
    type.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

}  // namespace engine
