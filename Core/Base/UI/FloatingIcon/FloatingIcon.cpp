/*
 * Moves an icon towards the screen point of its target each frame and drives its alpha through a
 * fader on a separate object. FadeTo sends a request to that fader, and the OnFade event brings
 * alpha values back to the image found in OnCreate. OutOfDistance sets a flag that keeps the frame
 * update from choosing a fade of its own. Movement uses unscaled time, so the time scale does not
 * affect it.
 */
#include "Core/Base/UI/FloatingIcon/FloatingIcon.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Helpers/Fader.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Image.h"

#include <cmath>

namespace Vorlun::UI {

void FloatingIcon::OnCreate() {
    icon = gameObject().GetComponent<engine::Image>();
    Kestrane::Helpers::Fader* f = Kestrane::Helpers::Fader::Instance(&gameObject(), "[Fader]", true);
    fader = f;
    engine::Ref<engine::Image> image = icon;
    // The callback keeps a Ref and looks the image up on each call, so a fade that outlasts the
    // image does nothing.
    f->OnFade.Subscribe(*this, [image](float alpha) {
        if (engine::Image* i = image.Get()) i->SetAlpha(alpha);
    });
}

void FloatingIcon::OnDestroy() {
    // The fader lives on an object of its own; it has nothing left to fade.
    if (Kestrane::Helpers::Fader* f = fader.Get()) engine::Destroy(&f->gameObject());
}

void FloatingIcon::FadeTo(float target, float speed) {
    Kestrane::Helpers::Fader* f = fader.Get();
    engine::Image* image = icon.Get();
    if (!f || !image) return;
    Kestrane::Helpers::Fader::FadeSettings settings;
    // Starting at the present alpha lets a new request take over an unfinished one without a jump:
    // at 0.4, a fade to 1 begins at 0.4.
    settings.startValue = image->color.a;
    settings.endValue = target;
    settings.fadeInSpeed = speed;
    settings.oneWayFade = true;
    settings.destroyFader = false;
    f->Fade(settings);
}

void FloatingIcon::OutOfDistance(bool isOut) {
    outOfDistance = isOut;
    if (isOut) FadeTo(0, 4);
}

void FloatingIcon::OnFrame() {
    engine::GameObject* target = FollowObject.Get();
    engine::Image* image = icon.Get();
    if (!target || !image) return;
    if (!isVisible) {
        image->SetAlpha(0);
        return;
    }
    Systems::FloatingIconManager* manager = iconManager.Get();
    // While out of distance, the fade to 0 must stand; the frustum test would otherwise bring the
    // icon back.
    if (!outOfDistance && manager) {
        if (manager->IsVisibleFrustum(target)) {
            FadeTo(1, 2.5f);
        } else {
            FadeTo(0, 4);
        }
    }

    Systems::ScriptManager* rig = Systems::ScriptManager::HasReference() ? Systems::ScriptManager::Instance() : nullptr;
    engine::Camera* camera = rig ? rig->MainCamera.Get() : nullptr;
    if (!camera || !manager) return;
    const engine::Vector3 goal = camera->WorldToScreenPoint(target->transform().position());
    const engine::Vector3 from = transform().position();
    // With followSmooth at 8 the speed is 8^5 = 32768 units a second, so a frame of 0.02 s allows
    // about 655 units.
    const float maxStep = engine::Time::unscaledDeltaTime() * std::pow(manager->followSmooth, 5.0f);
    const engine::Vector3 delta = goal - from;
    const float distance = delta.Magnitude();
    // A goal within one step is taken exactly, so the icon cannot overshoot, and a zero distance
    // never reaches the division.
    transform().SetPosition(distance <= maxStep || distance <= 0 ? goal : from + delta * (maxStep / distance));
}

void FloatingIcon::Reflect(engine::TypeBuilder<FloatingIcon>& type) {
    type.Field("iconManager", &FloatingIcon::iconManager);
    type.Field("isVisible", &FloatingIcon::isVisible);
    type.Field("FollowObject", &FloatingIcon::FollowObject);
}

}  // namespace Vorlun::UI
