/*
 * Keeps the player's health and everything that follows from it: blood overlay, HUD text, walking
 * speeds, regeneration and death. ApplyDamage, ApplyHeal, InstantDeath and RestoreHealth change
 * the number between frames; OnFrame then caps it, switches low-health mode and declares death, so
 * a value may be out of range until the next frame. Two routines run alongside, one fading the
 * blood and one regenerating, and each is stopped through its handle before a new one starts. A
 * missing overlay, manager or controller only turns off the part that needs it.
 */
#include "Core/Base/Player/HealthManager.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Camera/CameraBloodEffect.h"
#include "Core/Base/Player/Controller/PlayerController.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Rounding.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "HealthManager";
// Healing back above low health fades the blood after this wait instead of `painWait`.
constexpr float LowHealthExitWait = 2;
// Blood added by a hit that stays above low health: three quick hits from a clear view give 0.3,
// if maxPainAmount allows it.
constexpr float PainStep = 0.1f;
// Health has fractions through regeneration, so a remainder such as 0.4 counts as death instead of
// leaving the player alive with a rounded 0 on the HUD.
constexpr float DeathThreshold = 0.9f;
}  // namespace

void HealthManager::OnCreate() { FindReferences(); }

// Quiet: at creation the rig or the manager may come later in the scene; start reports what is
// still missing.
void HealthManager::FindReferences() {
    // Each lookup runs only while its reference is empty, so the second call from OnStart fills
    // gaps and keeps what is already set.
    if (!scriptManager.IsValid() && Systems::ScriptManager::HasReference())
        scriptManager = Systems::ScriptManager::Reference;
    if (!gameManager.IsValid() && Systems::Vorlun_GameManager::HasReference())
        gameManager = Systems::Vorlun_GameManager::Reference;
    if (!player.IsValid()) player = gameObject().GetComponent<PlayerController>();
    // Must follow the scriptManager lookup, because the effect is reached through that rig's main
    // camera.
    if (!bloodEffect.IsValid()) {
        if (Systems::ScriptManager* rig = scriptManager.Get()) {
            if (engine::Camera* camera = rig->MainCamera.Get())
                bloodEffect = camera->gameObject().GetComponent<CameraBloodEffect>();
        }
    }
}

void HealthManager::OnStart() {
    FindReferences();
    if (!scriptManager.IsValid()) engine::LogError(Tag, "No ScriptManager in the scene; the blood overlay is off.");
    else if (!bloodEffect.IsValid())
        engine::LogError(Tag, "No CameraBloodEffect on the main camera of " + scriptManager->gameObject().Path() +
                                  "; the blood overlay is off.");
    if (!gameManager.IsValid()) engine::LogError(Tag, "No Vorlun_GameManager in the scene; no health text or death panel.");
    // Only the low-health speeds need the controller.
    if (!player.IsValid() && lowHealthSettings)
        engine::LogError(Tag, "No PlayerController on " + gameObject().Path() + "; the low-health speeds are off.");

    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) HealthText = manager->userInterface.HealthText;
    CurColor = HealthColor;
    SetBlood(0);
    // These are the speeds restored on leaving low health, so they have to be read before anything
    // slows the controller.
    if (PlayerController* controller = player.Get()) {
        normalWalk = controller->basicSettings.walkSpeed;
        normalRun = controller->basicSettings.runSpeed;
    }
}

void HealthManager::ApplyDamage(int damageAmount) {
    // Once health is at zero, further hits are ignored, so they add no sound or blood and restart
    // no routine.
    if (Health <= 0) return;
    // A negative amount would heal past the cap check and the heal colour.
    if (damageAmount < 0) {
        engine::LogError(Tag, "Refused a negative damage of " + std::to_string(damageAmount) + " on " + gameObject().Path());
        return;
    }
    Health -= static_cast<float>(damageAmount);
    PlayDamageSound();

    // With the default limit of 15, a hit of 30 on 40 health leaves 10 and lands here. The fade is
    // stopped first, as a running one would overwrite the full blood amount on its next step. No
    // new fade starts until OnFrame sees the health back above the limit.
    if (Health <= lowHealth) {
        StopBloodFade();
        SetBlood(maxPainAmount);
        EnterLowHealth();
    } else {
        SetBlood(std::min(Blood() + PainStep, maxPainAmount));
        RestartBloodFade(painWait);
    }

    // Every hit cancels the running regeneration, so the wait counts from the latest one. With the
    // default minimum of 10, a hit that leaves 10 or less starts none, and the player stays
    // unregenerated until a later hit leaves more.
    if (regeneration) {
        StopRoutine(regenerate_);
        regenerate_ = {};
        if (Health > minHelathForRegen) regenerate_ = StartRoutine(Regenerate());
    }
}

