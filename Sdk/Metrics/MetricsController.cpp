/*
 * Turns a scene's start, end, pause and quit into telemetry events and triggers the sending at
 * pause and quit.
 */
#include "Sdk/Metrics/MetricsController.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

namespace Brisel::Sdk {

void MetricsController::Init() {
    // Comes first so that "GameStart" is queued ahead of "SceneLoad"; while telemetry is running,
    // a further call only logs.
    MetricsManager::Initialize();
    if (!SceneName.empty()) MetricsManager::AddEvent("SceneLoad", SceneName);
}

void MetricsController::AfterDestroy() {
    if (!SceneName.empty()) MetricsManager::AddEvent("SceneDestroy", SceneName);
}

void MetricsController::OnPause(bool paused) {
    if (!paused || !BriselSdkManager::IsInitialized()) return;
    // Queued before the flush so that the batch includes it.
    MetricsManager::AddEvent("GamePause");
    MetricsManager::FlushAsync().Forget();
}

void MetricsController::OnQuit() {
    if (!BriselSdkManager::IsInitialized()) return;
    MetricsManager::AddEvent("GameEnd");
    MetricsManager::Stop().Forget();
}

void MetricsController::Reflect(engine::TypeBuilder<MetricsController>& type) {
    type.Base<BriselSdkController>();
    type.Field("SceneName", &MetricsController::SceneName);
}

}  // namespace Brisel::Sdk
