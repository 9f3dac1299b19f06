/*
 * Plays a tape's clip into a render texture on the set's screen, or shows a still picture, and
 * tracks power, input and tape as separate states. The player drives it: SetInput and
 * SetVideoSource record what is connected and loaded, and PlayVideo starts PlayRoutine, which
 * waits for the end and tells the player. lastClip and lastFrame carry the position across pauses
 * and lost input. osdTex and isRender decide what EnableScreen shows, so content chosen while the
 * set is off can appear once SetPower switches it on.
 */
#include "Core/Base/Interact/Misc/VCR/VCRTV.h"

#include "Core/Base/Interact/Misc/VCR/VCRPlayer.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Rendering/VideoClip.h"
#include "Engine/Rendering/VideoPlayer.h"

#include <utility>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "VHS TV";
constexpr const char* Emission = "_EMISSION";
// The tape counts as ended this far before the clip's last frame.
constexpr double EndMarginSeconds = 0.1;

// Lights are optional: an unset reference is skipped here and in SetLightColor.
void SetLight(const engine::Ref<engine::Light>& light, bool enabled) {
    if (engine::Light* l = light.Get()) l->SetEnabled(enabled);
}
void SetLightColor(const engine::Ref<engine::Light>& light, engine::Color color) {
    if (engine::Light* l = light.Get()) l->color = color;
}
}  // namespace

// The render texture is made here because PlayVideo hands it to the video player as its target.
// NoInput is the picture until another one is chosen.
void VCRTV::OnCreate() {
    renderTexture = engine::RenderTexture::New(gameObject().name(), renderTextureSize.x, renderTextureSize.y, 16);
    osdTex = NoInput;
}

void VCRTV::OnStart() {
    if (engine::AudioSource* audio = videoAudio.Get()) audio->spatialBlend = 1;
    if (engine::VideoPlayer* video = videoPlayer.Get()) {
        video->audioOutputMode = engine::VideoPlayer::AudioOutputMode::AudioSource;
    } else {
        engine::LogError(Tag, "No video player is set on " + gameObject().Path() + "; no tape can play.");
    }
    if (engine::MeshRenderer* button = PowerButton.Get())
        if (auto material = button->material()) material->DisableKeyword(Emission);
    // A restored power state wins over the start-up switch.
    if (TurnOn && !powerRestored_) SetPower(true, false);
}

// A paused or stopped video sends the player no time, so the player's clock moves from here only
// during playback.
void VCRTV::OnFrame() {
    engine::VideoPlayer* video = videoPlayer.Get();
    if (!video || !video->isPlaying()) return;
    if (VCRPlayer* player = VCR.Get()) player->UpdateClipTime(video->time());
}

