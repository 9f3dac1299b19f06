#include "Core/Base/Interact/InteractTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterInteractTypes() {
}
