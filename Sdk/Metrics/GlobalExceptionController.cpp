/*
 * Listens to the engine's log and queues a telemetry event for each message of level Exception.
 * The token ties start-up and teardown together, so at most one listener is held.
 */
#include "Sdk/Metrics/GlobalExceptionController.h"

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Platform/Application.h"

namespace Brisel::Sdk {

void GlobalExceptionController::Init() {
    Unsubscribe();  // a second start-up raises the event again: listen once
    listenerToken_ = engine::Application::Instance().AddLogMessageListener(
        [](std::string_view text, std::string_view stackTrace, engine::LogLevel level) {
            if (level == engine::LogLevel::Exception) MetricsManager::AddEvent("GlobalException", text, stackTrace);
        });
}

void GlobalExceptionController::AfterDestroy() { Unsubscribe(); }

void GlobalExceptionController::Unsubscribe() {
    // Zero means no listener is registered, so a call before the first Init or a repeated one does
    // nothing.
    if (listenerToken_ == 0) return;
    engine::Application::Instance().RemoveLogMessageListener(listenerToken_);
    listenerToken_ = 0;
}

}  // namespace Brisel::Sdk
