/*
 * Names the option types as text and registers an option's fields for reflection.
 */
#include "Core/Base/UI/Menu/OptionObject.h"

#include "Core/Base/UI/Selectables/OptionBehaviour.h"

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* OptionObject::TypeName(OptionType type) {
    switch (type) {
        case OptionType::Custom: return "Custom";
        case OptionType::Volume: return "Volume";
        case OptionType::PostBloom: return "PostBloom";
        case OptionType::PostGrain: return "PostGrain";
        case OptionType::PostMotionBlur: return "PostMotionBlur";
        case OptionType::PostAmbient: return "PostAmbient";
        case OptionType::Resolution: return "Resolution";
        case OptionType::Fullscreen: return "Fullscreen";
        case OptionType::Antialiasing: return "Antialiasing";
        case OptionType::TextureQuality: return "TextureQuality";
        case OptionType::ShadowResolution: return "ShadowResolution";
        case OptionType::ShadowDistance: return "ShadowDistance";
        case OptionType::VSync: return "VSync";
        case OptionType::InputController: return "InputController";
        case OptionType::Language: return "Language";
    }
    // Reached when the stored int matches no enumerator, for example 15, one past Language.
    return "Unknown";
}

void OptionObject::Reflect(engine::TypeBuilder<OptionObject>& type) {
    type.Field("Prefix", &OptionObject::Prefix);
    type.Field("Instance", &OptionObject::Instance);
    type.Field("Option", &OptionObject::Option);
    type.Field("VisibleType", &OptionObject::VisibleType);
    type.Field("EnabledOnConsole", &OptionObject::EnabledOnConsole);
    // Value() picks between these two by emptiness alone: default "1" with an empty override gives
    // "1", while an override of "0" gives "0".
    type.Field("DefaultValue", &OptionObject::DefaultValue);
    type.Field("OverrideValue", &OptionObject::OverrideValue);
    type.Field("IsChanged", &OptionObject::IsChanged);
}
