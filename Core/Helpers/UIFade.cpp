/*
 * Fades the graphics of a target object in, holds them, fades them out and then disables, destroys
 * or simply releases the target. FadeInOut sets the phase flags, and OnFrame advances them: it
 * moves m_Alpha, raises the event at the end of each fade and passes the value to ApplyAlpha.
 * Alpha caps and fixed per-object values are set separately and survive a restart. Steps use
 * scaled time, so the fade stands still at time scale 0.
 */
#include "Core/Helpers/UIFade.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"

namespace Kestrane::Helpers {

UIFade* UIFade::FindUIFader(const engine::GameObject* fadeObject) {
    if (!fadeObject) return nullptr;
    for (UIFade* fade : engine::Runtime::Get().FindObjectsOfType<UIFade>(false))
        if (!fade->IsPendingDestroy() && fade->FadeObj_.Get() == fadeObject) return fade;
    return nullptr;
}

UIFade* UIFade::Instance(engine::GameObject* fadeObject, const std::string& name, bool /*hide*/) {
    if (UIFade* found = FindUIFader(fadeObject)) return found;
    engine::GameObject* holder = engine::Runtime::Get().CreateObject(name);
    UIFade* fade = holder->AddComponent<UIFade>();
    fade->FadeObj_ = fadeObject;
    return fade;
}

// Writes the alpha straight to the active graphics, bypassing the caps and fixed values. During a
// running fade the next ApplyAlpha overwrites it.
void UIFade::ResetGraphicsColor(float alpha) {
    engine::GameObject* target = FadeObj_.Get();
    if (!target) return;
    for (engine::Graphic* g : engine::Graphic::ActiveGraphicsUnder(*target)) g->SetAlpha(alpha);
}

void UIFade::ImageTextAlpha(float imageAlpha, float textAlpha) {
    m_imgAlpha = imageAlpha;
    m_txtAlpha = textAlpha;
}

void UIFade::SetFadeValues(std::vector<FadeValue> values) { fadeValues_ = std::move(values); }

void UIFade::FadeInOut(float fadeTo, float fadeInSpeed, float fadeOutSpeed, float fadeOutTime, bool singleFade,
                       DisableTypeAfter disableTypeAfter, FadeOutAfter fadeOutAfter) {
    if (engine::GameObject* target = FadeObj_.Get()) target->SetActive(true);
    // A restart begins at 0 whatever alpha was showing. The fadeOut signal is not touched here.
    m_Alpha = 0;
    m_fadeTo = fadeTo;
    m_fadeInSpeed = fadeInSpeed;
    m_fadeOutSpeed = fadeOutSpeed;
    m_fadeOutTime = fadeOutTime;
    single_ = singleFade;
    disableType_ = disableTypeAfter;
    outAfter_ = fadeOutAfter;
    start_ = true;
    startFadeIn_ = true;
    startFadeOut_ = false;
    fadedIn_ = false;
    fadedOut_ = false;
    fadeCompleted_ = false;
    time_ = 0;
}

float UIFade::CappedAlpha(const engine::GameObject& obj) const {
    // The cap limits what is shown, not m_Alpha itself. With a cap of 0.5, an m_Alpha of 0.8 shows
    // 0.5, and a fade-out becomes visible only once m_Alpha drops below 0.5.
    float cap = obj.GetComponent<engine::Image>() ? m_imgAlpha : m_txtAlpha;
    return m_Alpha < cap ? m_Alpha : cap;
}

void UIFade::ApplyAlpha() {
    engine::GameObject* target = FadeObj_.Get();
    // Single mode touches only the target's own graphic and ignores fadeValues_. The target is not
    // checked here because OnFrame has already done so.
    if (single_) {
        if (auto* g = target->GetComponent<engine::Graphic>()) g->SetAlpha(CappedAlpha(*target));
        return;
    }
    for (engine::Graphic* g : engine::Graphic::ActiveGraphicsUnder(*target)) {
        const engine::GameObject& obj = g->gameObject();
        const FadeValue* fixed = nullptr;
        for (const FadeValue& v : fadeValues_)
            if (v.Obj.Get() == &obj) {
                fixed = &v;
                break;
            }
        // An object with a fixed value gets it on each pass and does not take part in the fade.
        g->SetAlpha(fixed ? fixed->Value : CappedAlpha(obj));
    }
}

void UIFade::OnFrame() {
    const float dt = engine::Time::deltaTime();

    if (startFadeIn_) {
        if (!fadedIn_) {
            // The test comes before the step, so m_Alpha can pass the goal for one frame: with a
            // goal of 1, 0.9 plus 0.2 gives 1.1, and the next frame sets 1 and raises the event.
            if (m_Alpha <= m_fadeTo) {
                m_Alpha += dt * m_fadeInSpeed;
            } else {
                fadedIn_ = true;
                m_Alpha = m_fadeTo;
                OnFadeInEvent.Invoke();
            }
        } else {
            bool endHold = false;
            if (outAfter_ == FadeOutAfter::Time) {
                time_ += dt;
                endHold = time_ > m_fadeOutTime;
            } else {
                endHold = fadeOut;
            }
            if (endHold) {
                // The fade-out block below sees the new flag in this same frame, so no frame is
                // lost between hold and fade-out.
                startFadeIn_ = false;
                startFadeOut_ = true;
            }
        }
    }

    if (startFadeOut_ && !fadedOut_) {
        // Stopping at 0.01 skips the last barely visible steps; the value is then set to exactly
        // 0.
        if (m_Alpha > 0.01f) {
            m_Alpha -= dt * m_fadeOutSpeed;
        } else {
            fadeCompleted_ = true;
            fadedOut_ = true;
            fadedIn_ = false;
            m_Alpha = 0;
            OnFadeOutEvent.Invoke();
        }
    }

    engine::GameObject* target = FadeObj_.Get();
    // Checked after the events, since a listener may have destroyed the target, and before
    // ApplyAlpha, which dereferences it.
    if (!target || target->IsPendingDestroy()) {
        engine::Destroy(&gameObject());
        return;
    }

    if (!fadeCompleted_ && start_) {
        ApplyAlpha();
        return;
    }

    // Disable and Destroy leave this fader alive for one more frame, while BothDestroy removes it
    // now and returns. Once the target is released, FindUIFader no longer matches this fader, so a
    // later Instance call for the same object makes a new one.
    switch (disableType_) {
        case DisableTypeAfter::Disable:
            target->SetActive(false);
            break;
        case DisableTypeAfter::Destroy:
            engine::Destroy(target);
            break;
        case DisableTypeAfter::BothDestroy:
            engine::Destroy(target);
            engine::Destroy(&gameObject());
            return;
    }
    // The next frame finds no target and removes this fader.
    FadeObj_.Reset();
    start_ = false;
}

void UIFade::Reflect(engine::TypeBuilder<UIFade>& type) {
    type.Field("fadeOut", &UIFade::fadeOut);
}

}  // namespace Kestrane::Helpers
