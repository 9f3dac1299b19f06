/*
 * Runs a hand-held oil lantern whose brightness follows the oil directly once it drops to
 * lightReductionAfter percent. Two flags carry the state: isSelecting alone means fading in, both
 * together mean drawn, isSelected alone means being put away, and neither means away. The
 * switcher's calls and the fade routines move the flags, and OnFrame acts on them: it burns oil
 * only when both are set and hides the model when neither is. Validation, save reading and the
 * hinge pose are shared with LanternItem.
 */
#include "Core/Base/ArmsItems/Item/LanternItemNew.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "LanternItemNew";
constexpr float DefaultOilLife = 300;
}  // namespace

// Passing the component itself lets the shared check log under this type's name. Zero is an
// accepted fallback for the two speeds, whose loops then end at once, but not for the oil life,
// which OnFrame divides by.
void LanternItemNew::OnCreate() {
    oilLifeInSec = LanternItem::AcceptPositive(*this, "oilLifeInSec", oilLifeInSec, DefaultOilLife);
    hideIntensitySpeed = LanternItem::AcceptPositive(*this, "hideIntensitySpeed", hideIntensitySpeed, 0);
    oilReloadSpeed = LanternItem::AcceptPositive(*this, "oilReloadSpeed", oilReloadSpeed, 0);

    if (engine::GameObject* model = LanternGO.Get()) {
        animation_ = model->GetComponent<engine::Animation>();
        audio_ = model->GetComponent<engine::AudioSource>();
    } else {
        engine::LogError(Tag, gameObject().Path() + ": no LanternGO; the lantern cannot be drawn");
    }
    if (Systems::Vorlun_GameManager::HasReference()) gameManager_ = Systems::Vorlun_GameManager::Reference;

    // A refill returns to this starting percentage, which need not be 100.
    defaultOilPercentagle = oilPercentage;
    engine::Light* light = LanternLight.Get();
    if (!light) engine::LogError(Tag, gameObject().Path() + ": no LanternLight; the lantern gives no light");
    fullIntnesity = oldIntensity = light ? light->intensity : 0;
    if (light && light->gameObject().childCount() > 0)
        if (auto* renderer = light->gameObject().GetChild(0)->GetComponent<engine::Renderer>())
            flame_ = renderer->material();
    // Alpha starts at 0 to match the unlit light; the colour itself stays as the material has it.
    if (flame_) FlameTint = flame_->GetColor(ColorString);
    FlameTint.a = 0;
    if (light) light->intensity = 0;
}

// Clips without a name, or without a state in the player, are skipped, so a lantern can leave some
// of them unset.
void LanternItemNew::OnStart() {
    engine::Animation* clips = animation_.Get();
    if (!clips) return;
    const std::pair<const std::string*, float> speeds[] = {
        {&DrawAnim, DrawSpeed}, {&HideAnim, HideSpeed}, {&ReloadAnim, ReloadSpeed}};
    for (const auto& [name, speed] : speeds)
        if (!name->empty())
            if (engine::AnimationState* state = clips->GetState(*name)) state->speed = speed;
}

// False without an animation player, so a lantern with no clips can still be drawn and put away.
bool LanternItemNew::ClipPlaying() const {
    engine::Animation* clips = animation_.Get();
    return clips && clips->isPlaying();
}

void LanternItemNew::Play(const std::string& clip) const {
    if (engine::Animation* clips = animation_.Get(); clips && !clip.empty()) clips->Play(clip);
}

void LanternItemNew::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) const {
    if (engine::AudioSource* source = audio_.Get(); source && clip) source->PlayOneShot(clip, volume);
}

void LanternItemNew::ShowObjects(bool show) const {
    if (engine::GameObject* model = LanternGO.Get()) model->SetActive(show);
    if (engine::Light* light = LanternLight.Get()) light->gameObject().SetActive(show);
}

void LanternItemNew::ShowLightUI(bool fadeIn) const {
    if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->ShowLightUI(oilPercentage, fadeIn);
}

void LanternItemNew::SetBrightness(float intensity) const {
    if (engine::Light* light = LanternLight.Get()) light->intensity = intensity;
}

// defaultHinge stays empty when there is no hinge, and its being empty is what makes later calls
// try again.
void LanternItemNew::CaptureHinge() {
    engine::HingeJoint* hinge = hingeLantern.Get();
    if (!hinge) return;
    defaultHinge = HingeData::Capture(*hinge);
}

void LanternItemNew::OnSwitcherSelect() {
    // isSelected stays set until a put-away ends, so a draw asked for during one is refused, not
    // queued.
    if (isSelected || isSelecting || ClipPlaying()) return;
    isSelecting = true;
    if (defaultHinge && useHingeJoint)
        if (engine::HingeJoint* hinge = hingeLantern.Get()) defaultHinge->Restore(*hinge, secondDrawDiff, limitsFixed);
    ShowObjects(true);
    Play(DrawAnim);
    PlaySound(ShowSound, ShowVolume);
    ShowLightUI(true);
    drawRoutine_ = StartRoutine(DrawFade());
}

