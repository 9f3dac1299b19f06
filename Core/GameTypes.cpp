#include "Core/GameTypes.h"

#include "Core/Base/Managers/Input/InputTypes.h"

void RegisterGameTypes() {
    RegisterCoreInputTypes();
}
