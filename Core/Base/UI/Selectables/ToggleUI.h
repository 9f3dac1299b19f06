#pragma once

#include "Core/Base/UI/Selectables/OptionBehaviour.h"

#include "Engine/Core/Ref.h"
#include "Engine/UI/EventHandlers.h"

#include <string>

namespace engine {
class TextLabel;
}

// An on/off option with its label. While selected, a sideways "Navigate" flips it.
class ToggleUI : public OptionBehaviour, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    bool isOn = false;
    engine::Ref<engine::TextLabel> ToggleText;
    std::string EnabledText = "Enabled";
    std::string DisabledText = "Disabled";

    // Run time.
    bool isSelected = false;

    std::string GetValue() const override;
    // The sideways input: flips and reports.
    void OnNavigate(float x);

    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<ToggleUI>& type);

protected:
    // Sets isOn from "True"/"False" (any case); never reports.
    bool Assign(std::string_view value, bool notify) override;

private:
    void ShowText();
    engine::Ref<engine::Component> navigateFacade_;
    int navigateToken_ = 0;
};
