#include "Core/GameTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterGameTypes() {}
