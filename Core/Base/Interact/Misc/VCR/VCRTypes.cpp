#include "Core/Base/Interact/Misc/VCR/VCRTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterVCRTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
