/*
 * Runs the cut-scene as one coroutine: it starts the camera shake, waits for the same length of
 * time, then loads the street and waits until the load is done. OnStart keeps the coroutine in
 * crash_, and OnDestroy lets go of it.
 */
#include "Root/Train/Scripts/ShipCrashCatSceneController.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Tasks/TaskDelay.h"
#include "Engine/Tween/Tweens.h"

#include <memory>

namespace Root::Train::Scripts {

void ShipCrashCatSceneController::OnStart() { crash_ = Play(); }

void ShipCrashCatSceneController::OnDestroy() { crash_ = {}; }

engine::Task<> ShipCrashCatSceneController::Play() {
    if (engine::Camera* camera = engine::Camera::main()) {
        // Bound to the camera: it ends with the scene at the latest.
        engine::Tweens::ShakePosition(camera->transform(), ShakeSeconds, ShakeStrength, ShakeVibrato, ShakeRandomness,
                                      false, engine::ShakeRandomness::Full)
            ->SetEase(engine::Ease::Linear);
    } else {
        engine::LogError("ShipCrashCatSceneController", "no main camera; the crash does not shake.");
    }
    // The wait is timed on its own and not tied to the tween, so the street still loads when there
    // was no camera to shake.
    co_await engine::TaskDelay::Seconds(ShakeSeconds);
    std::shared_ptr<engine::AsyncOperation> load = engine::Runtime::Get().LoadSceneAsync(StreetScene);
    // A refused load is logged by the runtime.
    if (!load) co_return;
    while (!load->isDone()) co_await engine::TaskDelay::Seconds(0);
}

}  // namespace Root::Train::Scripts
