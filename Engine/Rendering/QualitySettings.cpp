/*
 * Keeps the quality options in one shared state that the static getters and setters go through.
 * Each setter checks its argument first; a refused value is logged and the previous one stays, so
 * readers only see values in range.
 */
#include "Engine/Rendering/QualitySettings.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Storage/NumberText.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// The initialisers are the defaults, and Reset returns to them.
struct QualityState {
    int vSyncCount = 1;
    int antiAliasing = 0;
    int textureMipmapLimit = 0;
    QualitySettings::ShadowResolution shadowResolution = QualitySettings::ShadowResolution::Medium;
    float shadowDistance = 150;
};

QualityState& State() { return ResettableState<QualityState>(); }

constexpr const char* Tag = "Quality";

}  // namespace

int QualitySettings::vSyncCount() { return State().vSyncCount; }

void QualitySettings::SetVSyncCount(int count) {
    if (count < 0 || count > 4) {
        LogError(Tag, "a vSync count of " + std::to_string(count) + " is refused (0 to 4)");
        return;
    }
    State().vSyncCount = count;
}

int QualitySettings::antiAliasing() { return State().antiAliasing; }

void QualitySettings::SetAntiAliasing(int samples) {
    // Only the listed counts pass, so 3 is refused although it lies between two valid ones.
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        LogError(Tag, std::to_string(samples) + " anti-aliasing samples are refused (0, 2, 4 or 8)");
        return;
    }
    State().antiAliasing = samples;
}

int QualitySettings::globalTextureMipmapLimit() { return State().textureMipmapLimit; }

void QualitySettings::SetGlobalTextureMipmapLimit(int limit) {
    if (limit < 0) {
        LogError(Tag, "a texture mipmap limit of " + std::to_string(limit) + " is refused");
        return;
    }
    State().textureMipmapLimit = limit;
}

QualitySettings::ShadowResolution QualitySettings::shadowResolution() { return State().shadowResolution; }

void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
    // An enum class variable can hold a number with no named enumerator, for instance after a cast
    // from an int, so the range is checked on the number.
    const int value = static_cast<int>(resolution);
    if (value < 0 || value > 3) {
        LogError(Tag, "shadow resolution " + std::to_string(value) + " is refused (0 to 3)");
        return;
    }
    State().shadowResolution = resolution;
}

float QualitySettings::shadowDistance() { return State().shadowDistance; }

void QualitySettings::SetShadowDistance(float metres) {
    // NaN < 0 is false, so the sign test alone would let NaN through; isfinite stops it and
    // infinity too.
    if (!std::isfinite(metres) || metres < 0) {
        LogError(Tag, "a shadow distance of " + NumberText::Format(metres) + " is refused");
        return;
    }
    State().shadowDistance = metres;
}

// Assigns a fresh state over the old one, so a new field with an initialiser is reset without a
// change here.
void QualitySettings::Reset() { State() = QualityState(); }

}  // namespace engine
