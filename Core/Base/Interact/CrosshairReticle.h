#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Sprite.h"

#include <memory>

namespace Vorlun::UI {

// The crosshair shown over this object in place of the interact crosshair.
class CrosshairReticle : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> interactSprite;
    int size = 0;

    static void Reflect(engine::TypeBuilder<CrosshairReticle>& type) {
        type.Field("interactSprite", &CrosshairReticle::interactSprite);
        type.Field("size", &CrosshairReticle::size);
    }
};

}  // namespace Vorlun::UI
