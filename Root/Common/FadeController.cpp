/*
 * Runs a scene's opening fade. Start-up checks the panel and the duration, then a routine lowers
 * the panel's alpha once per physics step. A zero duration and a completed fade both end in the
 * same finishing step.
 */
#include "Root/Common/FadeController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

void FadeController::OnStart() {
    engine::Image* panel = FadePanel.Get();
    if (!panel) {
        engine::LogError("FadeController", "no FadePanel on " + gameObject().Path() + "; the scene shows without a fade.");
        return;
    }
    if (Duration <= 0.0f) {
        // No fade to run: the end state at once, instead of an alpha divided by zero.
        Finish(*panel);
        return;
    }
    StartRoutine(FadeOut());
    panel->gameObject().SetActive(true);
}

engine::Routine FadeController::FadeOut() {
    double elapsed = 0.0;
    for (;;) {
        co_await engine::WaitForFixedUpdate{};
        engine::Image* panel = FadePanel.Get();
        // The panel is looked up again after every wait, because it may have gone in the meantime;
        // the fade then just ends.
        if (!panel) co_return;
        elapsed += engine::Time::fixedDeltaTime();
        if (elapsed >= Duration) {
            Finish(*panel);
            co_return;
        }
        // With a Duration of 2, half a second gives 1 - 0.5 / 2 = 0.75.
        panel->SetAlpha(1.0f - static_cast<float>(elapsed / Duration));
    }
}

void FadeController::Finish(engine::Image& panel) {
    panel.gameObject().SetActive(false);
    panel.SetAlpha(0.0f);
}

void FadeController::Reflect(engine::TypeBuilder<FadeController>& type) {
    type.Field("FadePanel", &FadeController::FadePanel);
    type.Field("Duration", &FadeController::Duration);
}
