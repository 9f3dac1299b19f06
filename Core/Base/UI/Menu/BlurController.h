#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace Vorlun::UI {

// Animates the blur of a menu background image: its own material copy's blur property moves
// toward the asked size at `blurSpeed` units per scaled second.
class BlurController : public engine::Component {
public:
    std::string blurProperty = "_BlurSize";
    float blurSpeed = 1;  // units per scaled second
    float blurSize = 0;
    bool canBlur = false;
    std::shared_ptr<engine::Material> temp;

    void BlurMaterial(float size);

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<BlurController>& type);

private:
    engine::Routine BlurRoutine(float target);
    engine::RoutineHandle running_;
};

}  // namespace Vorlun::UI
