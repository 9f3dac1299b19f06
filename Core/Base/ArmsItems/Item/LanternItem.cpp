/*
 * Draws, burns, dims, refills and puts away a hand-held oil lantern. The switcher's calls either
 * start a fade that runs over several frames or show and hide the lantern at once. While
 * isSelected is set, OnFrame burns oil and starts a dimming routine when the oil falls to the next
 * threshold. The routines change only FlameTint, which OnFrame writes to the flame material.
 * OnCreate has to run first, since it records the brightness and oil that a refill returns to.
 */
#include "Core/Base/ArmsItems/Item/LanternItem.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Rounding.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/UI/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "LanternItem";
constexpr float DefaultOilLife = 300;
// Brightness per second of a dimming step.
constexpr float ReduceSpeed = 0.15f;
}  // namespace

HingeData HingeData::Capture(const engine::HingeJoint& hinge) {
    return {hinge.transform().localPosition(), hinge.transform().localEulerAngles()};
}

// limitsFixed belongs to the caller and stays true after the first call, so the limits don't creep
// lower with every draw. Limits of -30 and 30 with a drop of 10 become -40 and 20, and later calls
// leave them there.
void HingeData::Restore(engine::HingeJoint& hinge, float limitDrop, bool& limitsFixed) const {
    hinge.transform().SetLocalPosition(Position);
    hinge.transform().SetLocalEulerAngles(Rotation);
    if (limitsFixed) return;
    hinge.minLimit -= limitDrop;
    hinge.maxLimit -= limitDrop;
    limitsFixed = true;
}

