#pragma once

#include "Sdk/UI/Canvas/Scripts/CanvasUIController.h"

#include "Engine/Core/Ref.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/TextLabel.h"

#include <functional>

namespace Brisel::Sdk::UI::Canvas::AutoAd {

// The countdown before an automatic interstitial: whole seconds left on the label, the elapsed
// fraction on the slider, over scaled time, so a paused game holds it.
class AutoAdUIController : public Scripts::CanvasUIController {
public:
    engine::Ref<engine::TextLabel> secondLeftLabel;
    engine::Ref<engine::Slider> timerSlider;
    engine::Ref<engine::GameObject> numberText;  // set in the template; unused

    // Counts `time` seconds, then calls `onFinishTimer` and closes the window. A time of 0 or less
    // finishes at once.
    void StartTimer(std::function<void()> onFinishTimer, int time);

    static void Reflect(engine::TypeBuilder<AutoAdUIController>& type);

private:
    void Show(float value, int time);
    void Finish(const std::function<void()>& onFinishTimer);
};

}  // namespace Brisel::Sdk::UI::Canvas::AutoAd
