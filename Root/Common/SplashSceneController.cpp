#include "Root/Common/SplashSceneController.h"

#include "Root/Train/Scripts/TrainManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Runtime.h"

namespace Root::Common {

using Brisel::Sdk::BriselSdkManager;
using Root::Train::Scripts::TrainManager;

void SplashSceneController::OnStart() {
    if (BriselSdkManager::IsInitialized()) {
        LoadNextScene();
        return;
    }
    // No time limit: the splash never leaves before the SDK says it is ready.
    initToken_ = BriselSdkManager::InitializedEvent().Subscribe(*this, [this] { Init(); });
}

void SplashSceneController::OnDestroy() {
    if (initToken_ == 0) return;
    BriselSdkManager::InitializedEvent().Unsubscribe(initToken_);
    initToken_ = 0;
}

void SplashSceneController::Init() { LoadNextScene(); }

void SplashSceneController::LoadNextScene() {
    const bool newPlayer = !TrainManager::IsTrainEnded() && TrainManager::CurrentStep() == 0;
    // An unknown name is logged by the runtime and the splash stays.
    (void)engine::Runtime::Get().LoadScene(newPlayer ? ShipStartScene : StreetScene);
}

}  // namespace Root::Common
