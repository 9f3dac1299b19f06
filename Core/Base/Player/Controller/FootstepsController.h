#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// The player's footsteps. Only the landing call of the controller lives here so far; it counts
// the landings so that the sound work has a hook and tests can see them.
class FootstepsController : public engine::Component {
public:
    void OnJump() { ++jumpCount_; }
    int jumpCount() const { return jumpCount_; }

    static void Reflect(engine::TypeBuilder<FootstepsController>& type) {
        type.Method("OnJump", &FootstepsController::OnJump);
    }

private:
    int jumpCount_ = 0;
};

}  // namespace Vorlun::Player
