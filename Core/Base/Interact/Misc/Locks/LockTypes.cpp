#include "Core/Base/Interact/Misc/Locks/LockTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterLockTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
