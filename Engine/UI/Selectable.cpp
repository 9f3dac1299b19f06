/*
 * Turns pointer, selection and move events into a visual state and into selection changes.
 * Handlers set the pointer and selection flags, Evaluate reduces them and interactability to one
 * state, and EvaluateAndTransition fades the target graphic when that state changes. The same
 * evaluation runs after each frame, since interactability also depends on things that send no
 * event here, such as canvas groups. Move events look up a neighbour, either an authored link or
 * the best-placed widget in that direction, and select it through the event system.
 */
#include "Engine/UI/Selectable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace engine {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& type) {
    type.Field("normalColor", &ColorBlock::normalColor);
    type.Field("highlightedColor", &ColorBlock::highlightedColor);
    type.Field("pressedColor", &ColorBlock::pressedColor);
    type.Field("selectedColor", &ColorBlock::selectedColor);
    type.Field("disabledColor", &ColorBlock::disabledColor);
    type.Field("colorMultiplier", &ColorBlock::colorMultiplier).Range(1, 5);
    type.Field("fadeDuration", &ColorBlock::fadeDuration).Range(0, 100);
}

void Navigation::Reflect(TypeBuilder<Navigation>& type) {
    type.Field("mode", &Navigation::mode);
    type.Field("selectOnUp", &Navigation::selectOnUp);
    type.Field("selectOnDown", &Navigation::selectOnDown);
    type.Field("selectOnLeft", &Navigation::selectOnLeft);
    type.Field("selectOnRight", &Navigation::selectOnRight);
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        // A disabled widget keeps no selection.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    // interactable_ alone is not enough: a widget whose own flag is on still reads as not
    // interactable under a blocking canvas group.
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    // hasSelection_ is not touched here; it changes in OnSelect and OnDeselect. Nothing happens
    // without an event system or while one is already selecting.
    if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(&gameObject());
}

// The order of the tests is the priority. A pressed widget stays Pressed when the pointer slides
// off it, because the inside flag is not consulted until later, and a selected widget does not
// show the highlight.
Selectable::SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    SelectionState next = Evaluate();
    // Makes the per-frame call cheap and avoids restarting a running fade. An instant request, or
    // the first one after OnDisable, goes through even when the state is the same.
    if (applied_ && next == state_ && !instant) return;
    // Recorded before the early returns below, so currentSelectionState is right even without a
    // tint or a target graphic.
    state_ = next;
    applied_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (next) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnEnable() {
    // OnDisable cleared the flag, so a selection the event system still holds is read back here.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject()) hasSelection_ = true;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Cleared so that the widget does not come back pressed or highlighted when it is enabled
    // again.
    isPointerDown_ = isPointerInside_ = hasSelection_ = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::White(), 0, true, true);
    // Forces the next evaluation to push its colour, since the tint was just reset to white.
    applied_ = false;
}

void Selectable::OnAfterFrame() { EvaluateAndTransition(false); }

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    // Selecting on press is tied to navigation: with Mode::None a click presses the widget but
    // does not select it.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
    // Set even when the widget is not interactable; Evaluate still answers Disabled, and shows
    // Pressed if interaction returns while the button is held.
    isPointerDown_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransition(false);
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}

void Selectable::Navigate(Selectable* target) {
    // Explicit links may name a disabled object, which is skipped here. Only active and enabled is
    // checked, so a linked widget that is not interactable can still be selected.
    if (target && target->isActiveAndEnabled()) target->Select();
}

void Selectable::OnMove(AxisEventData& data) {
    switch (data.moveDir) {
        case MoveDirection::Left: Navigate(FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

// Scans every selectable and compares rectangle centres in world x/y. Returns null when this
// object has no RectTransform or nothing suitable lies in that direction.
Selectable* Selectable::FindSelectable(Vector2 direction) {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) return nullptr;
    Vector3 c = own->WorldCenter();
    Vector2 from{c.x, c.y};
    Vector2 dir = direction.Normalized();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : Runtime::Get().FindObjectsOfType<Selectable>()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
        RectTransform* rt = s->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        Vector3 p = rt->WorldCenter();
        Vector2 delta = Vector2{p.x, p.y} - from;
        float along = Dot(dir, delta);
        // Drops widgets behind or exactly beside this one. It also drops one with the same centre,
        // which keeps the division below from being by zero.
        if (along <= 0) continue;
        // Alignment over distance: a near widget slightly off-axis beats a far one in line.
        float score = along / delta.SqrMagnitude();
        // Going right, a widget offset by (100, 0) scores 100 / 10000 = 0.01 and one at (50, 20)
        // scores 50 / 2900, about 0.017, so the second wins. On a tie the first one found stays.
        if (score > bestScore) best = s, bestScore = score;
    }
    return best;
}

namespace {
bool Allows(Navigation::Mode mode, bool horizontal) {
    // None and Explicit match neither branch, so they never start a search.
    return mode == Navigation::Mode::Automatic || (horizontal ? mode == Navigation::Mode::Horizontal : mode == Navigation::Mode::Vertical);
}
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() {
    // An empty explicit link ends the move; there is no fallback to the search.
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.Get();
    return Allows(navigation.mode, true) ? FindSelectable(Vector2::Left()) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.Get();
    return Allows(navigation.mode, true) ? FindSelectable(Vector2::Right()) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.Get();
    return Allows(navigation.mode, false) ? FindSelectable(Vector2::Up()) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.Get();
    return Allows(navigation.mode, false) ? FindSelectable(Vector2::Down()) : nullptr;
}

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    // Bound to the field itself, not to SetInteractable, so a value written this way shows at the
    // next evaluation and does not clear the selection.
    type.Field("interactable", &Selectable::interactable_);
    type.Field("transition", &Selectable::transition);
    type.Field("colors", &Selectable::colors);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("navigation", &Selectable::navigation);
}

}  // namespace engine
