#pragma once

#include "Core/Base/Interact/Misc/RadioChannel.h"
#include "Core/Helpers/RandomHelper.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class Light;
class Renderer;
class Transform;
}  // namespace engine

namespace Vorlun::Systems {

// A world radio: "Use" switches it, bound events change the channel. Every channel remembers
// where it was left, so coming back to it resumes there.
class Radio : public engine::Component, public ISaveable {
public:
    engine::Ref<engine::AudioSource> radioAudioSource;
    std::vector<RadioChannel> radioChannels;
    bool randomChannel = false;

    // ---- Look and sound
    std::shared_ptr<engine::AudioClip> pushButton;
    float pushVolume = 0.3f;
    engine::Ref<engine::Renderer> meshRenderer;
    engine::Ref<engine::Light> PowerLight;
    engine::Color OnColor = engine::Color(0, 1, 0, 1);
    engine::Color OffColor = engine::Color(1, 0, 0, 1);

    // ---- Tuner needle
    engine::Ref<engine::GameObject> tunerGO;  // the needle, moved along its local X
    engine::Vector2 tunerMinMax;
    float moveSpeed = 0.25f;  // local units per second

    // ---- Switch animations
    engine::Ref<engine::Animation> m_animation;
    std::string OnAnimation;
    std::string OffAnimation;

    // ---- State (saved)
    bool isOn = false;
    int lastChannel = 0;

    void UseObject();
    void ChangeChannel();
    void ReceiveTransmission(bool receive);

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<Radio>& type);

private:
    RadioChannel* Current();
    void ShowPower(bool on);
    void MoveNeedleTo(float target);
    engine::Routine MoveNeedle(float target);

    Kestrane::Helpers::RandomHelper random_;
    engine::RoutineHandle needleMove_;
    // A restored channel survives the start's reset to the first channel.
    bool restored_ = false;
};

}  // namespace Vorlun::Systems
