#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
class Light;
class Sprite;
}  // namespace engine

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

namespace Vorlun::Player {

// The held flashlight. It has no battery of its own: while switched on it draws from the scene's
// electricity store, and its brightness is the flashlight upgrade's value. Nothing is saved, since
// its charge is the store's.
class FlashlightItem : public Systems::SwitcherBehaviour {
public:
    static constexpr float DefaultBatteryLifeInSec = 300.0f;

    // ---- Settings
    engine::Ref<engine::GameObject> FlashlightGO;  // the model: first child of this object
    engine::Ref<engine::Light> LightObject;        // enabled exactly while isOn
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> ClickSound;
    std::shared_ptr<engine::Sprite> FlashlightIcon;
    bool InfiniteBattery = false;
    float batteryLifeInSec = DefaultBatteryLifeInSec;  // scaled seconds to draw 100 units from the store
    float canReloadPercent = 0;
    std::string DrawAnim;
    float DrawSpeed = 1;
    std::string HideAnim;
    float HideSpeed = 1;
    std::string ReloadAnim;
    float ReloadSpeed = 1;
    std::string IdleAnim;
    bool enableExtra = true;  // the scare and no-power clips
    std::string ScareAnim;
    float ScareAnimSpeed = 1;
    std::string NoPowerAnim;
    float NoPowerAnimSpeed = 1;

    // ---- State
    float batteryPercentage = 100;  // the store's level for the HUD, 0 to 100
    bool CanReload = false;         // read by name by the inventory
    bool isOn = false;
    bool isSelected = false;
    bool isReloading = false;
    bool noPower = false;
    bool scare = false;
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<engine::Animation> AnimationComp;

    void OnSwitcherSelect() override;
    void OnSwitcherDeselect() override;
    void OnSwitcherActivate() override;
    void OnSwitcherDeactivate() override;

    void OnUpgrade();
    void FlashLightOn();
    void Reload();
    void Event_Scare();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<FlashlightItem>& type);

private:
    bool Playing() const;
    bool Busy() const;
    void Play(const std::string& clip);
    void SetSpeed(const std::string& clip, float speed);
    bool ModelShown() const;
    void ShowLightUI(bool fadeIn);
    void SetIntensity(float intensity);
    void UpgradeIntensity();
    void Drain();

    engine::Routine SelectRoutine();
    engine::Routine DeselectRoutine();
    engine::Routine ReloadRoutine();

    bool drawing_ = false;      // a draw routine runs
    bool puttingAway_ = false;  // a put-away routine runs
    int upgradeToken_ = 0;
    bool subscribed_ = false;
    bool storeMissingLogged_ = false;
};

}  // namespace Vorlun::Player
