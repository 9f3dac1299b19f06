/*
 * Declares a context menu button that is driven by two inputs: calls to Select, Deselect and
 * Click, and the engine's pointer events. Both end in the OnSelect event, whose listeners carry
 * out the action.
 */
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/UIEvent.h"

namespace engine {
class Image;
}

namespace Vorlun::Systems {
class Inventory;
}

namespace Vorlun::UI {

// One button of the inventory's context menu.
class InventoryContex : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    // Set once in OnCreate and read when the button is disabled; other repaints look the inventory
    // up afresh.
    engine::Ref<Systems::Inventory> inventory;
    engine::Ref<engine::Image> ContexImage;
    engine::UIEvent<> OnSelect;
    // The lasting highlight, separate from a mere pointer hover.
    bool isSelected = false;
    // True between a press and its release, so a release without a press does nothing.
    bool isPointerDown = false;

    void Select();
    void Deselect();
    // Gamepad Submit: only the highlighted button acts.
    void Click();

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnCreate() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<InventoryContex>& type);
};

}  // namespace Vorlun::UI
