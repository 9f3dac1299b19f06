#include "Core/Base/Animation/AnimatorStateChange.h"

#include "Engine/Animation/Animator.h"

namespace Vorlun::Systems {

std::vector<IOnAnimatorState*> AnimatorStateChange::GetStates(const engine::GameObject& obj) {
    return obj.GetComponents<IOnAnimatorState>();
}

void AnimatorStateChange::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                       int /*layer*/) {
    const engine::GameObject& self = animator.gameObject();
    std::vector<IOnAnimatorState*> receivers = GetStates(self);
    // Rigs often put the animator on a child of the object that owns the logic; one level only.
    if (receivers.empty() && self.parent()) receivers = GetStates(*self.parent());
    for (IOnAnimatorState* receiver : receivers) receiver->OnStateEnter(state, Name);
}

void AnimatorStateChange::Reflect(engine::TypeBuilder<AnimatorStateChange>& type) {
    type.Base<engine::StateMachineBehaviour>();
    type.Field("Name", &AnimatorStateChange::Name);
}

}  // namespace Vorlun::Systems
