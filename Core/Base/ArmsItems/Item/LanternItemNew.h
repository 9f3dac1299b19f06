#pragma once

#include "Core/Base/ArmsItems/Item/LanternItem.h"
#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Interfaces/ISaveableArmsItem.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
class HingeJoint;
class Light;
class Material;
}  // namespace engine

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

namespace Vorlun::Player {

// The oil lantern that keeps its full brightness until the oil runs low, then fades with it;
// refilled by a fuel item combined with it ("Reload").
class LanternItemNew : public Systems::SwitcherBehaviour, public Systems::ISaveableArmsItem {
public:
    // References
    engine::Ref<engine::GameObject> LanternGO;  // the drawn model with the clip player
    engine::Ref<engine::Light> LanternLight;    // its editor intensity is the full brightness
    std::string ColorString = "_Color";         // the flame material's tint property

    // Oil
    float oilLifeInSec = 300;  // scaled seconds in which 100 % burns
    float oilPercentage = 100;
    float lightReductionAfter = 10;  // below this percentage of oil the brightness follows it
    float canReloadPercent = 0;
    float hideIntensitySpeed = 0;  // brightness per second of the draw and put-away fades
    float oilReloadSpeed = 0;      // brightness per second after a refill
    float timeWaitToReload = 0;    // scaled seconds from the refill clip's start to its sound

    // Hinge
    bool useHingeJoint = false;
    engine::Ref<engine::HingeJoint> hingeLantern;
    float secondDrawDiff = 0;  // degrees both limits drop by from the second draw on

    // Clips
    std::string DrawAnim;
    float DrawSpeed = 1;
    std::string HideAnim;
    float HideSpeed = 1;
    std::string ReloadAnim;
    float ReloadSpeed = 1;
    std::string IdleAnim;

    // Sounds
    std::shared_ptr<engine::AudioClip> ShowSound;
    float ShowVolume = 0;
    std::shared_ptr<engine::AudioClip> HideSound;
    float HideVolume = 0;
    std::shared_ptr<engine::AudioClip> ReloadOilSound;
    float ReloadVolume = 0;

    // State
    bool isSelected = false;
    bool isSelecting = false;
    bool isReloading = false;
    bool CanReload = false;  // read by name by the inventory before it sends "Reload"
    float fullIntnesity = 0;
    float oldIntensity = 0;  // what the next draw fades in to
    float defaultOilPercentagle = 0;
    engine::Color FlameTint{1, 1, 1, 0};
    std::optional<HingeData> defaultHinge;  // set at the first capture
    bool limitsFixed = false;

    void OnSwitcherSelect() override;
    void OnSwitcherDeselect() override;
    void OnSwitcherActivate() override;
    void OnSwitcherDeactivate() override;
    std::map<std::string, Value> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    // The message sent when a fuel item is combined with the lantern.
    void Reload();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<LanternItemNew>& type);

private:
    bool ClipPlaying() const;
    void Play(const std::string& clip) const;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) const;
    void ShowObjects(bool show) const;
    void ShowLightUI(bool fadeIn) const;
    void CaptureHinge();
    void SetBrightness(float intensity) const;

    engine::Routine DrawFade();
    engine::Routine HideFade();
    engine::Routine ReloadFill();

    engine::Ref<engine::Animation> animation_;
    engine::Ref<engine::AudioSource> audio_;
    engine::Ref<Systems::Vorlun_GameManager> gameManager_;
    std::shared_ptr<engine::Material> flame_;
    engine::RoutineHandle drawRoutine_;
};

}  // namespace Vorlun::Player
