/*
 * Turns collisions into sounds and creature alerts. OnCollisionEnter makes a volume from the
 * impact speed and applies the cooldown that OnFrame counts down; PlayImpact then picks a list of
 * clips and PlayFrom one clip from it. The alert is decided by the volume and not by the sound, so
 * it can go out even when PlayImpact found nothing to play. OnStart has to find the audio source
 * first, as PlayFrom is silent without one.
 */
#include "Core/Base/Misc/ImpactEffect.h"

#include "Core/Helpers/Utilities.h"
#include "Core/Interfaces/INPCReaction.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Random.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "Impact Effect";
using Kestrane::Utility::Utilities;

bool Contains(const std::vector<std::shared_ptr<engine::Texture>>& list, const engine::Texture* texture) {
    // Empty slots on either side are missing data and never match.
    if (!texture) return false;
    // Compares pointers: two texture objects with the same picture do not match.
    return std::any_of(list.begin(), list.end(), [texture](const auto& t) { return t.get() == texture; });
}
}  // namespace

// Looked up once: a prop without a source is reported here, not at every knock.
void ImpactEffect::OnStart() {
    // A source that is already set is kept.
    if (!audioSource.IsValid()) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!audioSource.IsValid())
        engine::LogError(Tag, "No AudioSource on " + gameObject().Path() + "; its impacts are silent.");
}

void ImpactEffect::OnFrame() { time = std::max(0.0f, time - engine::Time::deltaTime()); }

void ImpactEffect::OnCollisionEnter(const engine::Collision& collision) {
    // Low end first, like the authored range reads; no ordering is required of it.
    float volume = collision.relativeVelocity.Magnitude() / volumeModifer;
    // With the default values a speed of 5 gives 0.5, 30 gives 3 and is cut to 1, and 1 gives 0.1
    // and is raised to 0.2. That raised 0.2 is still outside a default triggerVolume, whose low
    // end is excluded, so only a tag match sounds at it.
    if (volume < volumeRange.x) volume = volumeRange.x;
    else if (volume > volumeRange.y) volume = volumeRange.y;
    if (nextImpactTime > 0) {
        if (time > 0) return;  // cooling down: no sound
        // Set before a sound is looked for, so an impact that plays nothing also starts the pause.
        // An impact during the pause has returned above and alerts no creature either.
        time = nextImpactTime;
    }
    PlayImpact(collision, volume);
    // A volume clamped to an end of the range stays silent to creatures.
    if (soundReaction && Utilities::IsInRange(volumeRange, volume)) AlertCreatures();
}

void ImpactEffect::PlayImpact(const engine::Collision& collision, float volume) {
    // The default set ignores what was struck and never falls through to impactSounds.
    if (useDefaultImpact) {
        if (defaultImpact.impactSounds.empty()) {
            engine::LogError(Tag, "There are no impact sounds!");
            return;
        }
        if (Utilities::IsInRange(defaultImpact.triggerVolume, volume)) PlayFrom(defaultImpact.impactSounds, volume);
        return;
    }

    const engine::GameObject* struck = collision.gameObject;
    if (!struck) return;
    const auto* terrain = struck->GetComponent<engine::Terrain>();
    // Terrain takes precedence over a renderer. An object with neither matches no entry below, not
    // even by tag.
    const auto* renderer = terrain ? nullptr : struck->GetComponent<engine::MeshRenderer>();
    std::shared_ptr<engine::Texture> terrainTexture;
    // Sampled once, before the loop, at the prop's own position and not at the contact point.
    if (terrain) terrainTexture = Utilities::TerrainPosToTex(terrain, transform().position());

    for (const ImpactSound& sound : impactSounds) {
        // A sound without clips ends the search, even when a later one would match.
        if (sound.impactSounds.empty()) {
            engine::LogError(Tag, "There are no impact sounds!");
            return;
        }
        bool matches = false;
        if (terrain) {
            // On terrain impactDetect is not consulted; the entry's textures and volume range
            // decide.
            matches = Contains(sound.textures, terrainTexture.get()) && Utilities::IsInRange(sound.triggerVolume, volume);
        } else if (renderer) {
            // An entry set to Tag whose tag differs goes on to the texture test, so it can still
            // match through its textures if the volume is in range.
            if (sound.impactDetect == ImpactDetect::Tag && struck->CompareTag(sound.Tag)) {
                matches = true;  // a tag match plays at any volume
            } else if (Utilities::IsInRange(sound.triggerVolume, volume)) {
                for (const auto& material : renderer->sharedMaterials())
                    if (material && Contains(sound.textures, material->mainTexture().get())) {
                        matches = true;
                        break;
                    }
            }
        }
        if (matches) {
            // The first match ends the search, even if PlayFrom then draws an empty clip slot and
            // stays silent.
            PlayFrom(sound.impactSounds, volume);
            return;
        }
    }
}

// The list must not be empty, since the index is used unchecked; PlayImpact tests this before both
// calls.
void ImpactEffect::PlayFrom(const Clips& clips, float volume) {
    const int count = static_cast<int>(clips.size());
    // The top is excluded: 3 clips give 0 to 2. lastSound is one index shared by all the lists, so
    // after clip 1 of one surface RandomUnique also avoids clip 1 of the next.
    const int index = randomUnique ? Utilities::RandomUnique(0, count, lastSound) : engine::GlobalRandom().Range(0, count);
    lastSound = index;
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    if (const auto& clip = clips[static_cast<size_t>(index)]) source->PlayOneShot(clip, volume);
}

void ImpactEffect::AlertCreatures() const {
    const engine::Vector3 position = transform().position();
    // Repeats are not merged: when two colliders in the sphere lead to the same creature, it is
    // told twice.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(position, reactionRadius, soundReactionMask)) {
        if (auto* creature = collider->gameObject().GetComponentInChildren<INPCReaction>())
            creature->SoundReaction(position, false);
    }
}

void ImpactEffect::DefaultImpact::Reflect(engine::TypeBuilder<DefaultImpact>& type) {
    type.Field("triggerVolume", &DefaultImpact::triggerVolume);
    type.Field("impactSounds", &DefaultImpact::impactSounds);
}

void ImpactEffect::ImpactSound::Reflect(engine::TypeBuilder<ImpactSound>& type) {
    type.Field("impactDetect", &ImpactSound::impactDetect);
    type.Field("Tag", &ImpactSound::Tag);
    type.Field("triggerVolume", &ImpactSound::triggerVolume);
    type.Field("textures", &ImpactSound::textures);
    type.Field("impactSounds", &ImpactSound::impactSounds);
}

// audioSource, time and lastSound are left out: they are run state, found at start or counted
// during play.
void ImpactEffect::Reflect(engine::TypeBuilder<ImpactEffect>& type) {
    type.Field("volumeRange", &ImpactEffect::volumeRange);
    type.Field("volumeModifer", &ImpactEffect::volumeModifer);
    type.Field("nextImpactTime", &ImpactEffect::nextImpactTime);
    type.Field("randomUnique", &ImpactEffect::randomUnique);
    type.Field("useDefaultImpact", &ImpactEffect::useDefaultImpact);
    type.Field("soundReaction", &ImpactEffect::soundReaction);
    type.Field("soundReactionMask", &ImpactEffect::soundReactionMask);
    type.Field("reactionRadius", &ImpactEffect::reactionRadius);
    type.Field("defaultImpact", &ImpactEffect::defaultImpact);
    type.Field("impactSounds", &ImpactEffect::impactSounds);
}

}  // namespace Vorlun::Systems