// Captures the pose only if none exists, so later draws start from the first one. The loop ends
// past oldIntensity, by up to one frame's step, and the exact value is then set; a missing light
// or a speed of 0 goes straight there. Setting isSelected completes the pair of flags that OnFrame
// needs before it burns oil.
engine::Routine LanternItemNew::DrawFade() {
    if (useHingeJoint && !defaultHinge) CaptureHinge();
    while (engine::Light* light = LanternLight.Get()) {
        if (light->intensity > oldIntensity || !(hideIntensitySpeed > 0)) break;
        const float step = engine::Time::deltaTime() * hideIntensitySpeed;
        light->intensity += step;
        FlameTint.a += step;
        co_await engine::NextFrame();
    }
    SetBrightness(oldIntensity);
    FlameTint.a = oldIntensity;
    isSelected = true;
    drawRoutine_ = {};
}

void LanternItemNew::OnSwitcherDeselect() {
    if (!(isSelected || isSelecting) || ClipPlaying()) return;
    // Still fading in: the next draw keeps the brightness this one was heading for, and the fade
    // must stop, or it would fight the put-away's fade-out and end by marking the lantern drawn.
    const bool fadingIn = isSelecting && !isSelected;
    StopRoutine(drawRoutine_);
    drawRoutine_ = {};
    // Clearing this pauses burning and dimming in OnFrame, which would otherwise write the light's
    // brightness against the fade-out.
    isSelecting = false;
    if (!fadingIn)
        if (engine::Light* light = LanternLight.Get()) oldIntensity = light->intensity;
    PlaySound(HideSound, HideVolume);
    engine::GameObject* model = LanternGO.Get();
    if (model && model->activeSelf()) {
        ShowLightUI(false);
        // Drawn until the put-away ends, as after a finished draw: hidden at once, the model would
        // freeze its hide clip and refuse every later draw.
        if (fadingIn) isSelected = true;
        StartRoutine(HideFade());
    }
}

// Below 0.01 the light counts as dark and is set to exactly 0. The wait covers a hide clip longer
// than the fade: with a fade of 0.5 seconds and a clip of 1.2, the model stays visible for the
// remaining 0.7.
engine::Routine LanternItemNew::HideFade() {
    Play(HideAnim);
    while (engine::Light* light = LanternLight.Get()) {
        if (light->intensity < 0.01f || !(hideIntensitySpeed > 0)) break;
        const float step = engine::Time::deltaTime() * hideIntensitySpeed;
        light->intensity -= step;
        FlameTint.a -= step;
        co_await engine::NextFrame();
    }
    SetBrightness(0);
    co_await engine::WaitWhile([this] { return ClipPlaying(); });
    isSelected = false;  // the next frame hides the model
}

// Both flags are set because there is no DrawFade to set the second one; with isSelected alone,
// OnFrame would treat the lantern as being put away and burn no oil.
void LanternItemNew::OnSwitcherActivate() {
    ShowObjects(true);
    ShowLightUI(true);
    Play(IdleAnim);
    if (!defaultHinge) CaptureHinge();
    SetBrightness(oldIntensity);
    FlameTint.a = oldIntensity;
    isSelected = true;
    isSelecting = true;
}

// Clearing both flags is what hides the model, on the next OnFrame. oldIntensity is kept for the
// next draw or activation.
void LanternItemNew::OnSwitcherDeactivate() {
    // A draw still fading in must not mark the hidden lantern drawn later on, and a clip left
    // playing would freeze with the hidden model and refuse every later draw.
    StopRoutine(drawRoutine_);
    drawRoutine_ = {};
    if (engine::Animation* clips = animation_.Get()) clips->Stop();
    SetBrightness(0);
    ShowLightUI(false);
    isSelected = false;
    isSelecting = false;
}

void LanternItemNew::OnFrame() {
    CanReload = isSelected && oilPercentage < canReloadPercent;
    // A refill pauses burning too, so the dimming below can't overwrite the brightness that
    // ReloadFill is raising.
    if (isSelected && isSelecting && !isReloading) {
        if (oilPercentage > 0.1f) {
            oilPercentage -= engine::Time::deltaTime() * (100 / oilLifeInSec);
            // With lightReductionAfter at 20, oil of 10 gives a brightness of 0.5 and oil of 5
            // gives 0.25. The ratio is used as the intensity itself. The test for oil above 0 also
            // rules out a division by zero: when lightReductionAfter is 0, no oil level passes
            // both tests.
            if (oilPercentage <= lightReductionAfter && oilPercentage > 0) {
                const float brightness = oilPercentage / lightReductionAfter;
                SetBrightness(brightness);
                FlameTint.a = brightness;
            }
        } else {
            oilPercentage = 0;
        }
        if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->UpdateSliderValue(0, oilPercentage);
    }
    // Runs every frame while the lantern is away, so it also hides a model left active in the
    // scene at the start. During a draw isSelecting keeps it from hiding the model.
    if (!isSelected && !isSelecting) ShowObjects(false);
    oilPercentage = std::clamp(oilPercentage, 0.0f, 100.0f);
    if (flame_) flame_->SetColor(ColorString, FlameTint);
}

