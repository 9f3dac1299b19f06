#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {
class Animation;
class Image;
}  // namespace engine

namespace Vorlun::UI {

// Fades a panel by playing one of two named clips on the fade image's clip player.
class FadePanelControl : public engine::Component {
public:
    engine::Ref<engine::Image> fadePanel;
    std::string FadeIn;
    std::string FadeOut;
    float speed = 1;  // playback speed of both clips
    engine::Ref<engine::Animation> anim;

    void FadeInPanel();
    void FadeOutPanel();
    bool isFading() const;

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<FadePanelControl>& type);

private:
    void PlayAt(const std::string& clip);
};

}  // namespace Vorlun::UI
