/*
 * Switches a shared ambience source to this zone's clip when the player enters, in two phases
 * spread over frames. OnTriggerEnter only resets the flags and claims the source; OnFrame then
 * lowers the volume, swaps the clip and raises the volume to the target. triggerEnter marks the
 * zone in charge, while fadedOut and fadedIn record how far its switch has come. Saving keeps only
 * triggerEnter, and loading puts a claimed zone straight into its finished state.
 */
#include "Core/Base/Triggers/Audio/AmbienceZone.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"

#include <algorithm>

namespace Vorlun::Systems {

engine::AudioSource* AmbienceZone::Source() {
    // Looked up again whenever the reference is not valid, so a rig that appears after OnStart is
    // still found.
    if (!AmbienceSource.IsValid() && ScriptManager::HasReference())
        AmbienceSource = ScriptManager::Instance()->AmbienceSource;
    return AmbienceSource.Get();
}

void AmbienceZone::OnStart() { Source(); }

void AmbienceZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || triggerEnter) return;
    engine::AudioSource* source = Source();
    // When the source already holds this clip, nothing is claimed and no fade starts.
    if (!source || source->clip == Ambience) return;
    fadedOut = false;
    fadedIn = false;
    triggerEnter = true;
    // Takes the claim from the other zones, so that two OnFrame calls do not pull the same volume
    // in different directions.
    for (AmbienceZone* zone : engine::Runtime::Get().FindObjectsOfType<AmbienceZone>(true))
        if (zone != this) zone->triggerEnter = false;
}

void AmbienceZone::OnFrame() {
    if (!triggerEnter) return;
    engine::AudioSource* source = Source();
    if (!source) return;
    const float step = engine::Time::deltaTime() * FadeSpeed;
    // A speed of 0 or less would never move the volume: the switch is then immediate.
    const bool instant = FadeSpeed <= 0;

    if (!fadedOut) {
        // With FadeSpeed 0.5 and a frame of 0.02 seconds the step is 0.01, so a fall from 1 takes
        // about 100 frames, or two seconds.
        if (!instant && source->volume > 0.01f) {
            source->volume -= step;
            return;
        }
        source->volume = 0;
        source->clip = Ambience;
        fadedOut = true;
        // A gradual switch starts its rise on the next frame; an immediate one goes on to play at
        // the target in this same call.
        if (!instant) return;
    }
    if (!fadedIn) {
        if (!source->isPlaying()) source->Play();
        // Ends on reaching the target: a target at the source's ceiling is still reached.
        if (!instant && source->volume < TargetVolume) {
            // Capped at the target: from 0.495 with a step of 0.01 and a target of 0.5, the volume
            // lands on 0.5 and not 0.505.
            source->volume = std::min(source->volume + step, TargetVolume);
            if (source->volume < TargetVolume) return;
        }
        source->volume = TargetVolume;
        fadedIn = true;
    }
}

std::optional<nlohmann::ordered_json> AmbienceZone::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["ZoneTriggered"] = triggerEnter;
    return block;
}

void AmbienceZone::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object() || !token.contains("ZoneTriggered") || !token["ZoneTriggered"].is_boolean()) {
        engine::LogError("AmbienceZone", "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    if (!token["ZoneTriggered"].get<bool>()) return;
    // All three flags are set, so OnFrame has nothing left to fade and the clip and volume are
    // applied directly below.
    triggerEnter = fadedOut = fadedIn = true;
    if (engine::AudioSource* source = Source()) {
        source->clip = Ambience;
        source->volume = TargetVolume;
        source->Play();
    }
}

void AmbienceZone::Reflect(engine::TypeBuilder<AmbienceZone>& type) {
    type.Field("AmbienceSource", &AmbienceZone::AmbienceSource);
    type.Field("Ambience", &AmbienceZone::Ambience);
    type.Field("TargetVolume", &AmbienceZone::TargetVolume).Range(0, 1);
    type.Field("FadeSpeed", &AmbienceZone::FadeSpeed);
    type.Field("triggerEnter", &AmbienceZone::triggerEnter);
    type.Field("fadedOut", &AmbienceZone::fadedOut);
    type.Field("fadedIn", &AmbienceZone::fadedIn);
}

}  // namespace Vorlun::Systems
