/*
 * Answers the application's questions from one Info record and remembers the two actions asked of
 * it, the frame rate and the quit. Getters read the record at each call, so an edit made through
 * Configure shows in the very next answer.
 */
#pragma once

#include "Engine/Platform/Application.h"

#include <string>

namespace engine {

// The application on this headless system: every fact comes from Info, which the app configuration
// fills and tests script (e.g. PlatformName "Android" to take the phone branches). Actions are logged.
class SimulatedApplication : public Application {
public:
    // The defaults describe a desktop with a 1920 by 1080 screen. Identifier and product name stay
    // empty until they are configured.
    struct Info {
        std::string platformName = "Desktop";
        std::string version = "0.0.0";
        std::string identifier;
        std::string productName;
        std::string deviceModel = "Simulated Device";
        std::string deviceName = "Simulator";
        std::string operatingSystem = "Simulated OS";
        int screenWidth = 1920;
        int screenHeight = 1080;
        // Dots per inch. The ad simulator divides it by 160 on a phone to scale its banner.
        float screenDpi = 96.0f;
        RefreshRate refreshRate{};
    };

    SimulatedApplication() = default;
    explicit SimulatedApplication(Info info) : info_(std::move(info)) {}

    // Hands out the live record, not a copy, and raises no notice when a field changes. Code that
    // cached an earlier answer keeps the old value.
    Info& Configure() { return info_; }
    const Info& Configuration() const { return info_; }

    std::string PlatformName() const override { return info_.platformName; }
    std::string Version() const override { return info_.version; }
    std::string Identifier() const override { return info_.identifier; }
    std::string ProductName() const override { return info_.productName; }
    std::string DeviceModel() const override { return info_.deviceModel; }
    std::string DeviceName() const override { return info_.deviceName; }
    std::string OperatingSystem() const override { return info_.operatingSystem; }
    int ScreenWidth() const override { return info_.screenWidth; }
    int ScreenHeight() const override { return info_.screenHeight; }
    float ScreenDpi() const override { return info_.screenDpi; }
    RefreshRate ScreenRefreshRate() const override { return info_.refreshRate; }

    void SetTargetFrameRate(int framesPerSecond) override;
    int TargetFrameRate() const override { return targetFrameRate_; }
    void Quit() override;
    bool IsQuitRequested() const override { return quitRequested_; }

private:
    Info info_;
    // Holds whatever was last passed to SetTargetFrameRate, without a range check.
    int targetFrameRate_ = -1;  // -1: the platform's default pace
    // Set by Quit and not cleared by any member, so a request lasts as long as this object.
    bool quitRequested_ = false;
};

}  // namespace engine
