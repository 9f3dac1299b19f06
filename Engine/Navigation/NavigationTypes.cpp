#include "Engine/Navigation/NavigationTypes.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMesh.h"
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
    // A runtime reset drops every subscription, so the bake subscribes again after each one.
    static int token = 0;
    auto subscribe = [] {
        Runtime::Get().sceneLoaded.Unsubscribe(token);
        token = Runtime::Get().sceneLoaded.Subscribe([](Scene& scene) { NavMesh::Bake(scene); });
    };
    subscribe();
    RegisterResetHook(subscribe);
}

}  // namespace engine
