/*
 * Loads the stored settings into two sliders and writes changes back at different moments. OnStart
 * sets each slider's range and value; from then on volume goes to SettingsManager on every change,
 * while sensitivity is read from its slider when the close button is pressed. The two link buttons
 * share OpenPage, which records an event and opens an address taken from the SDK settings.
 */
#include "Root/Ui/Settings/SettingsUIController.h"

#include "Root/Common/SettingsManager.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/UrlOpener.h"

namespace Root::Ui::Settings {

using Root::Common::SettingsManager;

void SettingsUIController::OnStart() {
    if (engine::Button* close = closeButton.Get()) close->onClick.AddListener(*this, [this] { OnCloseButtonClick(); });
    if (engine::Button* privacy = privacyPolicyButton.Get())
        privacy->onClick.AddListener(*this, [this] { OnPrivacyPolicyButtonClick(); });
    if (engine::Button* terms = termsOfServiceButton.Get())
        terms->onClick.AddListener(*this, [this] { OnTermsOfServiceButtonClick(); });

    // The range goes in before the value, so the stored volume is placed on the 0 to 1 scale.
    // Setting it without notifying, and adding the listener last, keeps the window's own set-up
    // from being written back as a player's change.
    if (engine::Slider* audio = audioVolumeSlider.Get()) {
        audio->SetMinValue(0.0f);
        audio->SetMaxValue(1.0f);
        audio->SetValueWithoutNotify(SettingsManager::AudioVolume());
        // The volume follows the slider while it moves.
        audio->onValueChanged.AddListener(*this, [](float value) { SettingsManager::UpdateAudioVolume(value); });
    } else {
        engine::LogError("SettingsUIController", "no audioVolumeSlider on " + gameObject().Path());
    }
    // No change listener is added here; OnCloseButtonClick reads the value instead. Hiding the
    // window by another route therefore leaves the stored sensitivity as it was.
    if (engine::Slider* sensitivity = mouseSensitivitySlider.Get()) {
        sensitivity->SetMinValue(SettingsManager::MinMouseSensitivity);
        sensitivity->SetMaxValue(SettingsManager::MaxMouseSensitivity);
        sensitivity->SetValueWithoutNotify(SettingsManager::MouseSensitivity());
    } else {
        engine::LogError("SettingsUIController", "no mouseSensitivitySlider on " + gameObject().Path());
    }
}

// With no sensitivity slider the window still closes and the stored value is kept.
void SettingsUIController::OnCloseButtonClick() {
    gameObject().SetActive(false);
    // Applied only now, so the look does not change under the finger while the slider moves.
    if (engine::Slider* sensitivity = mouseSensitivitySlider.Get())
        SettingsManager::UpdateMouseSensitivity(sensitivity->value());
}

void SettingsUIController::OnPrivacyPolicyButtonClick() { OpenPage("PrivacyPolicy", true); }

void SettingsUIController::OnTermsOfServiceButtonClick() { OpenPage("TermsOfService", false); }

// `subType` is only the telemetry label; `privacy` alone picks the address. The two must agree, or
// the event names a different page from the one opened.
void SettingsUIController::OpenPage(const char* subType, bool privacy) {
    // Sent before the settings are looked up, so a press is counted even when no page can be
    // opened.
    Brisel::Sdk::MetricsManager::AddEvent("OpenPopUp", subType);
    // A missing settings asset has been logged by the manager.
    std::shared_ptr<const Brisel::Sdk::BriselSdkSettings> settings = Brisel::Sdk::BriselSdkManager::SdkSettings();
    if (!settings) return;
    // A refused address is logged by the opener.
    (void)engine::UrlOpener::Instance().OpenUrl(privacy ? settings->PrivacyPolicyUrl : settings->TermsOfServiceUrl);
}

void SettingsUIController::Reflect(engine::TypeBuilder<SettingsUIController>& type) {
    type.Field("closeButton", &SettingsUIController::closeButton);
    type.Field("privacyPolicyButton", &SettingsUIController::privacyPolicyButton);
    type.Field("termsOfServiceButton", &SettingsUIController::termsOfServiceButton);
    type.Field("mouseSensitivitySlider", &SettingsUIController::mouseSensitivitySlider);
    type.Field("audioVolumeSlider", &SettingsUIController::audioVolumeSlider);
}

}  // namespace Root::Ui::Settings
