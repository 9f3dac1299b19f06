#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ICollisionListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Texture;
}  // namespace engine

namespace Vorlun::Systems {

// A physics prop's knock: when it hits something hard enough it plays a clip chosen by the texture
// or tag of what it hit on its own audio source, and can alert creatures near the noise.
class ImpactEffect : public engine::Component, public engine::ICollisionListener {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    // Stored in data as an int: only append.
    enum class ImpactDetect { Texture = 0, Tag = 1 };

    // The one set of clips used with useDefaultImpact.
    struct DefaultImpact {
        engine::Vector2 triggerVolume{0.2f, 1};  // both ends excluded
        Clips impactSounds;
        static void Reflect(engine::TypeBuilder<DefaultImpact>& type);
    };

    // The sound of one kind of struck surface.
    struct ImpactSound {
        ImpactDetect impactDetect = ImpactDetect::Tag;
        std::string Tag;
        engine::Vector2 triggerVolume{0.2f, 1};  // both ends excluded
        std::vector<std::shared_ptr<engine::Texture>> textures;
        Clips impactSounds;
        static void Reflect(engine::TypeBuilder<ImpactSound>& type);
    };

    // ---- Volume
    engine::Vector2 volumeRange{0.2f, 1};  // the impact volume is clamped to it
    float volumeModifer = 10;              // impact speed (m/s) over this gives the volume
    float nextImpactTime = 0;              // scaled seconds between impacts; 0 or less: no pause
    bool randomUnique = false;             // never repeat the previous clip index
    bool useDefaultImpact = false;

    // ---- Creatures
    bool soundReaction = false;
    uint32_t soundReactionMask = 0;
    float reactionRadius = 0;  // metres

    // ---- Sounds, in order of priority
    DefaultImpact defaultImpact;
    std::vector<ImpactSound> impactSounds;

    // ---- State
    engine::Ref<engine::AudioSource> audioSource;  // the prop's own, found at start
    float time = 0;                                // cooldown left, scaled seconds
    int lastSound = 0;                             // the last clip index

    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<ImpactEffect>& type);

private:
    void PlayImpact(const engine::Collision& collision, float volume);
    void PlayFrom(const Clips& clips, float volume);
    void AlertCreatures() const;
};

}  // namespace Vorlun::Systems
