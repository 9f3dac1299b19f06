#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Puts time back to normal speed when a scene comes up after a pause left it at 0.
class DefaultTimeScale : public engine::Component {
public:
    void OnCreate() override { engine::Time::SetTimeScale(1); }

    static void Reflect(engine::TypeBuilder<DefaultTimeScale>& /*type*/) {}
};

}  // namespace Vorlun::Systems
