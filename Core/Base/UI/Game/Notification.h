#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"

#include <memory>
#include <string>

namespace Vorlun::UI {

// One quick message on the HUD: text, optional icon, a fade in and out, a slide to its place.
class Notification : public engine::Component {
public:
    // Written by whoever created the message.
    std::string id;
    engine::Ref<engine::GameObject> Graphic;
    engine::Ref<engine::Image> IconSprite;
    engine::Vector3 FadeTo;
    float FadeSmooth = 10;
    float FadeInSpeed = 2;
    float FadeOutSpeed = 5;

    // Shows `message` for `time` seconds after its fade-in; the message destroys itself after.
    // `icon` may be none (the icon keeps its sprite).
    void SetMessage(const std::string& message, float time, std::shared_ptr<engine::Sprite> icon = nullptr,
                    bool upper = false);
    void ResetGraphicColor();

    bool started() const { return start_; }
    engine::Vector3 currPos() const { return currPos_; }

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<Notification>& type);

private:
    engine::Vector3 currPos_;
    engine::Vector3 velocity_;
    bool start_ = false;
};

}  // namespace Vorlun::UI