void HealthManager::ApplyHeal(float heal) {
    // The flag dates from the last frame. At 190 of 200 a heal of 50 is still accepted and gives
    // 240, which OnFrame cuts to 200; only from then on are heals refused.
    if (isMaximum) {
        if (Systems::Vorlun_GameManager* manager = gameManager.Get())
            manager->ShowQuickMessage("You have maximum health", "MaxHealth", true);
        return;
    }
    if (Health <= 0) return;
    // Not capped here: the next frame's check brings it down to the cap.
    Health += heal;
    // Jumps straight to the heal colour; OnFrame blends it back.
    CurColor = AddHealthColor;
}

// Only empties the health and fills the blood. The death panel and isDead come from the next
// OnFrame, the single place where death is declared.
void HealthManager::InstantDeath() {
    StopBloodFade();
    StopRoutine(regenerate_);
    regenerate_ = {};
    SetBlood(maxPainAmount);
    Health = 0;
}

float HealthManager::Seno(float rate, float amp, float offset) const {
    return std::cos((static_cast<float>(engine::Time::time()) + offset) * rate) * amp;
}

// The range is tested on the double, before the narrowing cast; isfinite also rejects NaN, which
// would make every later health comparison false. The cap is not applied here: a saved 250 is
// accepted and OnFrame brings it down to maximumHealth.
bool HealthManager::RestoreHealth(double health) {
    // A double beyond the float range turns into an infinity on the way in.
    if (!std::isfinite(health) || std::abs(health) > std::numeric_limits<float>::max()) {
        engine::LogError(Tag, "Refused a saved health that is not a finite number; kept " + std::to_string(Health) + ".");
        return false;
    }
    Health = static_cast<float>(health);
    return true;
}

void HealthManager::OnFrame() {
    if (isDead) return;

    if (engine::Text* text = HealthText.Get()) {
        std::string shown = std::to_string(engine::RoundToInt(Health));
        // The text is set only when the rounded number changes, while the colour is written each
        // frame because it keeps blending.
        if (shown != text->text()) text->SetText(std::move(shown));
        text->color = CurColor;
    }

    // Works out as 0.5 + 0.5 × cos(6t), a swing between 0 and 1 about once every 1.05 scaled
    // seconds. The clamp only trims rounding at the ends.
    const float pulse = engine::Mathf::Clamp01(Seno(6, 0.1f, 0) * 5 + 0.5f);
    if (Health <= lowHealth) {
        CurColor = engine::Lerp(CurColor, LowHealthColor, pulse);
        // Covers low health that did not come through ApplyDamage, such as a restored save or a
        // low starting value.
        if (!lowHealthMode && Blood() != maxPainAmount) {
            StopBloodFade();
            SetBlood(maxPainAmount);
            EnterLowHealth();
        }
    } else if (lowHealthMode) {
        // Runs for one frame on the way out of low health, since the flag is cleared below; the
        // fade would otherwise restart every frame and never get past its wait.
        RestartBloodFade(LowHealthExitWait);
        CurColor = engine::Lerp(CurColor, HealthColor, pulse);
        if (lowHealthSettings) SetSpeeds(normalWalk, normalRun);
        lowHealthMode = false;
    } else {
        // The factor is tiny because HealthColor is on a 0-255 scale: red climbing from 0 towards
        // 255 covers 0.0075 of the way per second, so it passes 1 after about half a second.
        CurColor = engine::Lerp(CurColor, HealthColor, engine::Mathf::Clamp01(engine::Time::deltaTime() * 0.0075f));
    }

    if (Health <= DeathThreshold) {
        Health = 0;
        isDead = true;
        // Dead is final: nothing may raise the health again behind the death panel.
        StopRoutine(regenerate_);
        regenerate_ = {};
        if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->ShowDeadPanel();
    }

    // Comes after the additions of the frame's callers, and refreshes the flag that ApplyHeal and
    // the heal pickup read until the next frame.
    if (Health >= maximumHealth) {
        Health = maximumHealth;
        isMaximum = true;
    } else {
        isMaximum = false;
    }
}

// Reads 0 when there is no overlay, so callers need no check of their own.
float HealthManager::Blood() const {
    const CameraBloodEffect* effect = bloodEffect.Get();
    return effect ? effect->bloodAmount : 0;
}

void HealthManager::SetBlood(float amount) {
    if (CameraBloodEffect* effect = bloodEffect.Get()) effect->bloodAmount = amount;
}

void HealthManager::StopBloodFade() {
    StopRoutine(bloodFade_);
    bloodFade_ = {};
}

void HealthManager::RestartBloodFade(float wait) {
    StopBloodFade();
    bloodFade_ = StartRoutine(BloodFade(wait));
}

// Safe to repeat: every hit at low health calls it again, and it writes the same fixed speeds
// rather than scaling the current ones.
void HealthManager::EnterLowHealth() {
    if (lowHealthSettings) SetSpeeds(lowWalkSpeed, lowRunSpeed);
    lowHealthMode = true;
}

