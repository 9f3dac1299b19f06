/*
 * Holds one power flag and shows it on an optional indicator, through the material's emission
 * colour and a light. InteractiveLight and SimpleLight poll the flag in their own frame step, so
 * SwitchElectricity doesn't have to notify them.
 */
#include "Core/Base/Interact/Misc/Lights/Electricity.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Vorlun::Systems {

void Electricity::SwitchElectricity(bool power) {
    // Stored before the indicator is looked at, so the power switches even when LampIndicator is
    // empty.
    isPoweredOn = power;
    engine::GameObject* indicator = LampIndicator.Get();
    if (!indicator) return;
    if (auto* renderer = indicator->GetComponent<engine::MeshRenderer>())
        if (auto material = renderer->material())
            material->SetColor("_EmissionColor", power ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1));
    // The light may sit on the indicator or below it, while the renderer must be on the indicator
    // itself; either may be absent.
    if (auto* lamp = indicator->GetComponentInChildren<engine::Light>(true)) lamp->SetEnabled(power);
}

void Electricity::ShowOffHint() {
    if (Vorlun_GameManager::HasReference()) Vorlun_GameManager::Instance()->ShowHintPopup(offHint, hintTime);
}

void Electricity::Reflect(engine::TypeBuilder<Electricity>& type) {
    type.Field("isPoweredOn", &Electricity::isPoweredOn).Saveable();
    type.Field("offHint", &Electricity::offHint);
    type.Field("hintTime", &Electricity::hintTime).Range(0, 1e6);
    type.Field("LampIndicator", &Electricity::LampIndicator);
    type.Method("SwitchElectricity", &Electricity::SwitchElectricity);
    type.Method("ShowOffHint", &Electricity::ShowOffHint);
}

}  // namespace Vorlun::Systems