// Tests the model and the oil itself, so a request sent without looking at CanReload is still
// refused when the lantern is hidden or full enough.
void LanternItemNew::Reload() {
    engine::GameObject* model = LanternGO.Get();
    if (!model || !model->activeSelf() || !(oilPercentage < canReloadPercent) || isReloading) return;
    isReloading = true;
    StartRoutine(ReloadFill());
}

// The sound and the brightening wait for timeWaitToReload, counted from the start of the clip. Oil
// is set only once the light is back at full, and isReloading is cleared last, so OnFrame resumes
// burning from the refilled amount.
engine::Routine LanternItemNew::ReloadFill() {
    Play(ReloadAnim);
    co_await engine::WaitForSeconds(timeWaitToReload);
    PlaySound(ReloadOilSound, ReloadVolume);
    while (engine::Light* light = LanternLight.Get()) {
        if (light->intensity > fullIntnesity || !(oilReloadSpeed > 0)) break;
        light->intensity += engine::Time::deltaTime() * oilReloadSpeed;
        co_await engine::NextFrame();
    }
    oilPercentage = defaultOilPercentagle;
    SetBrightness(fullIntnesity);
    FlameTint.a = fullIntnesity;
    isReloading = false;
}

// Uses the same three keys as LanternItem. oldIntensity is updated at a put-away, so a save made
// while the lantern is drawn holds the brightness it was last drawn to or loaded with.
std::map<std::string, LanternItemNew::Value> LanternItemNew::OnSave() {
    return {{"lightPercentage", static_cast<double>(oilPercentage)},
            {"lightIntensity", static_cast<double>(oldIntensity)},
            {"flameAlpha", static_cast<double>(FlameTint.a)}};
}

// Nothing is assigned until all three numbers have been read. No dimming state needs rebuilding,
// because OnFrame works out the brightness from the oil.
void LanternItemNew::OnLoad(const nlohmann::ordered_json& token) {
    float oil = 0, intensity = 0, alpha = 0;
    if (!token.is_object() || !LanternItem::ReadSaved(token, "lightPercentage", oil) ||
        !LanternItem::ReadSaved(token, "lightIntensity", intensity) || !LanternItem::ReadSaved(token, "flameAlpha", alpha)) {
        engine::LogError(Tag, gameObject().Path() +
                                  ": the saved lantern needs the numbers lightPercentage, lightIntensity and "
                                  "flameAlpha; its state is kept");
        return;
    }
    oilPercentage = oil;
    oldIntensity = intensity;
    FlameTint.a = alpha;
}

// Of the state fields only CanReload is registered, because the inventory reads it by name before
// it sends Reload.
void LanternItemNew::Reflect(engine::TypeBuilder<LanternItemNew>& type) {
    type.Field("LanternGO", &LanternItemNew::LanternGO);
    type.Field("LanternLight", &LanternItemNew::LanternLight);
    type.Field("ColorString", &LanternItemNew::ColorString);
    type.Field("oilLifeInSec", &LanternItemNew::oilLifeInSec);
    type.Field("oilPercentage", &LanternItemNew::oilPercentage).Range(0, 100);
    type.Field("lightReductionAfter", &LanternItemNew::lightReductionAfter);
    type.Field("canReloadPercent", &LanternItemNew::canReloadPercent);
    type.Field("hideIntensitySpeed", &LanternItemNew::hideIntensitySpeed);
    type.Field("oilReloadSpeed", &LanternItemNew::oilReloadSpeed);
    type.Field("timeWaitToReload", &LanternItemNew::timeWaitToReload);
    type.Field("useHingeJoint", &LanternItemNew::useHingeJoint);
    type.Field("hingeLantern", &LanternItemNew::hingeLantern);
    type.Field("secondDrawDiff", &LanternItemNew::secondDrawDiff);
    type.Field("DrawAnim", &LanternItemNew::DrawAnim);
    type.Field("DrawSpeed", &LanternItemNew::DrawSpeed);
    type.Field("HideAnim", &LanternItemNew::HideAnim);
    type.Field("HideSpeed", &LanternItemNew::HideSpeed);
    type.Field("ReloadAnim", &LanternItemNew::ReloadAnim);
    type.Field("ReloadSpeed", &LanternItemNew::ReloadSpeed);
    type.Field("IdleAnim", &LanternItemNew::IdleAnim);
    type.Field("ShowSound", &LanternItemNew::ShowSound);
    type.Field("ShowVolume", &LanternItemNew::ShowVolume).Range(0, 1);
    type.Field("HideSound", &LanternItemNew::HideSound);
    type.Field("HideVolume", &LanternItemNew::HideVolume).Range(0, 1);
    type.Field("ReloadOilSound", &LanternItemNew::ReloadOilSound);
    type.Field("ReloadVolume", &LanternItemNew::ReloadVolume).Range(0, 1);
    type.Field("CanReload", &LanternItemNew::CanReload).Hidden();
    type.Method("Reload", &LanternItemNew::Reload);  // sent by the inventory on a fuel combine
}

}  // namespace Vorlun::Player
