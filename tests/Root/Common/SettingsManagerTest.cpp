/*
 * Checks that mouse sensitivity and audio volume stay within their limits both when loaded from
 * stored progress and when updated. The load cases write raw values to ProgressManager first and
 * then read them through SettingsManager; the update test goes the other way and reads back what
 * was stored. In both directions the audio listener must end up with the clamped volume.
 */
#include "Root/Common/SettingsManager.h"

#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Audio/AudioListener.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Brisel::Sdk::ProgressManager;
using Root::Common::SettingsManager;

// Starts the listener at 0.5, a volume that no load case expects, so a load that failed to set the
// listener could not pass by chance.
class SettingsManagerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioListener::SetVolume(0.5f);  // so that the load's write shows
    }
    void TearDown() override {
        engine::AudioListener::SetVolume(1.0f);  // the listener volume outlives the test
        EngineTest::TearDown();
    }
};

// An empty optional leaves its key unwritten, which tests the default of 1 for that setting. The
// last two fields are the values expected after clamping.
struct LoadCase {
    const char* name;
    std::optional<float> storedSensitivity;
    std::optional<float> storedVolume;
    float sensitivity;
    float volume;
};

class SettingsManagerLoadTest : public SettingsManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsManagerLoadTest, StoredValuesLoadClampedAndSetTheListenerVolume) {
    const LoadCase& c = GetParam();
    if (c.storedSensitivity) ProgressManager::SetFloat("mouse_sensitivity", *c.storedSensitivity);
    if (c.storedVolume) ProgressManager::SetFloat("audio_volume", *c.storedVolume);

    // The getters are the first SettingsManager calls in this test, so the stored values must be
    // written above them and the listener checked after them.
    EXPECT_FLOAT_EQ(SettingsManager::MouseSensitivity(), c.sensitivity);
    EXPECT_FLOAT_EQ(SettingsManager::AudioVolume(), c.volume);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume);
}

// Sensitivity is held to 0.3 to 1.7 and volume to 0 to 1: a stored 5.0 loads as 1.7, 0.1 as 0.3,
// and a volume of -0.5 as 0. Each setting is clamped by itself, so the other keeps its default.
INSTANTIATE_TEST_SUITE_P(
    Stored, SettingsManagerLoadTest,
    ::testing::Values(LoadCase{"NothingStored", std::nullopt, std::nullopt, 1.0f, 1.0f},
                      LoadCase{"InRange", 0.8f, 0.4f, 0.8f, 0.4f},
                      LoadCase{"SensitivityAbove", 5.0f, std::nullopt, 1.7f, 1.0f},
                      LoadCase{"SensitivityBelow", 0.1f, std::nullopt, 0.3f, 1.0f},
                      LoadCase{"VolumeAbove", std::nullopt, 1.5f, 1.0f, 1.0f},
                      LoadCase{"VolumeBelow", std::nullopt, -0.5f, 1.0f, 0.0f}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(SettingsManagerTest, UpdatesAreClampedAppliedAndStored) {
    SettingsManager::UpdateMouseSensitivity(3.0f);
    EXPECT_FLOAT_EQ(SettingsManager::MouseSensitivity(), 1.7f);
    // The fallback of -1 lies outside both ranges, so a key that was never written fails the
    // check. The stored value is the clamped 1.7, not the 3.0 passed in.
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("mouse_sensitivity", -1.0f), 1.7f);
    SettingsManager::UpdateMouseSensitivity(0.65f);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("mouse_sensitivity", -1.0f), 0.65f);

    SettingsManager::UpdateAudioVolume(-2.0f);
    EXPECT_FLOAT_EQ(SettingsManager::AudioVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("audio_volume", -1.0f), 0.0f);
    // An update within the range after a clamped one shows that the value passes through unchanged
    // and that the listener and the store follow again.
    SettingsManager::UpdateAudioVolume(0.3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(ProgressManager::GetFloat("audio_volume", -1.0f), 0.3f);
}

}  // namespace
