/*
 * Picks the tint of a graphic from three states: interactable, selected and under the pointer.
 * OnFrame copies the parent's interactable state into isInteractable, and the event handlers
 * ignore their events while it is false. All fades go through TintTo, which remembers the last
 * target.
 */
#include "Core/Base/UI/Menu/GraphicFader.h"

#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"

namespace Vorlun::UI {

void GraphicFader::TintTo(engine::Color tint) {
    engine::Graphic* graphic = FadeObject.Get();
    if (!graphic) return;
    if (target_ && engine::ExactlyEqual(*target_, tint)) return;
    target_ = tint;
    graphic->CrossFadeColor(tint, fadeDuration, true, true);
}

void GraphicFader::OnFrame() {
    engine::Selectable* parent = ParentSelectable.Get();
    // Without a parent isInteractable is never set, so the select and pointer handlers do nothing.
    if (!parent) return;
    if (parent->IsInteractable()) {
        isInteractable = true;
    } else {
        isInteractable = false;
        TintTo(Disabled);
    }
}

void GraphicFader::Select() {
    // Does not ask isInteractable, unlike OnSelect; that flag is still false before the first
    // OnFrame.
    TintTo(Selected);
    isSelected = true;
}

void GraphicFader::OnSelect(engine::BaseEventData&) {
    if (!isInteractable) return;
    TintTo(Selected);
    isSelected = true;
}

void GraphicFader::OnDeselect(engine::BaseEventData&) {
    if (!isInteractable) return;
    TintTo(engine::Color::White());
    isSelected = false;
}

void GraphicFader::OnPointerEnter(engine::PointerEventData&) {
    if (isInteractable) TintTo(Selected);
}

void GraphicFader::OnPointerExit(engine::PointerEventData&) {
    // A selected item keeps its Selected tint when the pointer leaves; an unselected one goes back
    // to white.
    if (isInteractable) TintTo(isSelected ? Selected : engine::Color::White());
}

void GraphicFader::OnDisable() {
    isSelected = false;
    if (engine::Graphic* graphic = FadeObject.Get()) graphic->color = Normal;
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

void GraphicFader::Reflect(engine::TypeBuilder<GraphicFader>& type) {
    type.Field("ParentSelectable", &GraphicFader::ParentSelectable);
    type.Field("FadeObject", &GraphicFader::FadeObject);
    type.Field("fadeDuration", &GraphicFader::fadeDuration);
    type.Field("Normal", &GraphicFader::Normal);
    type.Field("Selected", &GraphicFader::Selected);
    type.Field("Disabled", &GraphicFader::Disabled);
    type.Method("Select", &GraphicFader::Select);
}

}  // namespace Vorlun::UI
