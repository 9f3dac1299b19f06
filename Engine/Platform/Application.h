#pragma once

#include "Engine/Core/Log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Facts about the device and build, and the app's lifecycle state. The device facts are virtual so the
// only implementation here, SimulatedApplication, can be configured by the app and scripted by tests;
// the lifecycle flags and their listeners are shared by every implementation. Main thread only.
class Application {
public:
    struct RefreshRate {
        uint32_t numerator = 60;
        uint32_t denominator = 1;
        double Hertz() const { return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator; }
    };

    virtual ~Application();

    // The process's application; a desktop SimulatedApplication until the app installs its own.
    static Application& Instance();
    // Listeners of the previous instance are dropped with it.
    static void Install(std::unique_ptr<Application> application);

    // Build and device facts.
    virtual std::string PlatformName() const = 0;  // "Android" on phones
    bool IsPhone() const { return PlatformName() == "Android"; }
    virtual std::string Version() const = 0;
    virtual std::string Identifier() const = 0;
    virtual std::string ProductName() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual int ScreenWidth() const = 0;   // pixels
    virtual int ScreenHeight() const = 0;  // pixels
    virtual float ScreenDpi() const = 0;
    virtual RefreshRate ScreenRefreshRate() const = 0;

    // Recorded only: the headless loop runs at the pace the host sets.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;
    // Requests the end of the run; the loop carries it out after the frame.
    virtual void Quit() = 0;
    virtual bool IsQuitRequested() const = 0;

    // Lifecycle. The loop (or the ad simulator, or a test) sets these; listeners hear only changes, in
    // subscription order. Changes to the listener list during a notice take effect after it.
    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    int AddPauseListener(std::function<void(bool)> listener);
    void RemovePauseListener(int token);
    int AddFocusListener(std::function<void(bool)> listener);
    void RemoveFocusListener(int token);

    // Every logged message: text ("[tag] text"), stack trace (may be empty), level.
    using LogMessageListener = std::function<void(std::string_view text, std::string_view stackTrace, LogLevel level)>;
    int AddLogMessageListener(LogMessageListener listener);
    void RemoveLogMessageListener(int token);

protected:
    Application() = default;

private:
    struct Listener {
        int token;
        std::function<void(bool)> callback;
        bool removed = false;
    };
    static void Notify(std::vector<Listener>& listeners, int& dispatching, bool value);
    static void Remove(std::vector<Listener>& listeners, int dispatching, int token);

    bool paused_ = false;
    bool focused_ = true;
    std::vector<Listener> pauseListeners_;
    std::vector<Listener> focusListeners_;
    int dispatching_ = 0;
    int nextToken_ = 1;
    std::vector<int> logTokens_;
};

}  // namespace engine
