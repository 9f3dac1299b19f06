#pragma once

#include "Engine/Animation/AnimatorStateInfo.h"

#include <string>

namespace Vorlun::Systems {

// Told by the animator relay when the animator of its object (or of its child) enters a named state.
class IOnAnimatorState {
public:
    virtual ~IOnAnimatorState() = default;
    virtual void OnStateEnter(const engine::AnimatorStateInfo& state, const std::string& name) = 0;
};

}  // namespace Vorlun::Systems
