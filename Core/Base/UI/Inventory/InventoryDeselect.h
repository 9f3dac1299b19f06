#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

namespace Vorlun::Systems {
class Inventory;
}

namespace Vorlun::UI {

// A click zone of the inventory panel that clears the selection.
class InventoryDeselect : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<Systems::Inventory> inventory;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<InventoryDeselect>& type);
};

}  // namespace Vorlun::UI
