/*
 * Plays a clip once and, if asked, acts when it has ended. PlayAnimation sets the wrap mode,
 * starts the clip and sets isPlayed, which refuses later calls and is saved with the game.
 * DestroyAfterPlay then waits for playback to stop before it messages the target or destroys this
 * object.
 */
#include "Core/Base/Animation/AnimationPlayEvent.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/WrapMode.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"

namespace Vorlun::Systems {

namespace {
engine::WrapMode EngineMode(AnimationPlayEvent::WrapModes mode) {
    switch (mode) {
    case AnimationPlayEvent::WrapModes::Once: return engine::WrapMode::Once;
    case AnimationPlayEvent::WrapModes::Loop: return engine::WrapMode::Loop;
    case AnimationPlayEvent::WrapModes::PingPong: return engine::WrapMode::PingPong;
    case AnimationPlayEvent::WrapModes::ClampForever: return engine::WrapMode::ClampForever;
    case AnimationPlayEvent::WrapModes::Default: break;
    }
    // Reached by Default and by any stored number outside the enum.
    return engine::WrapMode::Default;
}
}  // namespace

void AnimationPlayEvent::PlayAnimation() {
    if (isPlayed) return;
    engine::Animation* animation = m_animation.Get();
    // Leaves isPlayed unset, so a later call can still play once an animation is there.
    if (!animation) return;
    if (engine::AnimationState* state = animation->GetState(animationName)) state->wrapMode = EngineMode(wrapMode);
    animation->Play(animationName);
    if (destroyAfterPlay) StartRoutine(DestroyAfterPlay());
    isPlayed = true;
}

engine::Routine AnimationPlayEvent::DestroyAfterPlay() {
    // A vanished animation counts as finished, so the routine cannot wait on it forever. A looping
    // clip does not end by itself and holds the wait until something stops it.
    co_await engine::WaitUntil([this] {
        engine::Animation* animation = m_animation.Get();
        return !animation || !animation->isPlaying();
    });
    // The message replaces the destruction: this object stays, even when there is no target to
    // tell.
    if (sendDestroyEvent) {
        if (engine::GameObject* target = destroyEventObj.Get()) target->SendMessage("DestroyEvent");
    } else {
        engine::Destroy(&gameObject());
    }
}

void AnimationPlayEvent::Reflect(engine::TypeBuilder<AnimationPlayEvent>& type) {
    type.Field("m_animation", &AnimationPlayEvent::m_animation);
    type.Field("animationName", &AnimationPlayEvent::animationName);
    type.Field("wrapMode", &AnimationPlayEvent::wrapMode);
    type.Field("destroyAfterPlay", &AnimationPlayEvent::destroyAfterPlay);
    type.Field("sendDestroyEvent", &AnimationPlayEvent::sendDestroyEvent);
    type.Field("destroyEventObj", &AnimationPlayEvent::destroyEventObj);
    type.Field("isPlayed", &AnimationPlayEvent::isPlayed).Saveable();
    type.Method("PlayAnimation", &AnimationPlayEvent::PlayAnimation);
}

}  // namespace Vorlun::Systems
