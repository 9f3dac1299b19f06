/*
 * Drives a monitor that shows one of several cameras through a render texture. OnStart creates the
 * texture and the monitor's own screen material; OnFrame then makes camera, display, button and
 * lamp match isOn and channel, frame after frame. TurnOnOff, ChangeChannel and OnLoad therefore
 * work by changing that state and leave the picture to the next frame. If OnStart fails,
 * currentRender stays null and OnFrame does nothing.
 */
#include "Core/Base/Interact/Misc/CCTV.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderTexture.h"

#include <cmath>
#include <string>

namespace Vorlun::Systems {

namespace {
constexpr const char* kTag = "CCTV";
constexpr const char* kEmissionKeyword = "_EMISSION";
constexpr float kChangeVolume = 0.5f;

// Fractions are cut off and unusable sizes become 0: 512.7 gives 512, while 0.5, 20000 and NaN
// give 0. The tests come before the cast because converting NaN or an out-of-range float to int is
// undefined.
int Pixels(float size) { return std::isfinite(size) && size >= 1 && size <= 16384 ? static_cast<int>(size) : 0; }
}  // namespace

void CCTV::OnStart() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (Cameras.empty()) {
        engine::LogError(kTag, "Please assign at least one cctv camera.");
        return;
    }
    // While the monitor is on, OnFrame enables the selected camera but does not turn the others
    // off, so all of them have to start disabled.
    StopAllCameras();
    const int width = Pixels(renderTextureSize.x);
    const int height = Pixels(renderTextureSize.y);
    currentRender = engine::RenderTexture::New(gameObject().name() + " Render", width, height, 16);
    if (!currentRender->Create()) {
        engine::LogError(kTag, "The render texture size of " + gameObject().Path() + " is not a picture size; the monitor shows nothing.");
        currentRender.reset();
        return;
    }
    if (RenderMaterial) {
        // A copy takes the texture, so RenderMaterial itself stays unchanged and monitors that
        // share it can each show their own picture.
        screen_ = std::make_shared<engine::Material>(*RenderMaterial);
        screen_->SetMainTexture(currentRender);
    }
}

void CCTV::StopAllCameras() {
    for (const engine::Ref<engine::Camera>& ref : Cameras)
        if (engine::Camera* camera = ref.Get()) {
            camera->SetEnabled(false);
            camera->targetTexture.reset();
        }
}

void CCTV::OnFrame() {
    if (!currentRender) return;
    const int count = static_cast<int>(Cameras.size());
    // A channel out of range or an unset camera gives null; the monitor then still lights up, but
    // no camera is enabled for it.
    engine::Camera* selected = channel >= 0 && channel < count ? Cameras[static_cast<size_t>(channel)].Get() : nullptr;
    renderCamera = selected;
    engine::MeshRenderer* screen = Display.Get();
    engine::MeshRenderer* button = PowerButton.Get();
    engine::Light* lamp = PowerLight.Get();
    if (isOn) {
        if (selected) {
            selected->targetTexture = currentRender;
            selected->SetEnabled(true);
        }
        // The comparison avoids setting the same material again on each frame.
        if (screen && screen_ && screen->sharedMaterial() != screen_) screen->SetSharedMaterial(screen_);
        if (button)
            if (auto material = button->material()) material->EnableKeyword(kEmissionKeyword);
        if (lamp) lamp->SetEnabled(true);
    } else {
        for (const engine::Ref<engine::Camera>& ref : Cameras)
            if (engine::Camera* camera = ref.Get()) camera->SetEnabled(false);
        if (screen && OffMaterial && screen->sharedMaterial() != OffMaterial) screen->SetSharedMaterial(OffMaterial);
        if (button)
            if (auto material = button->material()) material->DisableKeyword(kEmissionKeyword);
        if (lamp) lamp->SetEnabled(false);
    }
}

void CCTV::TurnOnOff() {
    // A restore replays the events of blocks restored with it (the power's objective calls this);
    // the saved state already holds their effect, so a toggle in the restore's frame is dropped.
    if (restoredFrame_ == engine::Time::frameCount()) return;
    if (engine::AudioSource* source = audioSource.Get()) {
        // isOn still holds the old state here, so a running monitor picks OffSound. If that sound
        // is unset, the source plays the clip it already has.
        if (const auto& clip = isOn ? OffSound : OnSound) source->clip = clip;
        source->Play();
    }
    isOn = !isOn;
}

