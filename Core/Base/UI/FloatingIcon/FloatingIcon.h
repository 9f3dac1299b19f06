#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class Image;
}
namespace Kestrane::Helpers {
class Fader;
}
namespace Vorlun::Systems {
class FloatingIconManager;
}

namespace Vorlun::UI {

// The HUD icon over one world object: follows its screen point and fades in and out.
class FloatingIcon : public engine::Component {
public:
    engine::Ref<Systems::FloatingIconManager> iconManager;
    bool isVisible = true;
    engine::Ref<engine::GameObject> FollowObject;

    engine::Ref<Kestrane::Helpers::Fader> fader;
    engine::Ref<engine::Image> icon;
    bool outOfDistance = false;

    void SetIconVisible(bool state) { isVisible = state; }
    void OutOfDistance(bool isOut);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<FloatingIcon>& type);

private:
    void FadeTo(float target, float speed);
};

}  // namespace Vorlun::UI
