#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"

namespace Root::Ui::Settings {

// The settings window: the volume follows its slider at once, the look sensitivity is applied when
// the window closes; two links to the maker's pages.
class SettingsUIController : public engine::Component {
public:
    void OnStart() override;

    // Hides the window, then applies the sensitivity slider's value.
    void OnCloseButtonClick();
    void OnPrivacyPolicyButtonClick();
    void OnTermsOfServiceButtonClick();

    static void Reflect(engine::TypeBuilder<SettingsUIController>& type);

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> privacyPolicyButton;
    engine::Ref<engine::Button> termsOfServiceButton;
    engine::Ref<engine::Slider> mouseSensitivitySlider;
    engine::Ref<engine::Slider> audioVolumeSlider;

private:
    void OpenPage(const char* subType, bool privacy);
};

}  // namespace Root::Ui::Settings
