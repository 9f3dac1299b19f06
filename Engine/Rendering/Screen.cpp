/*
 * Holds the display state and changes it by two routes. Requests from the game are parked in
 * pending fields until the end-of-frame step moves them into the current ones, while configuration
 * writes at once and discards what was parked. Size and mode are parked separately, so a mode
 * change alone leaves the size as it is.
 */
#include "Engine/Rendering/Screen.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/Application.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {

struct ScreenState {
    std::vector<Screen::Resolution> supported;
    std::optional<Screen::Resolution> current;
    Screen::FullScreenMode mode = Screen::FullScreenMode::ExclusiveFullScreen;
    std::optional<Screen::Resolution> pendingResolution;
    std::optional<Screen::FullScreenMode> pendingMode;
};

ScreenState& State() { return ResettableState<ScreenState>(); }

Screen::Resolution ApplicationScreen() {
    const Application& app = Application::Instance();
    // Rounded to whole hertz, so 59.94 reads as 60.
    return {app.ScreenWidth(), app.ScreenHeight(), static_cast<int>(std::lround(app.ScreenRefreshRate().Hertz()))};
}

}  // namespace

std::vector<Screen::Resolution> Screen::resolutions() {
    if (State().supported.empty()) return {currentResolution()};
    return State().supported;
}

Screen::Resolution Screen::currentResolution() { return State().current ? *State().current : ApplicationScreen(); }

Screen::FullScreenMode Screen::fullScreenMode() { return State().mode; }

void Screen::SetResolution(int width, int height, FullScreenMode mode, int refreshRate) {
    // A refused call changes nothing: its mode is dropped too, and an earlier request stays
    // pending.
    if (width <= 0 || height <= 0) {
        LogError("Screen", "a resolution of " + std::to_string(width) + "x" + std::to_string(height) + " is refused");
        return;
    }
    // The last request before the end of the frame wins. The size is not compared with the
    // supported list.
    State().pendingResolution = Resolution{width, height, refreshRate};
    State().pendingMode = mode;
}

void Screen::SetFullScreenMode(FullScreenMode mode) { State().pendingMode = mode; }

bool Screen::HasPendingChange() { return State().pendingResolution || State().pendingMode; }

void Screen::SetSupportedResolutions(std::vector<Resolution> list) {
    State().supported = std::move(list);
    State().pendingResolution.reset();
    State().pendingMode.reset();
}

void Screen::SetCurrent(Resolution resolution, FullScreenMode mode) {
    State().current = resolution;
    State().mode = mode;
    State().pendingResolution.reset();
    State().pendingMode.reset();
}

void Screen::ApplyPending() {
    ScreenState& s = State();
    if (s.pendingResolution) {
        Resolution next = *s.pendingResolution;
        // Filled in when applied, before the current resolution is overwritten: at 1920x1080 and
        // 144 Hz, a request for 1280x720 with rate 0 becomes 1280x720 at 144 Hz.
        if (next.refreshRate <= 0) next.refreshRate = currentResolution().refreshRate;
        s.current = next;
    }
    if (s.pendingMode) s.mode = *s.pendingMode;
    s.pendingResolution.reset();
    s.pendingMode.reset();
}

void Screen::Reset() { State() = ScreenState(); }

}  // namespace engine
