/*
 * Passes the TargetFrameRate field to the application when Init runs, and registers that field for
 * reflection on top of the base type.
 */
#include "Sdk/Display/FrameRateController.h"

#include "Engine/Platform/Application.h"

namespace Brisel::Sdk {

void FrameRateController::Init() { engine::Application::Instance().SetTargetFrameRate(TargetFrameRate); }

void FrameRateController::Reflect(engine::TypeBuilder<FrameRateController>& type) {
    type.Base<BriselSdkController>();
    type.Field("TargetFrameRate", &FrameRateController::TargetFrameRate);
}

}  // namespace Brisel::Sdk
