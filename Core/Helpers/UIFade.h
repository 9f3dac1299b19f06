#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <vector>

namespace Kestrane::Helpers {

// Fades every canvas graphic under one target in, holds, fades out, then hides or destroys the
// target. Steps once per frame on scaled time, so it stands still while the game is paused.
class UIFade : public engine::Component {
public:
    // Stored in scene data as ints: only append.
    enum class FadeOutAfter { Bool = 0, Time = 1 };
    enum class DisableTypeAfter { Disable = 0, Destroy = 1, BothDestroy = 2 };

    // A fixed alpha for one object's graphic, kept while the rest fades.
    class FadeValue {
    public:
        FadeValue() = default;
        FadeValue(engine::GameObject* obj, float value) : Obj(obj), Value(value) {}
        engine::Ref<engine::GameObject> Obj;
        float Value = 0;
    };

    // Ends the hold when the trigger is Bool.
    bool fadeOut = false;
    engine::Event<> OnFadeInEvent;
    engine::Event<> OnFadeOutEvent;

    // The live fader of `fadeObject`, or a new one on a new object called `name`.
    static UIFade* Instance(engine::GameObject* fadeObject, const std::string& name, bool hide = true);
    static UIFade* FindUIFader(const engine::GameObject* fadeObject);

    void ResetGraphicsColor(float alpha);
    void ImageTextAlpha(float imageAlpha, float textAlpha);
    void SetFadeValues(std::vector<FadeValue> values);
    // Restarts from alpha 0 whatever state the fade is in.
    void FadeInOut(float fadeTo, float fadeInSpeed, float fadeOutSpeed, float fadeOutTime, bool singleFade,
                   DisableTypeAfter disableTypeAfter, FadeOutAfter fadeOutAfter);
    float GetAlpha() const { return m_Alpha; }
    float GetAlpha(float max) const { return m_Alpha < max ? m_Alpha : max; }

    engine::GameObject* FadeObj() const { return FadeObj_.Get(); }
    bool fadeCompleted() const { return fadeCompleted_; }
    bool fadedIn() const { return fadedIn_; }
    bool fadedOut() const { return fadedOut_; }
    bool started() const { return start_; }

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<UIFade>& type);

private:
    void ApplyAlpha();
    float CappedAlpha(const engine::GameObject& obj) const;

    engine::Ref<engine::GameObject> FadeObj_;
    std::vector<FadeValue> fadeValues_;
    FadeOutAfter outAfter_ = FadeOutAfter::Bool;
    DisableTypeAfter disableType_ = DisableTypeAfter::Disable;

    float m_Alpha = 0;
    float m_fadeTo = 0;
    float m_fadeInSpeed = 0;
    float m_fadeOutSpeed = 0;
    float m_fadeOutTime = 0;
    float m_imgAlpha = 1;
    float m_txtAlpha = 1;
    float time_ = 0;

    bool start_ = false;
    bool single_ = false;
    bool fadeCompleted_ = false;
    bool startFadeIn_ = false;
    bool startFadeOut_ = false;
    bool fadedIn_ = false;
    bool fadedOut_ = false;
};

}  // namespace Kestrane::Helpers
