/*
 * Wires a tween to a source's volume through a getter and a setter, both of which check a Ref to
 * the source before touching it.
 */
#include "Engine/Audio/AudioFade.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"
#include "Engine/Tween/Tweens.h"

#include <algorithm>
#include <utility>

namespace engine {

std::shared_ptr<FloatTween> AudioFade::Volume(AudioSource& source, float to, float seconds,
                                              std::function<float()> gain) {
    Ref<AudioSource> target(&source);
    auto tween = Tweens::To([target] { return target ? target->volume : 0.0f; },
                            [target, gain = std::move(gain)](float value) {
                                if (!target) return;
                                // The clamp follows the gain: a tweened 0.5 with a gain of 3 gives
                                // 1.5 and is written as 1.
                                float scaled = gain ? value * gain() : value;
                                target->volume = std::clamp(scaled, 0.0f, 1.0f);
                            },
                            std::clamp(to, 0.0f, 1.0f), seconds);
    tween->SetTarget(source);
    return tween;
}

}  // namespace engine
