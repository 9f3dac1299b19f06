/*
 * Simulates video playback as a small state machine stepped once per frame. Preparing starts a
 * countdown; when it runs out, a kept seek is applied and playback starts if it was asked for
 * meanwhile. From then on each step adds the frame's time until the clip ends or loops. Since the
 * clip is a public field, the playback and seek methods first call FollowClip(), which resets the
 * state if the clip was swapped.
 */
#include "Engine/Rendering/VideoPlayer.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Rendering/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {
std::vector<VideoPlayer*>& Live() {
    static std::vector<VideoPlayer*> list;
    return list;
}

// Frame boundaries computed from times land a hair below the whole frame.
constexpr double FrameEpsilon = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() { Live().push_back(this); }

VideoPlayer::~VideoPlayer() {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void VideoPlayer::FollowClip() {
    // Compares addresses only, so editing the length or rate of the same clip keeps the
    // preparation.
    if (clip.get() == preparedClip_) return;
    preparedClip_ = clip.get();
    prepared_ = false;
    prepareFramesLeft_ = 0;
    playRequested_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    pendingSeek_.reset();
}

void VideoPlayer::Prepare() {
    FollowClip();
    if (!clip) {
        LogWarning("Video", "Prepare without a clip (" + gameObject().Path() + ")");
        return;
    }
    // A repeated call does not restart the countdown, so Play() during a preparation adds no
    // delay.
    if (prepared_ || prepareFramesLeft_ > 0) return;
    prepareFramesLeft_ = PrepareFrames;
}

bool VideoPlayer::isPrepared() const { return prepared_ && preparedClip_ == clip.get() && clip; }

void VideoPlayer::Play() {
    FollowClip();
    if (!clip) {
        LogWarning("Video", "Play without a clip (" + gameObject().Path() + ")");
        return;
    }
    paused_ = false;
    if (!prepared_) {
        playRequested_ = true;
        Prepare();
        return;
    }
    if (!isLooping && time_ >= clip->length) time_ = 0;
    playRequested_ = false;
    playing_ = true;
    ShowFrame();
}

void VideoPlayer::Pause() {
    FollowClip();
    if (!clip) return;
    // Cancels a Play() that still waits for the preparation; the clip gets prepared but does not
    // start.
    playRequested_ = false;
    playing_ = false;
    paused_ = true;
    if (!prepared_) Prepare();
}

void VideoPlayer::Stop() {
    FollowClip();
    playRequested_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    pendingSeek_.reset();
}

double VideoPlayer::Clamp(double seconds) const {
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    return std::min(seconds, length());
}

double VideoPlayer::TimeOf(int64_t f) const {
    const double rate = frameRate();
    return rate > 0 ? Clamp(static_cast<double>(f) / rate) : 0;
}

int64_t VideoPlayer::FrameAt(double seconds) const {
    const double rate = frameRate();
    const int64_t count = frameCount();
    if (rate <= 0 || count <= 0) return 0;
    // A product of 28.9999999 becomes 29.0000009 and floors to 29, so a seek to frame 29 reads
    // back as 29.
    const auto f = static_cast<int64_t>(std::floor(seconds * rate + FrameEpsilon));
    // The end of a 10 s clip at 30 fps computes as frame 300 and is clamped to the last one, 299.
    return std::clamp<int64_t>(f, 0, count - 1);
}

int64_t VideoPlayer::frame() const { return FrameAt(time()); }

void VideoPlayer::SetFrame(int64_t f) {
    FollowClip();
    if (!clip) return;
    const int64_t count = frameCount();
    SetTime(TimeOf(std::clamp<int64_t>(f, 0, count > 0 ? count - 1 : 0)));
}

double VideoPlayer::time() const {
    // A const read cannot reset the state, so a swapped clip reads as 0 until the next call that
    // follows it.
    if (clip.get() != preparedClip_) return 0;
    return pendingSeek_ ? *pendingSeek_ : time_;
}

void VideoPlayer::SetTime(double seconds) {
    FollowClip();
    if (!clip || !std::isfinite(seconds)) return;
    if (prepared_) {
        time_ = Clamp(seconds);
    } else {
        pendingSeek_ = Clamp(seconds);
    }
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    if (track != 0) {
        LogWarning("Video", "only audio track 0 can be routed (" + gameObject().Path() + ")");
        return;
    }
    audioTrack0_ = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const { return track == 0 ? audioTrack0_.Get() : nullptr; }

void VideoPlayer::ShowFrame() {
    // A released texture comes back when the player draws into it again.
    if (targetTexture && !targetTexture->IsCreated()) (void)targetTexture->Create();
}

void VideoPlayer::Advance(double delta) {
    FollowClip();
    if (!clip) return;
    if (prepareFramesLeft_ > 0) {
        // With PrepareFrames at 2, the first step returns here and the second completes the
        // preparation.
        if (--prepareFramesLeft_ > 0) return;
        prepared_ = true;
        if (pendingSeek_) time_ = *pendingSeek_;
        pendingSeek_.reset();
        ShowFrame();
        prepareCompleted.Invoke(*this);
        // Checked after the callback, which may have swapped the clip, or called Pause() or Stop()
        // and so withdrawn the request.
        if (playRequested_ && prepared_ && clip.get() == preparedClip_) {
            playRequested_ = false;
            playing_ = true;
        }
        // The first frame shows now; time moves from the next frame on.
        return;
    }
    if (!playing_ || !std::isfinite(delta) || delta <= 0) return;
    time_ += delta;
    const double end = clip->length;
    if (time_ < end) return;
    if (isLooping && end > 0) {
        // Keeps the overshoot: in a 10 s clip, 9.98 plus 0.05 gives 10.03 and wraps to 0.03. A
        // step that spans several loops still fires the event once.
        time_ = std::fmod(time_, end);
    } else {
        time_ = end;
        playing_ = false;
    }
    // Fires last, so the callback sees the final position and can call Play() to start over.
    loopPointReached.Invoke(*this);
}

void VideoPlayer::AdvanceAll(double unscaledDelta) {
    // Walks a copy, since callbacks may create or destroy players. One created during the walk is
    // first advanced by the next call.
    std::vector<VideoPlayer*> players = Live();
    for (VideoPlayer* p : players) {
        // A callback may destroy a later player.
        if (std::find(Live().begin(), Live().end(), p) == Live().end()) continue;
        if (p->isActiveAndEnabled() && !p->IsPendingDestroy()) p->Advance(unscaledDelta);
    }
}

}  // namespace engine
