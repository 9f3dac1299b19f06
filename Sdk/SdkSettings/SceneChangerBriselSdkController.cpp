/*
 * Moves on to the configured scene once the SDK is initialised: straight from OnStart if it
 * already is, otherwise when the initialised event is raised. Only the waiting path subscribes, so
 * OnDestroy has something to undo only there.
 */
#include "Sdk/SdkSettings/SceneChangerBriselSdkController.h"

#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace Brisel::Sdk {

void SceneChangerBriselSdkController::OnCreate() { engine::Log("SceneChangerBriselSdkController", "SplashScreen Awake"); }

void SceneChangerBriselSdkController::OnStart() {
    if (BriselSdkManager::IsInitialized()) {
        LoadNext();
        return;
    }
    initToken_ = BriselSdkManager::InitializedEvent().Subscribe(*this, [this] { LoadNext(); });
}

void SceneChangerBriselSdkController::OnDestroy() {
    // The listener captures this, so the subscription must end with the component; 0 means none
    // was made.
    if (initToken_ == 0) return;
    BriselSdkManager::InitializedEvent().Unsubscribe(initToken_);
    initToken_ = 0;
}

void SceneChangerBriselSdkController::LoadNext() {
    // An unknown name is logged by the runtime and nothing changes.
    (void)engine::Runtime::Get().LoadScene(loadSceneAfterLoad);
}

void SceneChangerBriselSdkController::Reflect(engine::TypeBuilder<SceneChangerBriselSdkController>& type) {
    type.Field("loadSceneAfterLoad", &SceneChangerBriselSdkController::loadSceneAfterLoad);
}

}  // namespace Brisel::Sdk