std::shared_ptr<engine::Texture> VCRTV::PictureOf(OSD screen) const {
    switch (screen) {
        case OSD::NoInput: return NoInput;
        case OSD::InsertTape: return InsertTape;
        case OSD::Zero: return ZeroZero;
        case OSD::Pause: return Paused;
        case OSD::Stop: return Stop;
        case OSD::Rewind: return Rewind;
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return NoInput;
}

// The material goes on before the texture, because EnableScreen(false) leaves OffMaterial on the
// display and the picture belongs on RenderMaterial.
void VCRTV::ShowOnScreen(std::shared_ptr<engine::Texture> texture) {
    engine::MeshRenderer* display = Display.Get();
    if (!display || !RenderMaterial) return;
    display->SetSharedMaterial(RenderMaterial);
    if (auto own = display->material()) own->SetMainTexture(std::move(texture));
}

// The lamp colour and osdTex change even while the set is off; only the drawing waits for power.
// isRender is left alone here.
void VCRTV::SetOsdScreen(OSD screen) {
    SetLightColor(DisplayLight, DisplayNoTape);
    osdTex = PictureOf(screen);
    if (isOn) ShowOnScreen(osdTex);
}

void VCRTV::SetInput(bool state) {
    hasInput = state;
    engine::VideoPlayer* video = videoPlayer.Get();
    if (state) {
        if (hasTape) {
            if (video) {
                // Puts back the clip and frame saved when the input was lost, but paused: only
                // PlayVideo starts the tape again.
                video->clip = lastClip;
                video->SetFrame(lastFrame);
                video->Pause();
            }
            SetOsdScreen(isStarted ? OSD::Pause : OSD::Zero);
        } else {
            SetOsdScreen(OSD::InsertTape);
        }
        return;
    }
    // Ends PlayRoutine first, so that stopping the video here is not taken for the tape's end.
    StopAllRoutines();
    if (video) {
        // Read before Stop, so that SetInput(true) can return to this frame.
        lastFrame = video->frame();
        video->Stop();
    }
    SetOsdScreen(OSD::NoInput);
}

// With true, marks a new tape at frame 0 without loading its clip; PlayVideo does that. With
// false, forgets all progress of the tape that left.
void VCRTV::SetVideoSource(bool state, bool changeOSD) {
    engine::VideoPlayer* video = videoPlayer.Get();
    if (state) {
        hasTape = true;
        lastFrame = 0;
        // A running video keeps the screen; otherwise the zero picture announces the tape.
        if (changeOSD && !(video && video->isPlaying())) SetOsdScreen(OSD::Zero);
        return;
    }
    StopAllRoutines();
    if (video) {
        video->Stop();
        video->SetFrame(0);
    }
    if (renderTexture) renderTexture->Release();
    lastFrame = 0;
    hasTape = false;
    isRender = false;
    // Makes the next PlayVideo load its own clip from the start instead of resuming. lastClip may
    // stay, since SetInput reads it only when hasTape is set.
    isTapeSet = false;
    isStarted = false;
    // Also while off: the picture is what the screen shows once it is switched on, and a tape
    // that left must not leave its last picture behind.
    if (changeOSD) SetOsdScreen(OSD::InsertTape);
}

void VCRTV::LoadClip(std::shared_ptr<engine::VideoClip> clip) {
    engine::VideoPlayer* video = videoPlayer.Get();
    if (!video) return;
    if (clip && renderTexture) renderTexture->SetName(clip->name());
    video->clip = std::move(clip);
}

// Serves both a first play and a resume, told apart by isTapeSet. After a pause at frame 120,
// isTapeSet is still true, so the clip is not reloaded, lastFrame stays 120 and PlayRoutine seeks
// there.
void VCRTV::PlayVideo(std::shared_ptr<engine::VideoClip> clip) {
    if (!clip) {
        engine::LogError(Tag, "No video clip to play on " + gameObject().Path() + ".");
        return;
    }
    lastClip = clip;
    engine::VideoPlayer* video = videoPlayer.Get();
    engine::AudioSource* audio = videoAudio.Get();
    if (video) video->isLooping = false;
    if (audio) audio->loop = false;
    // A pause leaves the earlier PlayRoutine waiting. Without this, a resume would have two
    // routines watching for the end, and each could report it to the player.
    StopAllRoutines();
    if (!isTapeSet) {
        LoadClip(clip);
        lastFrame = 0;
        hasInput = true;
        hasTape = true;
        isTapeSet = true;
        isStarted = true;
    }
    // The picture is the video from now on, also when the set is switched on later.
    isRender = true;
    if (video) {
        video->audioOutputMode = engine::VideoPlayer::AudioOutputMode::AudioSource;
        video->controlledAudioTrackCount = 1;
        video->SetTargetAudioSource(0, audio);
        video->targetTexture = renderTexture;
    }
    SetLightColor(DisplayLight, DisplayPlaying);
    if (isOn) ShowOnScreen(renderTexture);
    StartRoutine(PlayRoutine());
}

// Prepares the clip, plays it and watches for its end. The video reference is fetched again after
// each wait, because the object may be gone by the next frame.
engine::Routine VCRTV::PlayRoutine() {
    if (engine::VideoPlayer* video = videoPlayer.Get()) video->Prepare();
    while (videoPlayer.IsValid() && !videoPlayer->isPrepared()) co_await engine::NextFrame();
    engine::VideoPlayer* video = videoPlayer.Get();
    if (!video) co_return;
    // A set that is off stays silent; switching it on brings the sound back.
    if (engine::AudioSource* audio = videoAudio.Get()) {
        audio->volume = isOn ? 1.0f : 0.0f;
        audio->Play();
    }
    video->Play();
    // The seek follows Play and is skipped at 0, where a fresh tape starts anyway.
    if (lastFrame > 0) video->SetFrame(lastFrame);
    while (true) {
        video = videoPlayer.Get();
        if (!video) co_return;
        if (!hasInput) co_return;
        // A 60 second clip ends once its time reaches 59.9. A clip shorter than the margin ends on
        // the first check, as its limit is below zero.
        if (video->time() >= video->length() - EndMarginSeconds) break;
        co_await engine::NextFrame();
    }
    if (VCRPlayer* player = VCR.Get()) player->OnTapeEnd();
    SetOsdScreen(OSD::Stop);
    video->Stop();
    video->SetFrame(0);
    // isTapeSet stays true, so the next play keeps the loaded clip and starts at the beginning.
    lastFrame = 0;
}

// Saves the position for the next PlayVideo. PlayRoutine keeps running and goes on checking the
// time, which stands still meanwhile.
void VCRTV::PauseVideo() {
    engine::VideoPlayer* video = videoPlayer.Get();
    if (!video) return;
    lastFrame = video->frame();
    video->Pause();
}

void VCRTV::PauseVideoAT(int64_t frame, std::shared_ptr<engine::VideoClip> clip, bool on) {
    if (!clip) {
        engine::LogError(Tag, "No video clip to restore on " + gameObject().Path() + ".");
        return;
    }
    LoadClip(clip);
    // Set as a play would, so the next play continues from the restored frame, not from the start.
    lastClip = clip;
    // Keeps PlayVideo out of its first-play branch, which would set lastFrame back to 0.
    isTapeSet = true;
    if (engine::VideoPlayer* video = videoPlayer.Get()) {
        video->isLooping = false;
        video->audioOutputMode = engine::VideoPlayer::AudioOutputMode::AudioSource;
        video->controlledAudioTrackCount = 1;
        video->SetTargetAudioSource(0, videoAudio.Get());
        video->targetTexture = renderTexture;
        video->SetFrame(frame);
    }
    lastFrame = frame;
    // The restored tape is paused, so EnableScreen must pick osdTex, not the render texture.
    isRender = false;
    hasInput = true;
    hasTape = true;
    isStarted = true;
    if (!on) return;
    // Through the setter, so the lamps come on with the screen.
    SetPower(true, false);
    // Comes after SetPower, because SetOsdScreen draws only when isOn is set.
    SetOsdScreen(OSD::Pause);
    EnableScreen(true);
}

void VCRTV::PowerOnOff(bool clickSound) { SetPower(!isOn, clickSound); }

void VCRTV::RestorePower(bool on) {
    // The flag is needed even when the saved state is off: SetPower(false) on a set that is
    // already off changes nothing, and OnStart would then obey TurnOn.
    powerRestored_ = true;
    SetPower(on, false);
}

// Leaves the tape, input and position untouched, so a video started earlier carries on through a
// power cut and is picked up again at its current time.
void VCRTV::SetPower(bool on, bool clickSound) {
    if (on == isOn) return;
    engine::AudioSource* audio = videoAudio.Get();
    engine::AudioSource* sounds = soundsAudio.Get();
    if (!on) {
        // The video runs on, silent and unseen.
        if (hasTape && audio) audio->volume = 0;
        if (clickSound && OffSound && sounds) sounds->PlayOneShot(OffSound);
        SetLight(PowerLight, false);
        SetLight(DisplayLight, false);
        EnableScreen(false);
        isOn = false;
        return;
    }
    engine::VideoPlayer* video = videoPlayer.Get();
    // Only a video that is playing at this moment takes the screen and full volume here; otherwise
    // EnableScreen goes by isRender.
    if (hasTape && video && video->isPlaying()) {
        if (audio) audio->volume = 1;
        isRender = true;
        ShowOnScreen(renderTexture);
        SetLightColor(DisplayLight, DisplayPlaying);
    } else {
        SetLightColor(DisplayLight, DisplayNoTape);
    }
    if (clickSound && OnSound && sounds) sounds->PlayOneShot(OnSound);
    SetLight(PowerLight, true);
    SetLight(DisplayLight, true);
    EnableScreen(true);
    isOn = true;
}

// Changes the screen and the button's glow, but neither isOn nor the lights, which SetPower
// handles.
void VCRTV::EnableScreen(bool enable) {
    engine::MeshRenderer* button = PowerButton.Get();
    if (enable) {
        if (button)
            if (auto material = button->material()) material->EnableKeyword(Emission);
        ShowOnScreen(isRender ? std::shared_ptr<engine::Texture>(renderTexture) : osdTex);
        return;
    }
    if (engine::MeshRenderer* display = Display.Get()) {
        // The picture must be read before OffMaterial replaces it. Its kind tells whether video or
        // a still was showing, and isRender keeps that for the next switch-on.
        auto shown = display->sharedMaterial();
        auto picture = shown ? shown->mainTexture() : nullptr;
        isRender = picture && picture->kind == engine::Texture::Kind::RenderTexture;
        if (button)
            if (auto material = button->material()) material->DisableKeyword(Emission);
        display->SetSharedMaterial(OffMaterial);
    } else if (button) {
        if (auto material = button->material()) material->DisableKeyword(Emission);
    }
}

// Registers the set-up fields and the button method. Run-time state such as isOn and lastFrame is
// left out, and so is VCR, which the player assigns.
void VCRTV::Reflect(engine::TypeBuilder<VCRTV>& type) {
    type.Field("videoPlayer", &VCRTV::videoPlayer);
    type.Field("videoAudio", &VCRTV::videoAudio);
    type.Field("soundsAudio", &VCRTV::soundsAudio);
    type.Field("renderTextureSize", &VCRTV::renderTextureSize);
    type.Field("NoInput", &VCRTV::NoInput);
    type.Field("InsertTape", &VCRTV::InsertTape);
    type.Field("ZeroZero", &VCRTV::ZeroZero);
    type.Field("Paused", &VCRTV::Paused);
    type.Field("Stop", &VCRTV::Stop);
    type.Field("Rewind", &VCRTV::Rewind);
    type.Field("PowerButton", &VCRTV::PowerButton);
    type.Field("Display", &VCRTV::Display);
    type.Field("PowerLight", &VCRTV::PowerLight);
    type.Field("DisplayLight", &VCRTV::DisplayLight);
    type.Field("DisplayNoTape", &VCRTV::DisplayNoTape);
    type.Field("DisplayPlaying", &VCRTV::DisplayPlaying);
    type.Field("OffMaterial", &VCRTV::OffMaterial);
    type.Field("RenderMaterial", &VCRTV::RenderMaterial);
    type.Field("OnSound", &VCRTV::OnSound);
    type.Field("OffSound", &VCRTV::OffSound);
    type.Field("TurnOn", &VCRTV::TurnOn);
    type.Method("PowerOnOff", &VCRTV::PowerOnOff);  // the power button, with its click
}

}  // namespace Vorlun::Systems
