/*
 * Fades the blur strength of an image over several frames. OnStart gives the image its own
 * material copy and sets canBlur only if the blur property exists; BlurMaterial depends on that
 * flag, so calls before OnStart or after a failed setup do nothing.
 */
#include "Core/Base/UI/Menu/BlurController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Material.h"
#include "Engine/UI/Image.h"

namespace Vorlun::UI {

void BlurController::OnStart() {
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    if (!image) {
        engine::LogError("BlurController", "Could not find Image component attached to the " + gameObject().name());
        return;
    }
    // Its own copy: the shared menu material of other images keeps its blur.
    temp = image->material ? std::make_shared<engine::Material>(*image->material) : nullptr;
    image->material = temp;
    if (temp && temp->HasProperty(blurProperty)) {
        blurSize = temp->GetFloat(blurProperty);
        canBlur = true;
    } else {
        engine::LogError("BlurController", "Material shader does not have \"" + blurProperty + "\" property!");
    }
}

void BlurController::BlurMaterial(float size) {
    if (!canBlur) return;
    // Two routines at once would pull the same property toward different targets.
    StopRoutine(running_);
    running_ = StartRoutine(BlurRoutine(size));
}

engine::Routine BlurController::BlurRoutine(float target) {
    std::shared_ptr<engine::Material> material = temp;
    while (!engine::Mathf::Approximately(blurSize, target)) {
        // Read before the step, so blurSize trails the material by one pass: going from 0 to 1 in
        // steps of 0.5 it reads 0, 0.5, 1, and the loop ends after the third pass.
        blurSize = material->GetFloat(blurProperty);
        material->SetFloat(blurProperty,
                           engine::Mathf::MoveTowards(blurSize, target, blurSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    // The loop stops within a tolerance; this writes the exact target, also when the loop body
    // never ran.
    material->SetFloat(blurProperty, target);
}

void BlurController::Reflect(engine::TypeBuilder<BlurController>& type) {
    type.Field("blurProperty", &BlurController::blurProperty);
    type.Field("blurSpeed", &BlurController::blurSpeed);
    type.Method("BlurMaterial", &BlurController::BlurMaterial);
}

}  // namespace Vorlun::UI
