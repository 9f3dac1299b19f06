#pragma once

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/ShakeTween.h"
#include "Engine/UI/Image.h"

#include <memory>
#include <vector>

namespace Root::Train::Scripts {

// The ship's launch on the bridge: the lever's use plays its animation, whose end starts a timed
// sequence of camera shake, siren with a pulsing red overlay and a fade to black, and then the
// crash scene loads. Everything it starts ends with it.
class ShipLaunchController : public engine::Component {
public:
    static constexpr const char* CrashScene = "ShipCrashScene";
    static constexpr const char* LaunchEvent = "StartShipLaunch";
    // Timing of the sequence, scaled seconds.
    static constexpr double ShakeDelaySeconds = 1.0;
    static constexpr double SirenDelaySeconds = 5.0;
    static constexpr double FadeDelaySeconds = 4.0;
    // The two endless shakes: one cycle's length and the strength, in metres.
    static constexpr float CalmShakeSeconds = 5.0f;
    static constexpr float CalmShakeStrength = 0.05f;
    static constexpr float SirenShakeSeconds = 2.0f;
    static constexpr float SirenShakeStrength = 0.3f;
    static constexpr int ShakeVibrato = 10;
    static constexpr float ShakeRandomness = 90.0f;
    // The red pulse: alpha to PulseLow, then to PulseHigh, each over PulseSeconds.
    static constexpr float PulseLow = 0.7f;
    static constexpr float PulseHigh = 1.0f;
    static constexpr float PulseSeconds = 1.0f;

    void OnStart() override;
    void OnDestroy() override;

    // Bound in scene data: the lever's use starts its animation, the animation's end launches.
    void StartAnimation();
    void Launch();
    // Steps of the launch.
    void StartSiren();
    engine::Routine FadeIn();

    static void Reflect(engine::TypeBuilder<ShipLaunchController>& type);

    // ---- Editor fields
    std::shared_ptr<engine::AudioClip> sirenClip;
    engine::Ref<engine::Image> redBackground;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Image> FadePanel;
    float FadeDuration = 1.3f;  // scaled seconds; 0 or less blacks out at once

    // ---- Run-time state
    std::shared_ptr<engine::Sequence> _sequence;          // the red pulse
    std::shared_ptr<engine::ShakeTween> _shakeAnimation;  // the camera shake

private:
    engine::Task<> LaunchSequence();
    // An endless linear shake of the main camera's position; none (logged) without a main camera.
    std::shared_ptr<engine::ShakeTween> ShakeCamera(float cycleSeconds, float strength) const;
    void StopShake();

    // One per Launch call; dropping one ends its sequence where it waits.
    std::vector<engine::Task<>> launches_;
};

}  // namespace Root::Train::Scripts
