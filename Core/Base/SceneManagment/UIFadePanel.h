#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class Image;
}

// Full-screen fade around scene changes, on real time.
class UIFadePanel : public engine::Component {
public:
    engine::Ref<engine::Image> FadeImage;
    float FadeInSpeed = 3;   // alpha per unscaled second
    float FadeOutSpeed = 3;

    // Shows the panel and fades it to opaque; with `signalFadeOut` it fades back out once opaque.
    void FadeIn(bool signalFadeOut);
    bool IsFadedIn() const { return isFadedIn_; }

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<UIFadePanel>& type);

private:
    float alpha_ = 0;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    bool signalFadeOut_ = false;
    bool isFadedIn_ = false;
};