// out is written only on success, so the caller's value survives a missing key, a string or a
// null. Whole numbers pass too: 80 is read as 80.0.
bool LanternItem::ReadSaved(const nlohmann::ordered_json& token, const char* key, float& out) {
    auto it = token.find(key);
    if (it == token.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    if (!std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// A fallback of 0 works for the fade speeds because the loops using them leave at once unless the
// speed is above 0, and the code after the loop sets the final brightness. The log tag comes from
// the owner because LanternItemNew calls this too.
float LanternItem::AcceptPositive(const engine::Component& owner, const char* field, float value, float fallback) {
    if (std::isfinite(value) && value > 0) return value;
    engine::LogError(owner.TypeName().empty() ? Tag : owner.TypeName(),
                     owner.gameObject().Path() + ": " + field + " must be a finite number above 0 (is " +
                         engine::NumberText::Format(value) + "); using " + engine::NumberText::Format(fallback) +
                         (fallback > 0 ? "" : ", so the fade ends at once"));
    return fallback;
}

// The light's intensity must be recorded before it is set to 0 below, or full brightness would be
// lost. A missing model or light is only logged, as later uses check the reference.
void LanternItem::OnCreate() {
    oilLifeInSec = AcceptPositive(*this, "oilLifeInSec", oilLifeInSec, DefaultOilLife);
    hideIntensitySpeed = AcceptPositive(*this, "hideIntensitySpeed", hideIntensitySpeed, 0);
    oilReloadSpeed = AcceptPositive(*this, "oilReloadSpeed", oilReloadSpeed, 0);

    if (engine::GameObject* model = LanternGO.Get()) {
        animation_ = model->GetComponent<engine::Animation>();
        audio_ = model->GetComponent<engine::AudioSource>();
    } else {
        engine::LogError(Tag, gameObject().Path() + ": no LanternGO; the lantern cannot be drawn");
    }
    if (Systems::Vorlun_GameManager::HasReference()) gameManager_ = Systems::Vorlun_GameManager::Reference;

    defaultOilPercentagle = oilPercentage;
    engine::Light* light = LanternLight.Get();
    if (!light) engine::LogError(Tag, gameObject().Path() + ": no LanternLight; the lantern gives no light");
    fullIntnesity = oldIntensity = reduceIntensity = light ? light->intensity : 0;
    if (light && light->gameObject().childCount() > 0)
        if (auto* renderer = light->gameObject().GetChild(0)->GetComponent<engine::Renderer>())
            flame_ = renderer->material();
    if (flame_) FlameTint = flame_->GetColor(ColorString);
    FlameTint.a = 0;
    if (light) light->intensity = 0;
    // First dimming threshold: 100 percent oil with a rate of 5 gives 95.
    reductionFactor = oilPercentage - lightReductionRate;
}

void LanternItem::OnStart() {
    engine::Animation* clips = Clips();
    if (!clips) return;
    const std::pair<const std::string*, float> speeds[] = {
        {&DrawAnim, DrawSpeed}, {&HideAnim, HideSpeed}, {&ReloadAnim, ReloadSpeed}};
    for (const auto& [name, speed] : speeds)
        if (!name->empty())
            if (engine::AnimationState* state = clips->GetState(*name)) state->speed = speed;
}

engine::Animation* LanternItem::Clips() const { return animation_.Get(); }

// Any clip counts, so a running refill clip also holds off drawing and putting away.
bool LanternItem::ClipPlaying() const {
    engine::Animation* clips = Clips();
    return clips && clips->isPlaying();
}

void LanternItem::Play(const std::string& clip) const {
    if (engine::Animation* clips = Clips(); clips && !clip.empty()) clips->Play(clip);
}

void LanternItem::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) const {
    if (engine::AudioSource* source = audio_.Get(); source && clip) source->PlayOneShot(clip, volume);
}

void LanternItem::ShowObjects(bool show) const {
    if (engine::GameObject* model = LanternGO.Get()) model->SetActive(show);
    if (engine::Light* light = LanternLight.Get()) light->gameObject().SetActive(show);
}

void LanternItem::ShowLightUI(bool fadeIn) const {
    if (Systems::Vorlun_GameManager* manager = gameManager_.Get())
        manager->ShowLightUI(oilPercentage, fadeIn, LanternIcon);
}

void LanternItem::SetBrightness(float intensity) const {
    if (engine::Light* light = LanternLight.Get()) light->intensity = intensity;
}

// Without a hinge hingeDataSet stays false, so a later draw or activation tries again.
void LanternItem::CaptureHinge() {
    engine::HingeJoint* hinge = hingeLantern.Get();
    if (!hinge) return;
    defaultHinge = HingeData::Capture(*hinge);
    hingeDataSet = true;
}

void LanternItem::OnSwitcherSelect() {
    if (isSelected || isSelecting || ClipPlaying()) return;
    isSelecting = true;
    // On a first draw there is usually no pose yet, because DrawFade captures it after this point;
    // restoring starts with the next draw.
    if (hingeDataSet && useHingeJoint)
        if (engine::HingeJoint* hinge = hingeLantern.Get()) defaultHinge.Restore(*hinge, secondDrawDiff, limitsFixed);
    ShowObjects(true);
    Play(DrawAnim);
    PlaySound(ShowSound, ShowVolume);
    ShowLightUI(true);
    drawRoutine_ = StartRoutine(DrawFade());
}

// Each frame adds deltaTime times the speed: at speed 2, a rise from 0 to 1 takes about half a
// second. The last step overshoots, so the exact brightness is set after the loop. isSelected
// turns true only at the end, and oil burns from then on.
engine::Routine LanternItem::DrawFade() {
    if (useHingeJoint && !hingeDataSet) CaptureHinge();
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

void LanternItem::OnSwitcherDeselect() {
    if (!(isSelected || isSelecting) || ClipPlaying()) return;
    // Still fading in: the next draw keeps the brightness this one was heading for, and the fade
    // must stop, or it would fight the put-away's fade-out and end by marking the lantern drawn.
    const bool fadingIn = isSelecting && !isSelected;
    StopRoutine(drawRoutine_);
    drawRoutine_ = {};
    isSelecting = false;
    // A lantern dimmed to 0.6 is next drawn to 0.6, not to full brightness.
    if (!fadingIn)
        if (engine::Light* light = LanternLight.Get()) oldIntensity = light->intensity;
    PlaySound(HideSound, HideVolume);
    engine::GameObject* model = LanternGO.Get();
    if (model && model->activeSelf()) {
        ShowLightUI(false);
        StartRoutine(HideFade());
    }
}

// The model is hidden only after the hide clip ends, since a clip cut off by hiding would stay
// frozen and count as playing. After a finished draw isSelected holds until then, so oil keeps
// burning and a new draw is refused.
engine::Routine LanternItem::HideFade() {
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
    isSelected = false;
    ShowObjects(false);
}

// Skips the fade and the sound. The pose is captured even with useHingeJoint off, but
// OnSwitcherSelect restores it only when that flag is on.
void LanternItem::OnSwitcherActivate() {
    ShowObjects(true);
    ShowLightUI(true);
    Play(IdleAnim);
    if (!hingeDataSet) CaptureHinge();
    SetBrightness(oldIntensity);
    FlameTint.a = oldIntensity;
    isSelected = true;
}

void LanternItem::OnSwitcherDeactivate() {
    // A draw still fading in must not mark the hidden lantern drawn later on, and a clip left
    // playing would freeze with the hidden model and refuse every later draw.
    StopRoutine(drawRoutine_);
    drawRoutine_ = {};
    if (engine::Animation* clips = Clips()) clips->Stop();
    SetBrightness(0);
    ShowLightUI(false);
    isSelected = false;
    isSelecting = false;
    ShowObjects(false);
}

void LanternItem::OnFrame() {
    // Strictly below: with canReloadPercent at 0, no oil level from 0 up qualifies. Reload repeats
    // this test.
    CanReload = isSelected && oilPercentage < canReloadPercent;
    if (isSelected) {
        if (oilPercentage > 0.1f) {
            // A life of 300 seconds burns a third of a percent per second, so 5 percent lasts 15
            // seconds.
            oilPercentage -= engine::Time::deltaTime() * (100 / oilLifeInSec);
            // At 95 percent, with a rate of 5 and a full brightness of 1, the target drops to 0.95
            // and the next threshold to 90. Lowering the threshold keeps the same step from
            // repeating on the next frame.
            if (oilPercentage <= reductionFactor) {
                reduceIntensity -= lightReductionRate / 100;
                reductionFactor -= lightReductionRate;
                StartRoutine(Reduce());
            }
        } else {
            oilPercentage = 0;
        }
        if (Systems::Vorlun_GameManager* manager = gameManager_.Get()) manager->UpdateSliderValue(0, oilPercentage);
    }
    // Catches the overshoot of the last burn step and a loaded value outside 0 to 100.
    oilPercentage = std::clamp(oilPercentage, 0.0f, 100.0f);
    reductionFactor = std::clamp(reductionFactor, 0.0f, 100.0f);
    if (flame_) flame_->SetColor(ColorString, FlameTint);
}

// reduceIntensity is read afresh every frame, so a further step moves the target of a routine
// already running. A step of 0.05 takes about a third of a second. Rounding hides the drift of
// repeated float subtraction: 0.9499 becomes 0.95.
engine::Routine LanternItem::Reduce() {
    while (engine::Light* light = LanternLight.Get()) {
        if (light->intensity < reduceIntensity) break;
        const float step = engine::Time::deltaTime() * ReduceSpeed;
        light->intensity -= step;
        FlameTint.a -= step;
        co_await engine::NextFrame();
    }
    SetBrightness(static_cast<float>(engine::RoundHalfEven(reduceIntensity, 2)));
}

// isReloading blocks a second request until ReloadFill ends, or two routines would raise the same
// light.
void LanternItem::Reload() {
    engine::GameObject* model = LanternGO.Get();
    if (!model || !model->activeSelf() || !(oilPercentage < canReloadPercent) || isReloading) return;
    isReloading = true;
    StartRoutine(ReloadFill());
}

engine::Routine LanternItem::ReloadFill() {
    Play(ReloadAnim);
    co_await engine::WaitForSeconds(timeWaitToReload);
    PlaySound(ReloadOilSound, ReloadVolume);
    while (engine::Light* light = LanternLight.Get()) {
        if (light->intensity > fullIntnesity || !(oilReloadSpeed > 0)) break;
        light->intensity += engine::Time::deltaTime() * oilReloadSpeed;
        co_await engine::NextFrame();
    }
    // Oil burnt during the refill is overwritten here. The threshold must restart with the oil:
    // left at 40, it would put off the next dimming until the oil fell from 100 to 40.
    oilPercentage = defaultOilPercentagle;
    reductionFactor = oilPercentage - lightReductionRate;
    SetBrightness(fullIntnesity);
    reduceIntensity = fullIntnesity;
    FlameTint.a = fullIntnesity;
    isReloading = false;
}

// Saves oldIntensity, which the next draw fades to, because the light itself is at 0 while the
// lantern is away.
std::map<std::string, LanternItem::Value> LanternItem::OnSave() {
    return {{"lightPercentage", static_cast<double>(oilPercentage)},
            {"lightIntensity", static_cast<double>(oldIntensity)},
            {"flameAlpha", static_cast<double>(FlameTint.a)}};
}

// All three numbers are read into locals before any is assigned, so a bad save can't change half
// the state. The light is not touched; the next draw or activation applies oldIntensity.
void LanternItem::OnLoad(const nlohmann::ordered_json& token) {
    float oil = 0, intensity = 0, alpha = 0;
    if (!token.is_object() || !ReadSaved(token, "lightPercentage", oil) ||
        !ReadSaved(token, "lightIntensity", intensity) || !ReadSaved(token, "flameAlpha", alpha)) {
        engine::LogError(Tag, gameObject().Path() +
                                  ": the saved lantern needs the numbers lightPercentage, lightIntensity and "
                                  "flameAlpha; its state is kept");
        return;
    }
    FlameTint.a = alpha;
    oilPercentage = oil;
    oldIntensity = reduceIntensity = intensity;
    // The threshold is derived, not saved: 62 percent oil with a rate of 5 dims next at 57.
    reductionFactor = oilPercentage - lightReductionRate;
}

// The strings are lookup names. The inventory finds CanReload and Reload by them, so a rename here
// must be matched there.
void LanternItem::Reflect(engine::TypeBuilder<LanternItem>& type) {
    type.Field("LanternGO", &LanternItem::LanternGO);
    type.Field("LanternLight", &LanternItem::LanternLight);
    type.Field("LanternIcon", &LanternItem::LanternIcon);
    type.Field("ColorString", &LanternItem::ColorString);
    type.Field("oilLifeInSec", &LanternItem::oilLifeInSec);
    type.Field("oilPercentage", &LanternItem::oilPercentage).Range(0, 100);
    type.Field("lightReductionRate", &LanternItem::lightReductionRate);
    type.Field("canReloadPercent", &LanternItem::canReloadPercent);
    type.Field("hideIntensitySpeed", &LanternItem::hideIntensitySpeed);
    type.Field("oilReloadSpeed", &LanternItem::oilReloadSpeed);
    type.Field("timeWaitToReload", &LanternItem::timeWaitToReload);
    type.Field("useHingeJoint", &LanternItem::useHingeJoint);
    type.Field("hingeLantern", &LanternItem::hingeLantern);
    type.Field("secondDrawDiff", &LanternItem::secondDrawDiff);
    type.Field("DrawAnim", &LanternItem::DrawAnim);
    type.Field("DrawSpeed", &LanternItem::DrawSpeed);
    type.Field("HideAnim", &LanternItem::HideAnim);
    type.Field("HideSpeed", &LanternItem::HideSpeed);
    type.Field("ReloadAnim", &LanternItem::ReloadAnim);
    type.Field("ReloadSpeed", &LanternItem::ReloadSpeed);
    type.Field("IdleAnim", &LanternItem::IdleAnim);
    type.Field("ShowSound", &LanternItem::ShowSound);
    type.Field("ShowVolume", &LanternItem::ShowVolume).Range(0, 1);
    type.Field("HideSound", &LanternItem::HideSound);
    type.Field("HideVolume", &LanternItem::HideVolume).Range(0, 1);
    type.Field("ReloadOilSound", &LanternItem::ReloadOilSound);
    type.Field("ReloadVolume", &LanternItem::ReloadVolume).Range(0, 1);
    type.Field("CanReload", &LanternItem::CanReload).Hidden();
    type.Method("Reload", &LanternItem::Reload);  // sent by the inventory on a fuel combine
}

}  // namespace Vorlun::Player
