#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {
class Animation;
}

namespace Vorlun::Player {

// The camera's breathing: held still while the aim button is down.
class BreathAnim : public engine::Component {
public:
    engine::Ref<engine::Animation> anim;
    std::string breathAnim = "Breath";
    std::string idleAnim = "BreathIdle";

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<BreathAnim>& type);

private:
    bool reportedMissing_ = false;
};

}  // namespace Vorlun::Player
