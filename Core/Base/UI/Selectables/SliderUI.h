#pragma once

#include "Core/Base/UI/Selectables/OptionBehaviour.h"

#include "Engine/Core/Ref.h"
#include "Engine/UI/EventHandlers.h"

namespace engine {
class Slider;
}

// An option shown as a slider. While selected, a held "Navigate" stick moves it once, then again
// after `repeatAfter` and every `repeatEvery`, counted in unscaled time so it works in the pause.
class SliderUI : public OptionBehaviour, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    engine::Ref<engine::Slider> slider;
    float repeatAfter = 0;  // unscaled seconds
    float repeatEvery = 0;  // unscaled seconds
    float moveValue = 0.1f;
    // Moves by moveValue land on one decimal.
    bool roundValue = false;

    // Run time.
    bool repeat = false;
    float time = 0;
    float repeater = 0;
    bool isSelected = false;

    std::string GetValue() const override;

    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<SliderUI>& type);

protected:
    bool Assign(std::string_view value, bool notify) override;

private:
    void Move(bool increase, bool decrease);
    int changeToken_ = 0;
};
