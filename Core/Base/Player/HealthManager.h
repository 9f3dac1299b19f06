#pragma once

#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Helpers/RandomHelper.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

namespace Vorlun::Systems {
class ScriptManager;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class CameraBloodEffect;
class PlayerController;

// The player's health, on the player's object beside the controller and an audio source: takes
// damage, heals, regenerates, drives the blood overlay and the HUD's health text, slows the player
// at low health and starts the death sequence once.
class HealthManager : public Systems::DamageBehaviour {
public:
    // ---- References, found at creation (again at start for objects created later)
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<CameraBloodEffect> bloodEffect;
    engine::Ref<PlayerController> player;
    Kestrane::Helpers::RandomHelper rand;

    // ---- Health
    float Health = 100;
    float maximumHealth = 200;
    float lowHealth = 15;  // at or below: low-health mode
    float maxRegenerateHealth = 100;

    // ---- Low health
    bool lowHealthSettings = false;  // slow the player at low health
    float lowWalkSpeed = 0;
    float lowRunSpeed = 0;
    float normalWalk = 0;  // the controller's speeds, taken at start
    float normalRun = 0;

    // ---- Regeneration
    bool regeneration = false;
    float minHelathForRegen = 10;  // a hit that leaves more starts regeneration
    float regenerationSpeed = 0;   // health per scaled second
    float timeWaitAfterDamage = 0;  // scaled seconds from the last hit

    // ---- Pain
    float painWait = 2;        // scaled seconds from a hit to the blood fade
    float painStopTime = 0;    // the fade lasts painStopTime × 10 scaled seconds
    float maxPainAmount = 0;   // full blood strength
    std::vector<std::shared_ptr<engine::AudioClip>> DamageSounds;
    float Volume = 1;

    // ---- Health text
    // Authored on a 0-255 scale; colours above 1 are kept as they are.
    engine::Color HealthColor{255, 255, 255, 1};
    engine::Color AddHealthColor{0, 0.8f, 0, 1};
    engine::Color LowHealthColor{0.9f, 0, 0, 1};
    engine::Ref<engine::Text> HealthText;  // the HUD's, taken at start
    engine::Color CurColor{0, 0, 0, 1};

    // ---- State
    bool lowHealthMode = false;
    bool isMaximum = false;  // at the cap at the last frame: heals are refused
    bool isDead = false;     // the death sequence ran; final for the scene

    void ApplyDamage(int damageAmount) override;
    bool IsAlive() override { return Health > 0; }
    void ApplyHeal(float heal);
    void InstantDeath();
    // cos((scaled game time + offset) × rate) × amp: the low-health pulse.
    float Seno(float rate, float amp, float offset) const;
    // Sets the health read back from a save; a value that is not a finite float is refused with an
    // error line and the health is kept.
    bool RestoreHealth(double health);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<HealthManager>& type);

private:
    void FindReferences();
    float Blood() const;
    void SetBlood(float amount);
    void StopBloodFade();
    void RestartBloodFade(float wait);
    void EnterLowHealth();
    void SetSpeeds(float walk, float run);
    void PlayDamageSound();
    engine::Routine BloodFade(float wait);
    engine::Routine Regenerate();

    engine::RoutineHandle bloodFade_;
    engine::RoutineHandle regenerate_;
    bool reportedNoAudio_ = false;
};

}  // namespace Vorlun::Player
