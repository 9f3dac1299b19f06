#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

class OptionBehaviour;

// One option of the panel: its name in the file, its widget, what it changes in the engine and
// its value as other components read it.
struct OptionObject {
    // Stored as an int in data: only append.
    enum class OptionType {
        Custom = 0,
        Volume = 1,
        PostBloom = 2,
        PostGrain = 3,
        PostMotionBlur = 4,
        PostAmbient = 5,
        Resolution = 6,
        Fullscreen = 7,
        Antialiasing = 8,
        TextureQuality = 9,
        ShadowResolution = 10,
        ShadowDistance = 11,
        VSync = 12,
        InputController = 13,
        Language = 14,
    };
    // Stored as an int in data: only append. Authored only; nothing acts on it.
    enum class OptionVisibleType { Both = 0, GamepadOnly = 1, KeyboardOnly = 2 };

    std::string Prefix;
    engine::Ref<OptionBehaviour> Instance;
    OptionType Option = OptionType::Custom;
    OptionVisibleType VisibleType = OptionVisibleType::Both;
    bool EnabledOnConsole = true;
    // Authored; the applied (or restored) text wins when not empty.
    std::string DefaultValue;
    std::string OverrideValue;
    // The widget changed since the last apply.
    bool IsChanged = false;

    const std::string& Value() const { return OverrideValue.empty() ? DefaultValue : OverrideValue; }

    static const char* TypeName(OptionType type);
    static void Reflect(engine::TypeBuilder<OptionObject>& type);
};
