#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Interfaces/ISaveableArmsItem.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
class HingeJoint;
class Light;
class Material;
class Sprite;
}  // namespace engine

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

namespace Vorlun::Player {

// The local pose of a lantern's swinging part, taken at its first draw so later draws start from it.
struct HingeData {
    engine::Vector3 Position;
    engine::Vector3 Rotation;  // local Euler angles, degrees

    // The swinging part's local pose now.
    static HingeData Capture(const engine::HingeJoint& hinge);
    // Puts the part back to this pose; the first time, lowers both angle limits by `limitDrop`.
    void Restore(engine::HingeJoint& hinge, float limitDrop, bool& limitsFixed) const;
};

// The oil lantern held in the hands: burns its oil while drawn and dims one step every
// `lightReductionRate` percent of it; a fuel item combined with it refills it ("Reload").
class LanternItem : public Systems::SwitcherBehaviour, public Systems::ISaveableArmsItem {
public:
    // References
    engine::Ref<engine::GameObject> LanternGO;  // the drawn model with the clip player
    engine::Ref<engine::Light> LanternLight;    // its editor intensity is the full brightness
    std::shared_ptr<engine::Sprite> LanternIcon;
    std::string ColorString = "_Color";  // the flame material's tint property

    // Oil
    float oilLifeInSec = 300;  // scaled seconds in which 100 % burns
    float oilPercentage = 100;
    float lightReductionRate = 5;  // percent of oil per dimming step; the step is this / 100 of brightness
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
    float oldIntensity = 0;     // what the next draw fades in to
    float reduceIntensity = 0;  // target brightness of the current dimming step
    float reductionFactor = 0;  // oil percentage of the next dimming step
    float defaultOilPercentagle = 0;
    engine::Color FlameTint{1, 1, 1, 0};
    HingeData defaultHinge;
    bool hingeDataSet = false;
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

    // A rate or time from data that is not a finite number above 0 is logged naming the field and
    // replaced by `fallback`; a zero or negative speed would leave a fade, and the hands, waiting.
    static float AcceptPositive(const engine::Component& owner, const char* field, float value, float fallback);
    // One number of a save block; false when it is missing or not a finite number.
    static bool ReadSaved(const nlohmann::ordered_json& token, const char* key, float& out);

    static void Reflect(engine::TypeBuilder<LanternItem>& type);

private:
    engine::Animation* Clips() const;
    bool ClipPlaying() const;
    void Play(const std::string& clip) const;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) const;
    void ShowObjects(bool show) const;
    void ShowLightUI(bool fadeIn) const;
    void CaptureHinge();
    void SetBrightness(float intensity) const;

    engine::Routine DrawFade();
    engine::Routine HideFade();
    engine::Routine Reduce();
    engine::Routine ReloadFill();

    engine::Ref<engine::Animation> animation_;
    engine::Ref<engine::AudioSource> audio_;
    engine::Ref<Systems::Vorlun_GameManager> gameManager_;
    std::shared_ptr<engine::Material> flame_;
    engine::RoutineHandle drawRoutine_;
};

}  // namespace Vorlun::Player
