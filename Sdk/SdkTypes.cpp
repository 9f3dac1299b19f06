#include "Sdk/SdkTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterSdkTypes() {}
