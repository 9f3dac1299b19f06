/*
 * Runs a light switched by hand, either as a lamp that drives its own light and glow or as a wall
 * switch that keeps a state for others to read. OnCreate and OnStart take the first state from the
 * scene unless OnLoad has restored one. UseObject checks the power and hands over to SwitchLight,
 * which plays clips and sounds and sets both state flags. OnFrame then combines those flags with
 * the power source and applies the result.
 */
#include "Core/Base/Interact/Misc/Lights/InteractiveLight.h"

#include "Core/Base/Interact/Misc/Lights/Electricity.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <string>

namespace Vorlun::Systems {

namespace {
constexpr const char* kTag = "InteractiveLight";

// An unnamed clip is the animation's default one.
void PlayClip(engine::Animation& animation, const std::string& name) {
    if (name.empty()) animation.Play();
    else animation.Play(name);
}
}  // namespace

void InteractiveLight::OnCreate() {
    if (!emissionObj.IsValid()) emissionObj = gameObject().GetComponent<engine::MeshRenderer>();
    if (!lightObj.IsValid()) lightObj = gameObject().GetComponentInChildren<engine::Light>(true);
    // A load may come before this call; without the test, the light's scene setting would
    // overwrite the restored state.
    if (restored_) return;
    // The light's own setting replaces the value in isPoweredOn. Without a light, the field's
    // value stands.
    if (engine::Light* light = lightObj.Get()) isPoweredOn = light->enabled();
}

void InteractiveLight::OnStart() {
    if (!restored_) {
        // Copied before the power is applied, so the chosen position survives a start without
        // power. A switch that is on while its source is off starts with defaultPower true and
        // isPoweredOn false, and goes on when the power returns.
        defaultPower = isPoweredOn;
        if (electricity.IsValid()) isPoweredOn = PowerOn() && isPoweredOn;
    }
    ApplyAnimation();
}

// An unset source gives false here, so callers test electricity.IsValid() first; otherwise a light
// without a source would count as cut off.
bool InteractiveLight::PowerOn() const {
    const Electricity* power = electricity.Get();
    return power && power->isPoweredOn;
}

void InteractiveLight::ApplyAnimation() {
    engine::Animation* animation = animationObj.Get();
    if (!animation) return;
    if (isPoweredOn && lightType == LightType::Animation)
        PlayClip(*animation, interactType == InteractType::Switch ? switchOnAnim : animationName);
    else
        animation->Stop();
}

void InteractiveLight::OnFrame() {
    if (interactType == InteractType::Switch) {
        // Worked out anew each frame from defaultPower, so changing isPoweredOn alone on a switch
        // with a source lasts only until the next frame. With defaultPower true it reads false
        // during a cut and true again afterwards.
        if (electricity.IsValid()) isPoweredOn = PowerOn() ? defaultPower : false;
        return;
    }
    engine::Light* light = lightObj.Get();
    if (lightType == LightType::Normal) {
        // A power cut darkens the lamp without touching isPoweredOn, so a lamp left on lights
        // again by itself when the power is back.
        if (light) light->SetEnabled(isPoweredOn && (!electricity.IsValid() || PowerOn()));
    } else if (electricity.IsValid()) {
        engine::Animation* animation = animationObj.Get();
        // Stopping the clip doesn't by itself turn the light off, so a cut does both.
        if (!PowerOn()) {
            if (animation) animation->Stop();
            if (light) light->SetEnabled(false);
        } else if (isPoweredOn && animation && !animation->isPlaying()) {
            // Reached after a cut ends, or when a clip has run out. The isPlaying test above keeps
            // a running clip from being started over every frame.
            animation->Play();
        }
    }
    engine::MeshRenderer* emission = emissionObj.Get();
    if (!emission) return;
    auto material = emission->material();
    if (!material) return;
    // The glow follows the light's actual setting and not isPoweredOn, so it also keeps step with
    // a clip that turns the light on and off. Having no light counts as dark; the keyword stays
    // enabled then and the black colour alone removes the glow.
    if (light && light->enabled()) {
        material->EnableKeyword(emissionKeyword);
        material->SetColor(emissionString, engine::Color(1, 1, 1, 1));
    } else {
        material->SetColor(emissionString, engine::Color(0, 0, 0, 1));
    }
}

void InteractiveLight::UseObject() {
    if (Electricity* power = electricity.Get(); power && !power->isPoweredOn) {
        power->ShowOffHint();
        return;
    }
    SwitchLight();
}

// Doesn't check the power itself: UseObject does that, and a bound event calling this directly
// bypasses the check. Both flags are set together because a switch derives isPoweredOn from
// defaultPower.
void InteractiveLight::SwitchLight() {
    engine::Animation* animation = animationObj.Get();
    if (isPoweredOn) {
        if (lightType == LightType::Animation) {
            if (interactType == InteractType::Switch) {
                if (animation) PlayClip(*animation, switchOffAnim);
            } else {
                // OnFrame doesn't turn off an Animation lamp while it has power, so it must be
                // done here. A Normal lamp needs no such step, as OnFrame applies its flag.
                if (animation) animation->Stop();
                if (engine::Light* light = lightObj.Get()) light->SetEnabled(false);
            }
        }
        if (SwitchOff) engine::AudioSource::PlayClipAtPoint(SwitchOff, transform().position(), volume);
        isPoweredOn = false;
        defaultPower = false;
    } else {
        if (lightType == LightType::Animation && animation)
            PlayClip(*animation, interactType == InteractType::Switch ? switchOnAnim : animationName);
        if (SwitchOn) engine::AudioSource::PlayClipAtPoint(SwitchOn, transform().position(), volume);
        isPoweredOn = true;
        defaultPower = true;
    }
}

// Ends the animated behaviour for good, as nothing here sets the type back except a load. The clip
// is stopped before the light is set, and both flags take the same value so that OnFrame keeps the
// result.
void InteractiveLight::ToNormalType(bool lightEnb) {
    lightType = LightType::Normal;
    if (engine::Animation* animation = animationObj.Get()) animation->Stop();
    if (engine::Light* light = lightObj.Get()) light->SetEnabled(lightEnb);
    defaultPower = lightEnb;
    isPoweredOn = lightEnb;
}

std::optional<nlohmann::ordered_json> InteractiveLight::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["isPoweredOn"] = isPoweredOn;
    block["defaultPower"] = defaultPower;
    // Saved because ToNormalType can change it during play.
    block["lightType"] = static_cast<int>(lightType);
    return block;
}

