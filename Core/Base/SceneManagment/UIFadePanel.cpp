#include "Core/Base/SceneManagment/UIFadePanel.h"

#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"

#include <algorithm>

void UIFadePanel::FadeIn(bool signalFadeOut) {
    gameObject().SetActive(true);
    if (engine::Image* image = FadeImage.Get()) image->gameObject().SetActive(true);
    fadingIn_ = true;
    fadingOut_ = false;
    isFadedIn_ = false;
    signalFadeOut_ = signalFadeOut;
}

void UIFadePanel::OnFrame() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (fadingIn_) {
        alpha_ = std::min(1.0f, alpha_ + FadeInSpeed * dt);
        if (alpha_ >= 1.0f) {
            fadingIn_ = false;
            isFadedIn_ = true;
            fadingOut_ = signalFadeOut_;
        }
    } else if (fadingOut_) {
        alpha_ = std::max(0.0f, alpha_ - FadeOutSpeed * dt);
        isFadedIn_ = false;
        if (alpha_ <= 0.0f) fadingOut_ = false;
    }
    if (engine::Image* image = FadeImage.Get()) image->SetAlpha(alpha_);
}

void UIFadePanel::Reflect(engine::TypeBuilder<UIFadePanel>& type) {
    type.Field("FadeImage", &UIFadePanel::FadeImage);
    type.Field("FadeInSpeed", &UIFadePanel::FadeInSpeed);
    type.Field("FadeOutSpeed", &UIFadePanel::FadeOutSpeed);
}
