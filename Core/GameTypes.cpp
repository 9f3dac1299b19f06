#include "Core/GameTypes.h"

#include "Core/Base/Managers/Input/InputTypes.h"
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Player/Controller/ControllerTypes.h"
#include "Core/Base/UI/Game/HudTextTypes.h"

void RegisterGameTypes() {
    RegisterCoreInputTypes();
    RegisterHudTextTypes();
    // The player's pieces and the stand-ins of later subsystems first: the HUD's types refer to them.
    RegisterControllerTypes();
    RegisterHudStandInTypes();
    RegisterHudManagerTypes();
}
