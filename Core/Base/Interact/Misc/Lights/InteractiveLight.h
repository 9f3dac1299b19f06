#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Animation;
class AudioClip;
class Light;
class MeshRenderer;
}  // namespace engine

namespace Vorlun::Systems {

class Electricity;

// A lamp the player switches with "Use", or a wall switch whose state passive lights follow;
// either may hang on a power source, which refuses the use while it is off.
class InteractiveLight : public engine::Component, public ISaveable {
public:
    // Stored as ints: only append.
    enum class InteractType { Lamp = 0, Switch = 1 };
    enum class LightType { Normal = 0, Animation = 1 };

    InteractType interactType = InteractType::Lamp;
    LightType lightType = LightType::Normal;
    engine::Ref<engine::Light> lightObj;            // default: the first light on the object or below
    engine::Ref<engine::MeshRenderer> emissionObj;  // default: the object's own
    std::string emissionKeyword = "_EMISSION";
    std::string emissionString = "_EmissionColor";
    engine::Ref<Electricity> electricity;

    // ---- Animation and sound
    engine::Ref<engine::Animation> animationObj;
    std::string animationName;
    std::string switchOnAnim;
    std::string switchOffAnim;
    std::shared_ptr<engine::AudioClip> SwitchOn;
    std::shared_ptr<engine::AudioClip> SwitchOff;
    float volume = 1;

    // ---- State (saved)
    bool isPoweredOn = false;
    bool defaultPower = false;  // the switch's own position, kept through a power cut

    void UseObject();
    void SwitchLight();
    void ToNormalType(bool lightEnb);

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<InteractiveLight>& type);

private:
    bool PowerOn() const;
    // A powered Animation light plays its clip (the switch's on clip, the lamp's light clip);
    // every other stops its animation.
    void ApplyAnimation();

    // Restored state wins over the defaults taken when created and started.
    bool restored_ = false;
};

}  // namespace Vorlun::Systems
