/*
 * Each frame rounds the value of the slider on the same object, stores it, shows it in the label
 * and writes it back, so all three agree.
 */
#include "Core/Base/UI/Menu/SliderValue.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Rounding.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"

#include <charconv>
#include <string>

namespace Vorlun::UI {

namespace {
// The shortest text that reads back as the same float ("0.12", "1", "0.5").
std::string ShortestText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero, so the end pointer bounds the text.
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}
}  // namespace

void SliderValue::OnFrame() {
    engine::Slider* slider = gameObject().GetComponent<engine::Slider>();
    engine::Text* label = ValueText.Get();
    if (!slider || !label) {
        // Logged once per component, as the check would fail again each frame.
        if (!reported_) {
            reported_ = true;
            engine::LogError("SliderValue", gameObject().Path() + (slider ? " has no ValueText." : " has no Slider."));
        }
        return;
    }
    // 0.125 becomes 0.12 and 0.375 becomes 0.38.
    value = static_cast<float>(engine::RoundHalfEven(slider->value(), 2));
    label->SetText(ShortestText(value));
    slider->SetValue(value);
}

void SliderValue::Reflect(engine::TypeBuilder<SliderValue>& type) { type.Field("ValueText", &SliderValue::ValueText); }

}  // namespace Vorlun::UI
