/*
 * Plays the wake-up intro while the tutorial is unfinished. Start-up hides the body and both HUDs,
 * shows the panel, then starts the fade, the animator and a timer that switches the animator off.
 * The fade only changes the panel's alpha; the body and HUDs come back through EnableHeroBody.
 * Each step checks its own reference, so a missing one leaves the rest of the intro running.
 */
#include "Root/Common/WakeUpController.h"

#include "Root/Train/Scripts/TrainManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

#include <string>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void WakeUpController::OnStart() {
    // The intro belongs to the tutorial; afterwards the scene stays as it is authored.
    if (Root::Train::Scripts::TrainManager::IsTrainEnded()) return;
    // Reported once here, because the later steps skip missing references silently.
    ReportMissing();
    if (engine::Image* panel = FadePanel.Get()) panel->gameObject().SetActive(true);
    SetActive(RootUi, false);
    SetActive(InGameUi, false);
    SetActive(HeroBody, false);
    StartRoutine(Fade());
    if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(true);
    // The method is named by a string, so renaming it means changing this text and the entry in
    // Reflect too.
    Invoke("DisableAnimator", AnimatorSeconds);
}

engine::Routine WakeUpController::Fade() {
    float elapsed = 0.0f;
    while (elapsed < FadeSeconds) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        // Halfway, at 0.65 of 1.3 seconds, alpha is 0.5. The last frame usually overshoots: 1.32
        // would give a slightly negative alpha, so 0 is set instead.
        if (engine::Image* panel = FadePanel.Get()) panel->SetAlpha(elapsed < FadeSeconds ? 1.0f - elapsed / FadeSeconds : 0.0f);
    }
    // The panel's object stays active: the animation's event takes it away.
    if (engine::Image* panel = FadePanel.Get()) panel->SetAlpha(0.0f);
}

void WakeUpController::EnableHeroBody() {
    SetActive(HeroBody, true);
    SetActive(InGameUi, true);
    SetActive(RootUi, true);
    if (engine::Image* panel = FadePanel.Get()) panel->gameObject().SetActive(false);
}

void WakeUpController::DisableAnimator() {
    if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(false);
}

void WakeUpController::ReportMissing() const {
    std::string missing;
    // Collects the absent fields into one comma-separated text, for example "HeroBody, RootUi", so
    // that a single log line names them all.
    auto note = [&missing](bool present, const char* field) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += field;
    };
    note(Animator.IsValid(), "Animator");
    note(HeroBody.IsValid(), "HeroBody");
    note(FadePanel.IsValid(), "FadePanel");
    note(InGameUi.IsValid(), "InGameUi");
    note(RootUi.IsValid(), "RootUi");
    if (!missing.empty())
        engine::LogError("WakeUpController", "no " + missing + " on " + gameObject().Path() + "; the intro plays without them.");
}

void WakeUpController::Reflect(engine::TypeBuilder<WakeUpController>& type) {
    type.Field("Animator", &WakeUpController::Animator);
    type.Field("HeroBody", &WakeUpController::HeroBody);
    type.Field("FadePanel", &WakeUpController::FadePanel);
    type.Field("InGameUi", &WakeUpController::InGameUi);
    type.Field("RootUi", &WakeUpController::RootUi);
    type.Method("EnableHeroBody", &WakeUpController::EnableHeroBody);
    type.Method("DisableAnimator", &WakeUpController::DisableAnimator);
}