void HealthManager::SetSpeeds(float walk, float run) {
    if (PlayerController* controller = player.Get()) {
        controller->basicSettings.walkSpeed = walk;
        controller->basicSettings.runSpeed = run;
    }
}

void HealthManager::PlayDamageSound() {
    if (DamageSounds.empty()) return;
    auto* source = gameObject().GetComponent<engine::AudioSource>();
    if (!source) {
        // The error is logged once per component, not on every hit.
        if (!reportedNoAudio_) {
            reportedNoAudio_ = true;
            engine::LogError(Tag, "No AudioSource on " + gameObject().Path() + "; the hit sounds are skipped.");
        }
        return;
    }
    // The index goes into the list unchecked, so Range has to return less than its second
    // argument. The empty list has already returned above.
    const int index = rand.Range(0, static_cast<int>(DamageSounds.size()));
    if (const auto& clip = DamageSounds[static_cast<size_t>(index)]) source->PlayOneShot(clip, Volume);
}

// Zero or negative times finish at once rather than dividing by zero, which at time scale 0 would
// put NaN into the blood amount.
engine::Routine HealthManager::BloodFade(float wait) {
    if (wait > 0) co_await engine::WaitForSeconds(wait);
    // Read after the wait, so the fade starts from the blood shown at that moment. With
    // painStopTime 0.5 the fade takes 5 seconds, and a start of 0.3 is down to 0.15 halfway.
    const float start = Blood();
    const float duration = painStopTime * 10;
    if (!(duration > 0)) {
        SetBlood(0);
        co_return;
    }
    float progress = 0;
    while (true) {
        progress += engine::Time::deltaTime() / duration;
        SetBlood(start * (1 - engine::Mathf::Clamp01(progress)));
        if (progress >= 1) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine HealthManager::Regenerate() {
    if (timeWaitAfterDamage > 0) co_await engine::WaitForSeconds(timeWaitAfterDamage);
    // Health is tested before each step, so a heal that lifts it above maxRegenerateHealth between
    // frames ends the routine and is kept. Only the routine's own overshoot is trimmed: at speed 5
    // and a 0.02 s frame, 99.95 becomes 100.05 and then 100.
    while (!isDead && Health <= maxRegenerateHealth) {
        Health += regenerationSpeed * engine::Time::deltaTime();
        if (Health > maxRegenerateHealth) {
            Health = maxRegenerateHealth;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void HealthManager::Reflect(engine::TypeBuilder<HealthManager>& type) {
    type.Base<Systems::DamageBehaviour>();
    type.Field("scriptManager", &HealthManager::scriptManager);
    type.Field("gameManager", &HealthManager::gameManager);
    type.Field("bloodEffect", &HealthManager::bloodEffect);
    type.Field("player", &HealthManager::player);
    type.Field("Health", &HealthManager::Health);
    type.Field("maximumHealth", &HealthManager::maximumHealth);
    type.Field("lowHealth", &HealthManager::lowHealth);
    type.Field("maxRegenerateHealth", &HealthManager::maxRegenerateHealth);
    type.Field("lowHealthSettings", &HealthManager::lowHealthSettings);
    type.Field("lowWalkSpeed", &HealthManager::lowWalkSpeed);
    type.Field("lowRunSpeed", &HealthManager::lowRunSpeed);
    // OnStart overwrites both speeds when a controller is found, so values given here last only
    // without one.
    type.Field("normalWalk", &HealthManager::normalWalk);
    type.Field("normalRun", &HealthManager::normalRun);
    type.Field("regeneration", &HealthManager::regeneration);
    type.Field("minHelathForRegen", &HealthManager::minHelathForRegen);
    type.Field("regenerationSpeed", &HealthManager::regenerationSpeed);
    type.Field("timeWaitAfterDamage", &HealthManager::timeWaitAfterDamage);
    type.Field("painWait", &HealthManager::painWait);
    type.Field("painStopTime", &HealthManager::painStopTime);
    type.Field("maxPainAmount", &HealthManager::maxPainAmount);
    type.Field("DamageSounds", &HealthManager::DamageSounds);
    type.Field("Volume", &HealthManager::Volume);
    type.Field("HealthColor", &HealthManager::HealthColor);
    type.Field("AddHealthColor", &HealthManager::AddHealthColor);
    type.Field("LowHealthColor", &HealthManager::LowHealthColor);
    type.Field("HealthText", &HealthManager::HealthText);
    type.Field("CurColor", &HealthManager::CurColor);
    type.Field("lowHealthMode", &HealthManager::lowHealthMode);
    type.Field("isMaximum", &HealthManager::isMaximum);
    type.Field("isDead", &HealthManager::isDead);
    // Bound from scene data (heal pickups, out-of-bounds volumes); damage comes through the base.
    type.Method("ApplyHeal", &HealthManager::ApplyHeal);
    type.Method("InstantDeath", &HealthManager::InstantDeath);
}

}  // namespace Vorlun::Player
