#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Interfaces/ISaveableArmsItem.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
class Light;
}  // namespace engine

namespace Vorlun::Systems {
class Inventory;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class ItemSwitcher;

// The battery flashlight: a held light with a battery of its own that a reload refills. Its model's
// clips switch it on through the animation event Event_FlashlightOn, and the "Light" button draws
// or puts it away while the inventory holds its item.
class FlashlightItem_Old : public Systems::SwitcherBehaviour, public Systems::ISaveableArmsItem {
public:
    static constexpr float DefaultBatteryLifeInSec = 300.0f;

    // ---- Settings
    engine::Ref<engine::Light> LightObject;  // enabled exactly while isOn
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> ClickSound;
    bool InfiniteBattery = false;
    float canReloadPercent = 0;
    engine::Ref<engine::GameObject> FlashlightGO;  // the model: first child of this object
    int FlashlightInventoryID = -1;                // without this inventory item "Light" does nothing
    float batteryLifeInSec = DefaultBatteryLifeInSec;  // scaled seconds in which a lit battery empties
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
    float batteryPercentage = 100;
    bool CanReload = false;  // read by name by the inventory
    bool isOn = false;
    bool isSelected = false;
    bool isReloading = false;
    bool noPower = false;
    bool scare = false;
    engine::Ref<ItemSwitcher> switcher;
    int switcherID = -1;
    float defaultLightPercentagle = 100;  // the battery at start, restored by a reload
    bool isBlocked = false;
    bool ShowFlashlightInput = false;  // "Light" held this frame
    bool isPressed = false;            // latch: one toggle per press and clip
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<Systems::Inventory> inventory;
    engine::Ref<engine::Animation> AnimationComp;

    void OnSwitcherSelect() override;
    void OnSwitcherDeselect() override;
    void OnSwitcherActivate() override;
    void OnSwitcherDeactivate() override;
    void OnSwitcherDisable(bool blocked) override;

    std::map<std::string, Value> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void Event_FlashlightOn();
    void Event_Scare();
    void Reload();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<FlashlightItem_Old>& type);

private:
    bool Playing() const;
    bool Busy() const;
    void Play(const std::string& clip);
    void SetSpeed(const std::string& clip, float speed);
    bool ModelShown() const;
    void ShowLightUI(bool fadeIn);
    void SwitchOff();
    void LightButton();
    void Battery();
    void PowerOutTest();

    engine::Routine SelectRoutine();
    engine::Routine DeselectRoutine();
    engine::Routine ReloadRoutine();

    bool drawing_ = false;      // a draw routine runs
    bool puttingAway_ = false;  // a put-away routine runs
};

}  // namespace Vorlun::Player
