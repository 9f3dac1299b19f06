/*
 * Hands its own object to the runtime's DontDestroyOnLoad once the component starts.
 */
#include "Core/Base/SceneManagment/DontDestroyLoad.h"

#include "Engine/Core/Runtime.h"

namespace Vorlun::Systems {

void DontDestroyLoad::OnStart() { engine::Runtime::Get().DontDestroyOnLoad(&gameObject()); }

}  // namespace Vorlun::Systems
