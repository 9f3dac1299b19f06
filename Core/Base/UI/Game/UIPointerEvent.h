/*
 * Turns the engine's enter and exit callbacks into one flag that can be polled: entering sets it,
 * leaving clears it, and it starts false, so the pointer counts as outside until the first enter
 * arrives.
 */
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

namespace Vorlun::UI {

// Records whether the pointer is over its canvas element.
class UIPointerEvent : public engine::Component,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    bool pointerEnter = false;

    void OnPointerEnter(engine::PointerEventData& /*data*/) override { pointerEnter = true; }
    void OnPointerExit(engine::PointerEventData& /*data*/) override { pointerEnter = false; }

    static void Reflect(engine::TypeBuilder<UIPointerEvent>& type) { type.Field("pointerEnter", &UIPointerEvent::pointerEnter); }
};

}  // namespace Vorlun::UI
