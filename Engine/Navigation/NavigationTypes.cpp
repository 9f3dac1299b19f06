#include "Engine/Navigation/NavigationTypes.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace engine {

void RegisterNavigationTypes() {
    TypeRegistry::Get().Add<NavMeshAgent>("NavMeshAgent");
}

void InstallNavigation() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Added before the animators' hook: agents move first, then root motion corrects them.
    Runtime::Get().AddHook(Stage::Animation, [] { NavMeshAgent::UpdateAll(Time::deltaTime()); });
}

}  // namespace engine