// Each value is checked on its own: a bad one is logged and keeps its present value while the
// others are still restored. A block that isn't an object leaves restored_ unset, so the scene
// defaults still apply.
void InteractiveLight::OnLoad(const nlohmann::ordered_json& token) {
    const std::string where = gameObject().Path();
    if (!token.is_object()) {
        engine::LogError(kTag, "The saved block of " + where + " is not an object; it was skipped.");
        return;
    }
    auto skipped = [&](const char* key, const std::string& why) {
        engine::LogError(kTag, std::string("The saved \"") + key + "\" of " + where + " " + why + "; it was skipped.");
    };
    for (auto [key, field] : {std::pair{"isPoweredOn", &isPoweredOn}, std::pair{"defaultPower", &defaultPower}}) {
        if (const auto it = token.find(key); it == token.end()) skipped(key, "is missing");
        else if (!it->is_boolean()) skipped(key, "is not a boolean");
        else *field = it->get<bool>();
    }
    if (const auto it = token.find("lightType"); it == token.end()) skipped("lightType", "is missing");
    else if (!it->is_number_integer()) skipped("lightType", "is not a whole number");
    else if (const auto value = it->get<long long>(); value != 0 && value != 1)
        skipped("lightType", "names no light type (" + std::to_string(value) + ")");
    else lightType = static_cast<LightType>(value);
    // Set even if single values were skipped. The animation is then applied at once, since a load
    // after OnStart would otherwise leave the old clip state running.
    restored_ = true;
    ApplyAnimation();
}

void InteractiveLight::Reflect(engine::TypeBuilder<InteractiveLight>& type) {
    type.Field("interactType", &InteractiveLight::interactType);
    type.Field("lightType", &InteractiveLight::lightType);
    type.Field("lightObj", &InteractiveLight::lightObj);
    type.Field("emissionObj", &InteractiveLight::emissionObj);
    type.Field("emissionKeyword", &InteractiveLight::emissionKeyword);
    type.Field("emissionString", &InteractiveLight::emissionString);
    type.Field("electricity", &InteractiveLight::electricity);
    type.Field("animationObj", &InteractiveLight::animationObj);
    type.Field("animationName", &InteractiveLight::animationName);
    type.Field("switchOnAnim", &InteractiveLight::switchOnAnim);
    type.Field("switchOffAnim", &InteractiveLight::switchOffAnim);
    type.Field("SwitchOn", &InteractiveLight::SwitchOn);
    type.Field("SwitchOff", &InteractiveLight::SwitchOff);
    type.Field("volume", &InteractiveLight::volume).Range(0, 1);
    type.Field("isPoweredOn", &InteractiveLight::isPoweredOn);
    type.Field("defaultPower", &InteractiveLight::defaultPower);
    type.Method("UseObject", &InteractiveLight::UseObject);
    type.Method("SwitchLight", &InteractiveLight::SwitchLight);
    type.Method("ToNormalType", &InteractiveLight::ToNormalType);
}

}  // namespace Vorlun::Systems
