#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/VideoClip.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class AudioSource;
class RenderTexture;

// Plays a video clip into a render texture. Headless a fake decoder stands in: preparing takes
// PrepareFrames frames, then the play position advances with unscaled frame time (the game pauses
// its own videos), so frames and times are exact under the test host. A seek made before the clip
// is prepared is kept and applied once it is.
class VideoPlayer : public Component {
public:
    // Stored in data as an int: only append.
    enum class AudioOutputMode { None = 0, AudioSource = 1 };

    // Frames the fake decoder takes to prepare a clip.
    static constexpr int PrepareFrames = 2;

    VideoPlayer();
    ~VideoPlayer() override;

    // Authored
    std::shared_ptr<VideoClip> clip;  // changing it drops the preparation and rewinds
    bool isLooping = false;
    AudioOutputMode audioOutputMode = AudioOutputMode::None;
    int controlledAudioTrackCount = 0;  // only track 0 is routed
    // Run time: the picture goes here; created when the first frame is shown.
    std::shared_ptr<RenderTexture> targetTexture;

    // Fired once a preparation completes, and when a clip reaches its end (also when it loops).
    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&> loopPointReached;

    void Prepare();
    bool isPrepared() const;
    // Prepares first when needed and starts once prepared. A clip that ran to its end starts over.
    void Play();
    // Keeps the position; prepares first when needed, without starting.
    void Pause();
    // Stops and rewinds to the first frame.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    // The frame shown (a kept seek before preparation). Frames are clamped to the clip.
    int64_t frame() const;
    void SetFrame(int64_t frame);
    // Seconds into the clip; setting it seeks, as a frame does.
    double time() const;
    void SetTime(double seconds);
    double length() const { return clip ? clip->length : 0; }
    int64_t frameCount() const { return clip ? clip->frameCount() : 0; }
    double frameRate() const { return clip ? clip->frameRate : 0; }

    // Audio track 0 of the clip goes to this source (when the output mode is AudioSource and a
    // track is controlled); the source's volume and mute are the video's.
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    // Advances every video player; the rendering hook calls it once a frame.
    static void AdvanceAll(double unscaledDelta);

    static void Reflect(TypeBuilder<VideoPlayer>& type) {
        type.Field("clip", &VideoPlayer::clip);
        type.Field("isLooping", &VideoPlayer::isLooping);
        type.Field("audioOutputMode", &VideoPlayer::audioOutputMode);
        type.Field("controlledAudioTrackCount", &VideoPlayer::controlledAudioTrackCount).Range(0, 1);
        type.Method("Prepare", &VideoPlayer::Prepare);
        type.Method("Play", &VideoPlayer::Play);
        type.Method("Pause", &VideoPlayer::Pause);
        type.Method("Stop", &VideoPlayer::Stop);
    }

private:
    void Advance(double delta);
    // Drops the preparation when the clip was changed since.
    void FollowClip();
    void ShowFrame();
    double TimeOf(int64_t frame) const;
    int64_t FrameAt(double seconds) const;
    double Clamp(double seconds) const;

    const VideoClip* preparedClip_ = nullptr;
    bool prepared_ = false;
    int prepareFramesLeft_ = 0;  // above 0 while preparing
    bool playRequested_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::optional<double> pendingSeek_;  // seconds
    Ref<AudioSource> audioTrack0_;
};

}  // namespace engine
