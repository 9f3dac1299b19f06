/*
 * Drives a light that the player doesn't use directly: it follows a wall switch, flickers by an
 * animation, or simply depends on power. OnCreate finds the renderer and the flicker animation;
 * OnFrame sets the light by its type and then copies the result to the glow of the renderer's
 * materials. Nothing is saved here, as the state is derived again each frame.
 */
#include "Core/Base/Interact/Misc/Lights/SimpleLight.h"

#include "Core/Base/Interact/Misc/Lights/Electricity.h"
#include "Core/Base/Interact/Misc/Lights/InteractiveLight.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Vorlun::Systems {

void SimpleLight::OnCreate() {
    if (!meshRenderer.IsValid()) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    // Only a flickering light looks for an animation, first on this object and then on the light's
    // own object.
    if (lightType != LightType::Flickering) return;
    engine::Animation* found = gameObject().GetComponent<engine::Animation>();
    if (!found)
        if (engine::Light* light = lightObj.Get()) found = light->gameObject().GetComponent<engine::Animation>();
    anim = found;
    if (!found) engine::LogError("SimpleLight", gameObject().name() + " Could not find Animation Script!");
}

// An unset source counts as powered, the reverse of InteractiveLight::PowerOn, so a flickering
// light works without one.
bool SimpleLight::PowerOn() const {
    const Electricity* power = electricity.Get();
    return !power || power->isPoweredOn;
}

void SimpleLight::OnFrame() {
    engine::Light* light = lightObj.Get();
    switch (lightType) {
        case LightType::SwitchControlled: {
            const InteractiveLight* lightSwitch = interactiveLight.Get();
            // The source set on this light isn't asked: the switch already includes its own source
            // in isPoweredOn. Without a switch the light stays off.
            if (light) light->SetEnabled(lightSwitch && lightSwitch->isPoweredOn);
            break;
        }
        case LightType::Flickering: {
            engine::Animation* flicker = anim.Get();
            // The power is checked every frame: a looping flicker clip never stops by itself, so
            // waiting for it to end would keep a cut light flickering.
            if (!PowerOn()) {
                if (flicker && flicker->isPlaying()) flicker->Stop();
                if (light) light->SetEnabled(false);
            } else if (!flicker || !flicker->isPlaying()) {
                if (flicker) flicker->Play();
                // While the clip plays this branch is skipped, which leaves the light's setting to
                // the clip. Without an animation it runs every frame, and the light burns
                // steadily.
                if (light) light->SetEnabled(true);
            }
            break;
        }
        case LightType::Static:
            // Without a source, the light keeps whatever setting the scene gave it.
            if (light && electricity.IsValid()) light->SetEnabled(PowerOn());
            break;
    }
    engine::MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer || !light) return;
    // Read back from the light after the switch above, so the glow matches what was just applied
    // or what the clip set.
    const engine::Color emission = light->enabled() ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
    for (const auto& material : renderer->materials())
        if (material) material->SetColor("_EmissionColor", emission);
}

void SimpleLight::Reflect(engine::TypeBuilder<SimpleLight>& type) {
    type.Field("lightType", &SimpleLight::lightType);
    type.Field("lightObj", &SimpleLight::lightObj);
    type.Field("meshRenderer", &SimpleLight::meshRenderer);
    type.Field("electricity", &SimpleLight::electricity);
    type.Field("interactiveLight", &SimpleLight::interactiveLight);
}

}  // namespace Vorlun::Systems
