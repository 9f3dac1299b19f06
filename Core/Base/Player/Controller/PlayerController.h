#pragma once

#include "Core/Helpers/Singleton.h"

namespace Vorlun::Player {

// The character controller; the control lock switches whether it takes input.
class PlayerController : public Singleton<PlayerController> {
public:
    bool isControllable = true;

    static void Reflect(engine::TypeBuilder<PlayerController>& type) {
        type.Field("isControllable", &PlayerController::isControllable);
    }
};

}  // namespace Vorlun::Player