void CCTV::ChangeChannel() {
    if (!isOn || !canChange || Cameras.empty()) return;
    if (ChangeChannelSound)
        engine::AudioSource::PlayClipAtPoint(ChangeChannelSound, transform().position(), kChangeVolume);
    // Turns off the old channel's camera. OnFrame only enables the new one, so without this both
    // would render into the same texture.
    StopAllCameras();
    canChange = false;
    const int count = static_cast<int>(Cameras.size());
    // Steps forward and wraps: with three cameras, 1 goes to 2 and 2 goes to 0. A negative channel
    // or one past the end also lands on 0.
    channel = channel + 1 >= count || channel < 0 ? 0 : channel + 1;
    StartRoutine(AntiSpam());
}

void CCTV::OnDisable() {
    // Deactivation cuts the lock-out's routine; without this the monitor would never change again.
    if (!gameObject().activeInHierarchy()) canChange = true;
}

// Ends the lock-out that ChangeChannel starts by clearing canChange; until antiSpam seconds have
// passed, further channel changes are ignored.
engine::Routine CCTV::AntiSpam() {
    co_await engine::WaitForSeconds(antiSpam);
    canChange = true;
}

std::optional<nlohmann::ordered_json> CCTV::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["isOn"] = isOn;
    block["channel"] = channel;
    return block;
}

// The two values are checked separately, so a bad channel does not stop isOn from being restored,
// and a rejected value keeps what the monitor had.
void CCTV::OnLoad(const nlohmann::ordered_json& token) {
    const std::string where = gameObject().Path();
    if (!token.is_object()) {
        engine::LogError(kTag, "The saved block of " + where + " is not an object; it was skipped.");
        return;
    }
    auto skipped = [&](const char* key, const std::string& why) {
        engine::LogError(kTag, std::string("The saved \"") + key + "\" of " + where + " " + why + "; it was skipped.");
    };
    if (const auto it = token.find("isOn"); it == token.end()) skipped("isOn", "is missing");
    else if (!it->is_boolean()) skipped("isOn", "is not a boolean");
    else isOn = it->get<bool>();

    const int count = static_cast<int>(Cameras.size());
    if (const auto it = token.find("channel"); it == token.end()) skipped("channel", "is missing");
    else if (!it->is_number_integer()) skipped("channel", "is not a whole number");
    else if (const auto value = it->get<long long>(); value < 0 || value >= count)
        skipped("channel", "names no camera (" + std::to_string(value) + " of " + std::to_string(count) + ")");
    else channel = static_cast<int>(value);

    // The camera shown before may differ from the restored one: only the next frame's choice renders.
    StopAllCameras();
    restoredFrame_ = engine::Time::frameCount();
}

void CCTV::OnDestroy() {
    // The texture is absent when OnStart did not run or gave up early, hence the test.
    if (currentRender) currentRender->Release();
}

void CCTV::Reflect(engine::TypeBuilder<CCTV>& type) {
    type.Field("Cameras", &CCTV::Cameras);
    type.Field("renderTextureSize", &CCTV::renderTextureSize);
    type.Field("channel", &CCTV::channel);
    type.Field("antiSpam", &CCTV::antiSpam).Range(0, 1e6);
    type.Field("PowerButton", &CCTV::PowerButton);
    type.Field("Display", &CCTV::Display);
    type.Field("PowerLight", &CCTV::PowerLight);
    type.Field("OffMaterial", &CCTV::OffMaterial);
    type.Field("RenderMaterial", &CCTV::RenderMaterial);
    type.Field("OnSound", &CCTV::OnSound);
    type.Field("OffSound", &CCTV::OffSound);
    type.Field("ChangeChannelSound", &CCTV::ChangeChannelSound);
    type.Field("isOn", &CCTV::isOn);
    type.Field("canChange", &CCTV::canChange);
    type.Method("TurnOnOff", &CCTV::TurnOnOff);
    type.Method("ChangeChannel", &CCTV::ChangeChannel);
}

}  // namespace Vorlun::Systems
