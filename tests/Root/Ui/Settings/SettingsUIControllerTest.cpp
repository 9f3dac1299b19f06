/*
 * Checks a settings window whose sliders start from stored values and whose link buttons open
 * configured pages. Set-up stores the links and both values first, then builds and activates the
 * window and steps one frame, so each test begins with it open. The two sliders differ in when
 * they take effect: volume is applied and stored on every change, sensitivity when the window
 * closes. The tests therefore read the live setting and the stored progress value side by side.
 */
#include "Root/Ui/Settings/SettingsUIController.h"

#include "Root/Common/SettingsManager.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/SdkSettings/BriselSdkSettings.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::ProgressManager;
using Root::Common::SettingsManager;
using Root::Ui::Settings::SettingsUIController;

// The settings window with its buttons and sliders, over stored settings of 1.2 and 0.6.
class SettingsUIControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto settings = std::make_shared<Brisel::Sdk::BriselSdkSettings>();
        settings->PrivacyPolicyUrl = "https://brisel.example/privacy-policy/APP/";
        settings->TermsOfServiceUrl = "https://brisel.example/terms-and-conditions/";
        Brisel::Sdk::BriselSdkManager::SetSdkSettings(settings);
        // Stored before the window is activated, because the sliders take their starting values
        // from these settings.
        ProgressManager::SetFloat("mouse_sensitivity", 1.2f);
        ProgressManager::SetFloat("audio_volume", 0.6f);

        engine::GameObject* object = Spawn("SettingsWindow");
        object->SetActive(false);
        window = object->AddComponent<SettingsUIController>();
        window->closeButton = Spawn("Close", object)->AddComponent<engine::Button>();
        window->privacyPolicyButton = Spawn("Privacy", object)->AddComponent<engine::Button>();
        window->termsOfServiceButton = Spawn("Terms", object)->AddComponent<engine::Button>();
        // Keeps the slider in the fixture's own pointer as well as in the window's field, so tests
        // can move it directly.
        window->mouseSensitivitySlider = sensitivity = Spawn("Sensitivity", object)->AddComponent<engine::Slider>();
        window->audioVolumeSlider = audio = Spawn("Volume", object)->AddComponent<engine::Slider>();
        object->SetActive(true);
        Step();
    }
    void TearDown() override {
        engine::AudioListener::SetVolume(1.0f);  // the listener volume outlives the test
        EngineTest::TearDown();
    }
    // Counts the queued popup events with the given subtype. Presses within one test add up, so
    // two clicks on the same link give 2.
    static int Events(const std::string& subType) {
        int n = 0;
        for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents())
            if (e.Type == "OpenPopUp" && e.SubType == subType) ++n;
        return n;
    }
    const std::vector<std::string>& Opened() const {
        return dynamic_cast<engine::SimulatedUrlOpener&>(engine::UrlOpener::Instance()).Opened();
    }

    SettingsUIController* window = nullptr;
    engine::Slider* sensitivity = nullptr;
    engine::Slider* audio = nullptr;
};

TEST_F(SettingsUIControllerTest, TheSlidersStartAtTheSettingsOverTheirRanges) {
    EXPECT_FLOAT_EQ(sensitivity->minValue(), 0.3f);
    EXPECT_FLOAT_EQ(sensitivity->maxValue(), 1.7f);
    EXPECT_FLOAT_EQ(sensitivity->value(), 1.2f);
    EXPECT_FLOAT_EQ(audio->minValue(), 0.0f);
    EXPECT_FLOAT_EQ(audio->maxValue(), 1.0f);
    EXPECT_FLOAT_EQ(audio->value(), 0.6f);
    // The stored volume has reached the listener by now, without any move of the slider.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
}

TEST_F(SettingsUIControllerTest, TheSensitivityIsAppliedOnlyWhenTheWindowCloses) {
    sensitivity->SetValue(0.5f);
    // A full second passes to show that the change is not applied later by some frame while the
    // window stays open.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(SettingsManager::MouseSensitivity(), 1.2f);
    // The fallback of -1 lies outside the slider's range of 0.3 to 1.7, so a missing value cannot
    // pass for a stored one.
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("mouse_sensitivity", -1.0f), 1.2f);

    window->closeButton->Press();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(SettingsManager::MouseSensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("mouse_sensitivity", -1.0f), 0.5f);
}

TEST_F(SettingsUIControllerTest, TheVolumeFollowsItsSliderAtOnce) {
    audio->SetValue(0.25f);
    // No frame is stepped between the slider's change and this read, so the volume must be set
    // within SetValue.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    audio->SetValue(0.0f);  // muted at once and stored, the window still open
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(SettingsManager::AudioVolume(), 0.0f);
    // Zero must be stored as a real value; were the key missing, the fallback of -1 would show it.
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("audio_volume", -1.0f), 0.0f);
    EXPECT_TRUE(window->gameObject().activeSelf());
}

TEST_F(SettingsUIControllerTest, EachLinkClickSendsOneEventAndOpensItsPageOnce) {
    // Two presses with no frame between them must count as two clicks, each with its own event and
    // page.
    window->privacyPolicyButton->Press();
    window->privacyPolicyButton->Press();
    EXPECT_EQ(Events("PrivacyPolicy"), 2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://brisel.example/privacy-policy/APP/",
                                                  "https://brisel.example/privacy-policy/APP/"}));

    window->termsOfServiceButton->Press();
    EXPECT_EQ(Events("TermsOfService"), 1);
    // Stops the test here if the third link is missing, since the next line reads index 2.
    ASSERT_EQ(Opened().size(), 3u);
    EXPECT_EQ(Opened()[2], "https://brisel.example/terms-and-conditions/");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
