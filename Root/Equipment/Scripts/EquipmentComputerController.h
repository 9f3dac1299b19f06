#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Root::Equipment::Scripts {

class EquipmentUIController;

// The in-world terminal that opens the store window when the player uses it.
class EquipmentComputerController : public engine::Component {
public:
    engine::Ref<EquipmentUIController> equipmentUIController;

    // The crosshair interaction's message.
    void UseObject();

    static void Reflect(engine::TypeBuilder<EquipmentComputerController>& type);
};

}  // namespace Root::Equipment::Scripts
