#include "Sdk/Progress/ProgressManagerController.h"

#include "Engine/Core/Time.h"
#include "Engine/Storage/Preferences.h"

namespace Brisel::Sdk {

void ProgressManagerController::Init() { _timerEnable = true; }

void ProgressManagerController::OnFrame() {
    if (!_timerEnable) return;
    _timeFromLastSave += engine::Time::deltaTime();
    if (_timeFromLastSave < SaveIntervalInSeconds) return;
    // A failed save is logged by the store and retried at the next interval.
    (void)engine::Prefs().Save();
    _timeFromLastSave = 0.0f;  // the surplus over the interval is dropped
}

void ProgressManagerController::OnPause(bool paused) {
    if (paused && _timerEnable) (void)engine::Prefs().Save();
}

void ProgressManagerController::Reflect(engine::TypeBuilder<ProgressManagerController>& type) {
    type.Base<BriselSdkController>();
    type.Field("SaveIntervalInSeconds", &ProgressManagerController::SaveIntervalInSeconds).Range(0.0, 3600.0);
}

}  // namespace Brisel::Sdk
