#include "Core/Base/Managers/MainScripts/InteractManager.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Ray.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Image.h"

namespace Vorlun::Player {

void InteractManager::OnFrame() {
    using Kestrane::Input::InputHandler;
    Systems::Vorlun_GameManager* manager =
        Systems::Vorlun_GameManager::HasReference() ? Systems::Vorlun_GameManager::Instance() : nullptr;
    const bool zooming = manager && manager->isWeaponZooming;

    // The press acts on the target found in the previous frame.
    if (InputHandler::InputIsInitialized()) UsePressed = InputHandler::ReadButtonOnce(*this, "Use");
    if (UsePressed) {
        if (engine::GameObject* target = RaycastObject.Get(); target && !isPressed && !inUse && !zooming) {
            Interact(target);
            isPressed = true;
        }
    } else {
        isPressed = false;
    }

    engine::Camera* camera = nullptr;
    if (Systems::ScriptManager::HasReference())
        if (Systems::ScriptManager* rig = Systems::ScriptManager::Instance()) camera = rig->MainCamera.Get();
    engine::GameObject* found = nullptr;
    if (camera && !zooming) {
        const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
        if (auto hit = engine::Physics::Raycast(ray.origin, ray.direction, RaycastRange, cullLayers))
            if (hit->gameObject && ((interactLayers >> (hit->gameObject->layer() & 31)) & 1u)) found = hit->gameObject;
    }
    if (found != RaycastObject.Get() && manager) manager->HideSprites(0);
    RaycastObject = found;
}

void InteractManager::Interact(engine::GameObject* target) {
    if (target) InteractEvent(target);
}

void InteractManager::InteractEvent(engine::GameObject* target) {
    if (Systems::Vorlun_GameManager::HasReference())
        if (Systems::Vorlun_GameManager* manager = Systems::Vorlun_GameManager::Instance()) manager->HideSprites(0);
    if (target) target->SendMessage("UseObject");
}

void InteractManager::CrosshairVisible(bool state) {
    if (engine::Image* image = CrosshairUI.Get()) image->SetEnabled(state);
}

void InteractManager::Reflect(engine::TypeBuilder<InteractManager>& type) {
    type.Field("RaycastRange", &InteractManager::RaycastRange);
    type.Field("cullLayers", &InteractManager::cullLayers);
    type.Field("interactLayers", &InteractManager::interactLayers);
    type.Field("inUse", &InteractManager::inUse);
}

}  // namespace Vorlun::Player
