#pragma once

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/Models/InputActionRef.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace Vorlun::Systems {

// A prompt image that shows the glyph of one action binding for the current device, and can
// hide itself on keyboard and mouse. The pause menu calls ChangeDevice when inputs update.
class DeviceVariantObject : public engine::Component {
public:
    struct DeviceChange {
        static void Reflect(engine::TypeBuilder<DeviceChange>& type) {
            type.Field("device", &DeviceChange::device);
            type.Field("bindingIndex", &DeviceChange::bindingIndex);
        }
        Kestrane::Input::InputHandler::Device device = Kestrane::Input::InputHandler::Device::None;
        // -1: no binding.
        int bindingIndex = -1;
    };

    // False when the target object has no image (logged; later entries are not processed).
    bool ChangeDevice(Kestrane::Input::InputHandler::Device device);

    static void Reflect(engine::TypeBuilder<DeviceVariantObject>& type);

    engine::Ref<engine::GameObject> actionImageObj;
    bool disableOnPC = false;
    std::vector<DeviceChange> deviceChangeActions;
    Kestrane::Input::InputActionRef actionReference;
};

}  // namespace Vorlun::Systems
