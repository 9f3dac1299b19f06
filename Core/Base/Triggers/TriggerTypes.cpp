#include "Core/Base/Triggers/TriggerTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterTriggerTypes() {
}
