/*
 * Keeps a text marker on screen over a world object. Init sets the text and the target, OnFrame
 * then moves the marker to the target's screen position, or to OffScreen while the target is out
 * of view, and Close removes the marker for good.
 */
#include "Root/Hints/Scripts/HintTargetController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"

namespace Root::Hints::Scripts {

namespace {
constexpr const char* Tag = "HintTargetController";
}

void HintTargetController::Init(const std::string& text, engine::GameObject* target) {
    _target = target;
    if (engine::Text* label = textLabel.Get()) {
        label->SetText(text);
    } else {
        engine::LogError(Tag, "no textLabel on " + gameObject().Path() + "; the marker \"" + text + "\" shows no text.");
    }
}

void HintTargetController::Close() {
    // Hidden first, so the marker leaves the view no matter when the destruction takes effect.
    gameObject().SetActive(false);
    engine::Destroy(&gameObject());
}

bool HintTargetController::IsObjectVisible(engine::Vector3 position) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(position);
    // Inside the view x and y run from 0 to 1, and z is the distance ahead of the camera. Without
    // the z test a point behind the camera, say (0.5, 0.5, -3), would count as visible.
    return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1 && viewport.z > 0;
}

void HintTargetController::OnFrame() {
    // A target destroyed since Init leaves the marker where it last was.
    const engine::GameObject* target = _target.Get();
    if (!target) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        // Logged once per marker, since this would otherwise repeat every frame.
        if (!cameraMissingLogged_) {
            cameraMissingLogged_ = true;
            engine::LogError(Tag, "no main camera; " + gameObject().Path() + " is not moved.");
        }
        return;
    }
    const engine::Vector3 position = target->transform().position();
    transform().SetPosition(IsObjectVisible(position) ? camera->WorldToScreenPoint(position) : OffScreen);
}

void HintTargetController::Reflect(engine::TypeBuilder<HintTargetController>& type) {
    type.Field("textLabel", &HintTargetController::textLabel);
}

}  // namespace Root::Hints::Scripts
