/*
 * Fades an image in and out by turning requests into settings for a Fader, whose alpha values
 * reach the image through a subscription. FadeIn, FadeOut and the enable callback all go through
 * EnsureFader, which finds or makes the fader and subscribes to it once. FadeIn(true) holds at
 * opaque until FadeOutManually signals the return, while the other fades run one way. Each fade
 * begins at the image's present alpha, so one that interrupts another does not jump.
 */
#include "Core/Base/SceneManagment/UIFadePanel.h"

#include "Core/Helpers/Fader.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Image.h"

using Kestrane::Helpers::Fader;

void UIFadePanel::OnCreate() {
    if (engine::Image* image = FadeImage.Get()) image->raycastTarget = false;
}

void UIFadePanel::OnEnable() { EnsureFader(); }

void UIFadePanel::OnStart() {
    if (startFadeOut) FadeOut();
}

engine::GameObject* UIFadePanel::FadedObject() {
    // The image's object is preferred because FadeOut disables the object it is given.
    if (engine::Image* image = FadeImage.Get()) return &image->gameObject();
    return &gameObject();
}

float UIFadePanel::CurrentAlpha() const {
    const engine::Image* image = FadeImage.Get();
    return image ? image->color.a : 0.0f;
}

Fader* UIFadePanel::EnsureFader() {
    Fader* f = fader.Get();
    // A fader about to be destroyed counts as gone, since a fade started on it would be lost.
    if (!f || f->IsPendingDestroy()) {
        f = Fader::Instance(FadedObject(), "[Fader] Fade Panel", true);
        fader = f;
    }
    // Remembers which fader has the handler: repeated calls add no second one, while a replacement
    // fader gets its own.
    if (subscribed_.Get() != f) {
        subscribed_ = f;
        engine::Ref<engine::Image> image = FadeImage;
        f->OnFade.Subscribe(*this, [image](float alpha) {
            if (engine::Image* i = image.Get()) i->SetAlpha(alpha);
        });
    }
    return f;
}

void UIFadePanel::FadeIn(bool signalFadeOut) {
    engine::GameObject* faded = FadedObject();
    // An earlier FadeOut may have left the object disabled, so it is switched back on before the
    // fade.
    if (!faded->activeSelf()) faded->SetActive(true);
    if (engine::Image* image = FadeImage.Get()) image->raycastTarget = true;
    Fader::FadeSettings settings;
    settings.startValue = CurrentAlpha();
    settings.endValue = 1;
    settings.fadeInSpeed = FadeInSpeed;
    settings.fadeOutSpeed = FadeOutSpeed;
    settings.fadeOutAfterSignal = signalFadeOut;
    settings.oneWayFade = !signalFadeOut;
    settings.destroyFader = false;
    EnsureFader()->Fade(settings);
}

void UIFadePanel::FadeOut() {
    if (engine::Image* image = FadeImage.Get()) image->raycastTarget = false;
    Fader::FadeSettings settings;
    settings.startValue = CurrentAlpha();
    settings.endValue = 0;
    // Going to clear is a one-way fade toward the end value 0, so FadeInSpeed sets its pace: at 3,
    // alpha 1 reaches 0 in about a third of a second.
    settings.fadeInSpeed = FadeInSpeed;
    settings.oneWayFade = true;
    settings.destroyFader = false;
    // Without an image FadedObject is the panel's own object, which must not be disabled.
    if (FadeImage.IsValid()) {
        settings.actionObj = FadedObject();
        settings.fadedOutAction = Fader::DestroyType::Disable;
    }
    EnsureFader()->Fade(settings);
}

void UIFadePanel::FadeOutManually() {
    if (engine::Image* image = FadeImage.Get()) image->raycastTarget = false;
    if (Fader* f = fader.Get()) f->FadeOutSignal();
}

bool UIFadePanel::IsFadedIn() const {
    // With no fader, both this and IsFadedOut answer false.
    const Fader* f = fader.Get();
    return f && f->IsFadedIn();
}

bool UIFadePanel::IsFadedOut() const {
    const Fader* f = fader.Get();
    return f && f->IsFadedOut();
}

void UIFadePanel::Reflect(engine::TypeBuilder<UIFadePanel>& type) {
    type.Field("FadeImage", &UIFadePanel::FadeImage);
    type.Field("FadeInSpeed", &UIFadePanel::FadeInSpeed);
    type.Field("FadeOutSpeed", &UIFadePanel::FadeOutSpeed);
    type.Field("startFadeOut", &UIFadePanel::startFadeOut);
    type.Method("FadeOut", &UIFadePanel::FadeOut);
    type.Method("FadeOutManually", &UIFadePanel::FadeOutManually);
}
