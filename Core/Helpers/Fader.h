#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Kestrane::Helpers {

// Drives one value from a start to an end and back on real time and hands each step to its
// listeners, who apply it themselves. Runs on while the game is paused.
class Fader : public engine::Component {
public:
    // Stored as an int: only append.
    enum class DestroyType { None = 0, Disable = 1, Destroy = 2 };

    class FadeSettings {
    public:
        float startValue = 0;
        float endValue = 0;
        float fadeInSpeed = 1.2f;
        float fadeOutSpeed = 2.5f;
        float fadeOutWait = 0;  // real seconds held before fading out; 0: no hold
        bool fadeOutAfterSignal = false;
        bool oneWayFade = false;
        bool destroyFader = true;
        engine::Ref<engine::GameObject> actionObj;
        DestroyType fadedOutAction = DestroyType::None;
    };

    // Recorded only: there is no editor hierarchy to hide from.
    bool hideInHierarchy = false;

    engine::Event<float> OnFade;
    engine::Event<> OnFadeCompleted;

    bool IsFadedIn() const { return isFadedIn_; }
    bool IsFadedOut() const { return isFadedOut_; }
    float FadingValue() const { return fadingValue_; }
    engine::GameObject* FadingObj() const { return fadingObj_.Get(); }
    bool fadeOut() const { return fadeOut_; }

    // The live fader of `fadingObj`, or a new one on a new object called `name`.
    static Fader* Instance(engine::GameObject* fadingObj, const std::string& name, bool hideInHierarchy = true);

    // Abandons a running fade (no completion event) and starts over from the start value; the
    // first step is taken at once.
    void Fade(FadeSettings fadeSettings);
    void FadeOutSignal() { fadeOut_ = true; }

    static void Reflect(engine::TypeBuilder<Fader>& type);

private:
    engine::Routine StartFade(FadeSettings settings);
    // One real-time step towards `target` at `speed` per second; true when it has arrived.
    bool Step(float target, float speed);

    engine::Ref<engine::GameObject> fadingObj_;
    engine::RoutineHandle routine_;
    float fadingValue_ = 0;
    bool isFadedIn_ = false;
    bool isFadedOut_ = false;
    bool fadeOut_ = false;
};

}  // namespace Kestrane::Helpers
