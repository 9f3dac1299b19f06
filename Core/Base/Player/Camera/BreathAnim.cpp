/*
 * Picks the camera's clip each frame: a cross-fade to the idle clip while "Fire2" is down,
 * otherwise the breathing clip.
 */
#include "Core/Base/Player/Camera/BreathAnim.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/InputSystem.h"

namespace Vorlun::Player {

void BreathAnim::OnFrame() {
    engine::Animation* clips = anim.Get();
    if (!clips) {
        // The flag is never cleared, so a missing animation is logged once per component, not once
        // a frame.
        if (!reportedMissing_) {
            reportedMissing_ = true;
            engine::LogError("BreathAnim", "No animation set on " + gameObject().name() + "; the camera does not breathe.");
        }
        return;
    }
    if (engine::Input().GetButton("Fire2"))
        clips->CrossFade(idleAnim);
    else
        clips->Play(breathAnim);
}

void BreathAnim::Reflect(engine::TypeBuilder<BreathAnim>& type) {
    type.Field("anim", &BreathAnim::anim);
    type.Field("breathAnim", &BreathAnim::breathAnim);
    type.Field("idleAnim", &BreathAnim::idleAnim);
}

}  // namespace Vorlun::Player
