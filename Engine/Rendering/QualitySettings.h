#pragma once

namespace engine {

// The renderer's quality switches. Headless nothing is drawn: each is state that the game sets
// and tests read. Changes take effect at once. Main thread only.
class QualitySettings {
public:
    // Stored as an int by the options: only append.
    enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

    // Vertical blanks to wait per frame, 0 to 4; 0 is off.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // Multisample count: 0, 2, 4 or 8.
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    // Mip levels dropped from every texture, 0 (full size) or more.
    static int globalTextureMipmapLimit();
    static void SetGlobalTextureMipmapLimit(int limit);
    static ShadowResolution shadowResolution();
    static void SetShadowResolution(ShadowResolution resolution);
    // Metres from the camera.
    static float shadowDistance();
    static void SetShadowDistance(float metres);

    static void Reset();
};

}  // namespace engine
