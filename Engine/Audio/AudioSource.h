#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <vector>

namespace engine {

// A player of clips. Headless: the play position advances with unscaled frame time (audio ignores
// the time scale; the game pauses its own sources), a clip that does not loop ends at its length,
// and every call is logged for tests (AudioSystem::calls()).
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // Authored
    std::shared_ptr<AudioClip> clip;
    float volume = 1;        // 0-1
    float pitch = 1;         // playback rate
    bool loop = false;
    float spatialBlend = 0;  // 0 is 2D, 1 is fully positional
    bool mute = false;
    bool playOnAwake = true;  // plays whenever the source becomes enabled

    // Playback from the set time (0 unless sought); restarts when already playing.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused. One-shots do not count.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // The play position in seconds; setting it seeks (clamped to the clip).
    float time() const { return time_; }
    void SetTime(float seconds);

    // Overlaps with whatever else plays and leaves `clip` alone.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    bool isPlayingOneShot() const { return !oneShots_.empty(); }

    // A temporary object "One shot audio" at the point with a positional source, destroyed once
    // the clip has played. None (logged) without a clip.
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

    // Advances every playing source; the audio hook calls it once a frame.
    static void AdvanceAll(float unscaledDelta);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<AudioSource>& type) {
        type.Field("clip", &AudioSource::clip);
        type.Field("volume", &AudioSource::volume).Range(0, 1);
        type.Field("pitch", &AudioSource::pitch);
        type.Field("loop", &AudioSource::loop);
        type.Field("spatialBlend", &AudioSource::spatialBlend).Range(0, 1);
        type.Field("mute", &AudioSource::mute);
        type.Field("playOnAwake", &AudioSource::playOnAwake);
        type.Method("Play", &AudioSource::Play);
        type.Method("Stop", &AudioSource::Stop);
        type.Method("Pause", &AudioSource::Pause);
        type.Method("UnPause", &AudioSource::UnPause);
    }

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float time = 0;
        float volumeScale = 1;
    };

    void Advance(float delta);
    bool CanPlay(const char* call) const;
    void Record(const char* call, const AudioClip* played, float volumeValue) const;
    void Announce(const AudioClip& played) const;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
    bool destroyWhenDone_ = false;  // the temporary object of PlayClipAtPoint
};

}  // namespace engine
