#pragma once

#include "Engine/Tween/ValueTween.h"

#include <functional>
#include <memory>

namespace engine {

class AudioSource;

// Volume fades of a source on scaled frame time, so they stand still at time scale 0. A fade is
// bound to its source and dies with it, without callbacks.
class AudioFade {
public:
    // From the source's volume when the fade begins to `to` (clamped to 0-1) over `seconds`; 0 or
    // less completes at the next frame. `gain` (optional) scales every value written, so a caller
    // can keep a fade running silently.
    static std::shared_ptr<FloatTween> Volume(AudioSource& source, float to, float seconds,
                                              std::function<float()> gain = {});
};

}  // namespace engine
