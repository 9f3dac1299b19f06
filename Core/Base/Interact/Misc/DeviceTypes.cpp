#include "Core/Base/Interact/Misc/DeviceTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterDeviceTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
