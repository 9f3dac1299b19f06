/*
 * Shows one message by filling in its text and icon, starting a fade and then sliding the graphic
 * to its place. SetMessage does the setup and sets start_, which lets OnFrame move the graphic
 * from then on. The fade runs in a separate UIFade, so this code keeps only the slide's position
 * and velocity.
 */
#include "Core/Base/UI/Game/Notification.h"

#include "Core/Helpers/UIFade.h"

#include "Engine/Core/Time.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Text.h"

#include <cctype>
#include <limits>

namespace Vorlun::UI {

namespace {
std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void Notification::ResetGraphicColor() {
    for (engine::Graphic* g : engine::Graphic::ActiveGraphicsUnder(gameObject())) g->SetAlpha(0);
}

void Notification::SetMessage(const std::string& message, float time, std::shared_ptr<engine::Sprite> icon,
                              bool upper) {
    using Kestrane::Helpers::UIFade;
    // Graphics go transparent first, so the new text is not seen at full strength before the fade
    // begins.
    ResetGraphicColor();

    if (engine::GameObject* graphic = Graphic.Get()) {
        // Inactive objects count: a message shown while the HUD is hidden (paused) still needs its text.
        if (auto* text = graphic->GetComponentInChildren<engine::Text>(true)) text->SetText(upper ? Upper(message) : message);
    }
    engine::Image* iconImage = IconSprite.Get();
    if (iconImage && icon) iconImage->sprite = std::move(icon);

    UIFade* fade = UIFade::Instance(&gameObject(), "[UIFader]" + gameObject().name(), true);
    fade->ImageTextAlpha(0.75f, 1);
    std::vector<UIFade::FadeValue> fixed;
    // The icon gets a fade value of its own, 1, apart from the 0.75 given to ImageTextAlpha.
    if (iconImage) fixed.emplace_back(&iconImage->gameObject(), 1.0f);
    fade->SetFadeValues(std::move(fixed));
    fade->FadeInOut(1, FadeInSpeed, FadeOutSpeed, time, false, UIFade::DisableTypeAfter::BothDestroy,
                    UIFade::FadeOutAfter::Time);

    // The slide starts where the graphic stands now, so this must be read before OnFrame begins to
    // write positions.
    if (engine::GameObject* graphic = Graphic.Get()) currPos_ = graphic->transform().localPosition();
    start_ = true;
}

void Notification::OnFrame() {
    if (!start_ || !gameObject().parent()) return;
    const float dt = engine::Time::deltaTime();
    // The smoothing time is FadeSmooth frames long: 10 at a frame of 0.02 s gives 0.2 s. velocity_
    // carries over between frames, and infinity leaves the speed without a limit.
    currPos_ = engine::SmoothDamp(currPos_, FadeTo, velocity_, FadeSmooth * dt, std::numeric_limits<float>::infinity(), dt);
    if (engine::GameObject* graphic = Graphic.Get()) graphic->transform().SetLocalPosition(currPos_);
}

void Notification::Reflect(engine::TypeBuilder<Notification>& type) {
    type.Field("id", &Notification::id);
    type.Field("Graphic", &Notification::Graphic);
    type.Field("IconSprite", &Notification::IconSprite);
    type.Field("FadeTo", &Notification::FadeTo);
    type.Field("FadeSmooth", &Notification::FadeSmooth);
    type.Field("FadeInSpeed", &Notification::FadeInSpeed);
    type.Field("FadeOutSpeed", &Notification::FadeOutSpeed);
}

}  // namespace Vorlun::UI
