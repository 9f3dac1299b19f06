#include "Core/GameTypes.h"

#include "Core/Base/Managers/Input/InputTypes.h"
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Player/Body/PlayerBodyTypes.h"
#include "Core/Base/UI/Game/HudTextTypes.h"

void RegisterGameTypes() {
    RegisterCoreInputTypes();
    RegisterHudTextTypes();
    // Stand-ins of later subsystems first: the HUD's types refer to them.
    RegisterHudStandInTypes();
    RegisterHudManagerTypes();
    RegisterPlayerBodyTypes();
}
