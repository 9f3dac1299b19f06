#pragma once

#include "Core/Helpers/Timekeeper.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class RectTransform;
}

namespace Vorlun::UI {

// The loading glyph: turns clockwise on real time, so it spins on while the game is paused.
class Spinner : public engine::Component {
public:
    float RotateSpeed = 0;  // degrees per second
    bool isSpinning = false;
    engine::Ref<engine::RectTransform> rectTransform;

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<Spinner>& type);

private:
    Kestrane::Helpers::Timekeeper timekeeper_;
};

}  // namespace Vorlun::UI
