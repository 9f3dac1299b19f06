#pragma once

#include "Core/Interfaces/IOnAnimatorState.h"

#include "Engine/Animation/StateMachineBehaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <vector>

namespace Vorlun::Systems {

// Put on animator states by the animation designer: tells the receivers on the animated object
// (or, when it has none, on its parent) the name typed into the state.
class AnimatorStateChange : public engine::StateMachineBehaviour {
public:
    std::string Name;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    // The receivers on `obj` itself, in component order; empty when there are none.
    static std::vector<IOnAnimatorState*> GetStates(const engine::GameObject& obj);

    static void Reflect(engine::TypeBuilder<AnimatorStateChange>& type);
};

}  // namespace Vorlun::Systems
