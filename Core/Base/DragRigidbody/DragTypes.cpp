#include "Core/Base/DragRigidbody/DragTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterDragTypes() {
}
