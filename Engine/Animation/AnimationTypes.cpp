/*
 * Gives the animation types their names in the TypeRegistry and hooks the evaluation of Animator
 * and Animation into the runtime's animation stage. The two functions share no state, and neither
 * calls the other.
 */
#include "Engine/Animation/AnimationTypes.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationEvent.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/StateMachineBehaviour.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The level kit's event relay component takes the plain name.
    r.Add<AnimationEvent>("AnimationClipEvent");
    r.Add<AnimationClip::VectorKey>("AnimationVectorKey");
    r.Add<AnimationClip>("AnimationClip");
    r.Add<StateMachineBehaviour>("StateMachineBehaviour");
    r.Add<AnimatorController::Parameter>("AnimatorParameter");
    r.Add<AnimatorController::Condition>("AnimatorCondition");
    r.Add<AnimatorController::Transition>("AnimatorTransition");
    r.Add<AnimatorController::State>("AnimatorState");
    r.Add<AnimatorController::Layer>("AnimatorLayer");
    r.Add<AnimatorController>("AnimatorController");
    r.Add<Animator>("Animator");
    r.Add<Animation::NamedClip>("AnimationNamedClip");
    r.Add<Animation>("Animation");
}

void InstallAnimation() {
    // Guards against adding the hooks again on a repeated call, which would advance animators
    // twice in one frame.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The delta is read inside the lambda, so each run of the stage gets that frame's value and
    // not the one at install time.
    Runtime::Get().AddHook(Stage::Animation, [] { Animator::EvaluateAll(Time::deltaTime()); });
    Runtime::Get().AddHook(Stage::Animation, [] { Animation::EvaluateAll(Time::deltaTime()); });
}

}  // namespace engine
