#pragma once

#include <vector>

namespace engine {

// The display: the supported resolutions, the current one and the full-screen mode. A change
// requested by the game waits for the end of the frame, as a real swap chain would; the app
// configuration and the test host set the state directly. Main thread only.
class Screen {
public:
    // Stored as an int by the options: only append.
    enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, Windowed = 2 };

    struct Resolution {
        int width = 0;        // pixels
        int height = 0;       // pixels
        int refreshRate = 0;  // hertz; 0 when unknown
    };

    // Lowest first. Until set, the one entry is the application's screen.
    static std::vector<Resolution> resolutions();
    // Until set or changed, the application's screen size and refresh rate.
    static Resolution currentResolution();
    static int width() { return currentResolution().width; }
    static int height() { return currentResolution().height; }
    static FullScreenMode fullScreenMode();

    // Requests; they take effect at the end of the frame. A refresh rate of 0 keeps the current one.
    static void SetResolution(int width, int height, FullScreenMode mode, int refreshRate = 0);
    static void SetFullScreenMode(FullScreenMode mode);
    // True while a request waits for the end of the frame.
    static bool HasPendingChange();

    // Configuration and the test host: take effect at once and drop any pending request.
    static void SetSupportedResolutions(std::vector<Resolution> list);
    static void SetCurrent(Resolution resolution, FullScreenMode mode);

    // The end-of-frame step (installed with the rendering).
    static void ApplyPending();
    static void Reset();
};

}  // namespace engine
