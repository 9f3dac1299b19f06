#pragma once

#include "Engine/Animation/AnimatorStateInfo.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

class Animator;

// Behaviour declared on a state in a controller's data. Each animator gets its own instances
// (copied with their fields), so per-animator state in them is safe.
class StateMachineBehaviour : public Asset {
public:
    // When the state is entered: at the start of the transition into it.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    // When the state is left: at the end of the transition out of it.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    static void Reflect(TypeBuilder<StateMachineBehaviour>&) {}
};

}  // namespace engine
