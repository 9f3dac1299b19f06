/*
 * Plays clips by arithmetic alone: sources join a process-wide list when constructed, and
 * AdvanceAll walks it to move their positions. The main clip runs on playing_, paused_ and time_,
 * while one-shots age in a list of their own that Pause does not hold back. Play, Pause, UnPause
 * and Stop log only when they take effect.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<AudioSource*>& Live() {
    static std::vector<AudioSource*> list;
    return list;
}
}  // namespace

AudioSource::AudioSource() { Live().push_back(this); }

AudioSource::~AudioSource() {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool AudioSource::CanPlay(const char* call) const {
    if (isActiveAndEnabled() && !IsPendingDestroy()) return true;
    LogWarning("Audio", std::string(call) + ": can not play a disabled audio source (" + gameObject().Path() + ")");
    return false;
}

void AudioSource::Record(const char* call, const AudioClip* played, float volumeValue) const {
    AudioSystem::Record({Time::frameCount(), gameObject().Path(), call, played ? played->name() : std::string(),
                         volumeValue, transform().position()});
}

void AudioSource::Announce(const AudioClip& played) const {
    if (mute) return;
    Observe(ObservationKind::Sound, played.name() + " (" + gameObject().Path() + ")");
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip) return;
    // A paused or sought source keeps its position: paused at 2 s, it goes on from 2 s.
    if (isPlaying()) time_ = 0;
    // A position left at the end would finish the clip on the next advance, so it starts from 0.
    if (!loop && time_ >= clip->length) time_ = 0;
    playing_ = true;
    paused_ = false;
    Record("Play", clip.get(), volume);
    Announce(*clip);
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    Record("Pause", clip.get(), volume);
}

void AudioSource::UnPause() {
    if (!isPaused()) return;
    paused_ = false;
    Record("UnPause", clip.get(), volume);
}

void AudioSource::Stop() {
    // A paused clip counts as sounding too. An idle source logs nothing here, which keeps
    // OnDisable from adding empty Stop entries.
    bool wasSounding = playing_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
    if (wasSounding) Record("Stop", clip.get(), volume);
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    float length = clip ? clip->length : 0;
    time_ = std::clamp(seconds, 0.0f, length);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) {
        LogWarning("Audio", "PlayOneShot without a clip (" + gameObject().Path() + ")");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Log and announce before the push below, which moves the pointer out of shot.
    Record("PlayOneShot", shot.get(), volume * volumeScale);
    Announce(*shot);
    oneShots_.push_back({std::move(shot), 0, volumeScale});
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> shot, Vector3 position, float volumeValue) {
    if (!shot) {
        LogWarning("Audio", "PlayClipAtPoint without a clip");
        return nullptr;
    }
    GameObject* object = Runtime::Get().CreateObject("One shot audio");
    object->transform().SetPosition(position);
    // The clip is still unset while the component is added, so an OnEnable at that point does not
    // call Play. Playback is then switched on by hand, which leaves one PlayClipAtPoint entry in
    // the log.
    auto* source = object->AddComponent<AudioSource>();
    source->clip = std::move(shot);
    source->volume = volumeValue;
    source->spatialBlend = 1;
    source->destroyWhenDone_ = true;
    source->playing_ = true;
    source->Record("PlayClipAtPoint", source->clip.get(), volumeValue);
    source->Announce(*source->clip);
    return source;
}

void AudioSource::Advance(float delta) {
    float step = delta * pitch;
    for (auto& shot : oneShots_) shot.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length; });

    if (!playing_ || paused_) return;
    float length = clip ? clip->length : 0;
    time_ += step;
    if (loop && length > 0) {
        // A 3 s clip at 2.9 s moved by 0.3 wraps to 0.2. With a negative pitch fmod keeps the
        // sign, so -0.5 needs the length added to become 2.5.
        time_ = std::fmod(time_, length);
        if (time_ < 0) time_ += length;
        return;
    }
    if (loop) {  // a looping empty clip plays on, silently
        time_ = 0;
        return;
    }
    // The test below zero ends a clip that runs backwards past its start.
    if (time_ >= length || time_ < 0) {
        playing_ = false;
        time_ = 0;
        if (destroyWhenDone_) Runtime::Get().Destroy(&gameObject());
    }
}

void AudioSource::AdvanceAll(float unscaledDelta) {
    if (AudioListener::pause()) return;
    // Walks a copy, because a source constructed during the loop would grow the live list and
    // invalidate its iterators.
    std::vector<AudioSource*> sources = Live();
    for (AudioSource* s : sources)
        if (s->isActiveAndEnabled() && !s->IsPendingDestroy()) s->Advance(unscaledDelta);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Position and one-shots are lost, so a source enabled again with playOnAwake starts its clip from
// 0.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
