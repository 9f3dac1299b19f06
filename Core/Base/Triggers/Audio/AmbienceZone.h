#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <memory>
#include <optional>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vorlun::Systems {

// A volume that cross-fades the player's shared ambience source to its own clip when the player
// walks in; the last zone entered wins.
class AmbienceZone : public engine::Component, public engine::ITriggerListener, public ISaveable {
public:
    engine::Ref<engine::AudioSource> AmbienceSource;  // the rig's, found at start when empty
    std::shared_ptr<engine::AudioClip> Ambience;
    float TargetVolume = 1;
    float FadeSpeed = 0;  // volume per second; 0 or less switches at once

    bool triggerEnter = false;
    bool fadedOut = false;
    bool fadedIn = false;

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<AmbienceZone>& type);

private:
    engine::AudioSource* Source();
};

}  // namespace Vorlun::Systems
