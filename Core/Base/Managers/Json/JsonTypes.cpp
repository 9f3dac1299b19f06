#include "Core/Base/Managers/Json/JsonTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterJsonTypes() {
}
