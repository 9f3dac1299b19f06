#pragma once

#include "Core/Base/Interact/Misc/Lights/Electricity.h"
#include "Core/Base/Interact/Misc/Lights/InteractiveLight.h"
#include "Core/Base/Interact/Misc/Lights/SimpleLight.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "tests/Host/TestHost.h"

#include <functional>
#include <memory>
#include <string>

namespace testlights {

using Vorlun::Systems::Electricity;
using Vorlun::Systems::InteractiveLight;
using Vorlun::Systems::SimpleLight;

// Builders for a power source, lamps, switches and passive lights over any engine fixture; lamp
// objects start inactive so a test can set them up (or restore them) before they are created.
template <typename Base>
class LightsTest : public Base {
protected:
    engine::GameObject* spawn(std::string name, engine::GameObject* parent) { return this->Spawn(std::move(name), parent); }

    Electricity* Power(bool on, engine::GameObject** indicatorOut = nullptr) {
        engine::GameObject* fuseBox = this->spawn("MainPower", nullptr);
        auto* power = fuseBox->AddComponent<Electricity>();
        power->isPoweredOn = on;
        power->offHint = "There is no power.";
        engine::GameObject* indicator = this->spawn("Indicator", fuseBox);
        indicator->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Indicator"));
        engine::GameObject* indicatorLight = this->spawn("IndicatorLight", indicator);
        indicatorLight->AddComponent<engine::Light>();
        power->LampIndicator = indicator;
        if (indicatorOut) *indicatorOut = indicator;
        return power;
    }

    // A lamp object with its own renderer and a light below it, inactive.
    engine::GameObject* Fixture(const std::string& name, bool lit) {
        engine::GameObject* o = this->spawn(name, nullptr);
        o->SetActive(false);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create(name + "Glass"));
        engine::GameObject* bulb = this->spawn(name + "Bulb", o);
        bulb->AddComponent<engine::Light>()->SetEnabled(lit);
        return o;
    }

    static engine::Light* Bulb(engine::GameObject* o) { return o->GetComponentInChildren<engine::Light>(true); }
    static engine::Color Emission(engine::GameObject* o) {
        return o->GetComponent<engine::MeshRenderer>()->material()->GetColor("_EmissionColor");
    }

    // A looping clip player on the object, as a flicker is.
    static engine::Animation* Flicker(engine::GameObject* o) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = 0.5f;
        clip->wrapMode = engine::WrapMode::Loop;
        auto* animation = o->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        animation->clip = clip;
        animation->AddClip(clip, "Flicker");
        return animation;
    }
};

}  // namespace testlights
