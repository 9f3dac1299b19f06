#pragma once

#include "Core/Helpers/Parser.h"
#include "Core/Helpers/Singleton.h"
#include "Core/Base/UI/Menu/TabViewData.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/TypeRegistry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options behind the pause menu's options panel. So far only what the camera look reads: the
// options event and the typed look-up by prefix; the panel, its widgets and the settings file come
// with the options themselves.
class OptionsController : public Singleton<OptionsController> {
public:
    // One option as the panel holds it: its name and its default and applied texts.
    struct Option {
        std::string Prefix;
        std::string DefaultValue;
        std::string OverrideValue;
        static void Reflect(engine::TypeBuilder<Option>& type) {
            type.Field("Prefix", &Option::Prefix);
            type.Field("DefaultValue", &Option::DefaultValue);
            type.Field("OverrideValue", &Option::OverrideValue);
        }
    };

    std::vector<Option> options;
    std::vector<TabViewData> optionTabs;
    // Index of the shown tab.
    int currentTab = 0;

    // Shows tab `tab` and focuses its first option; an index past the last tab is ignored.
    void SelectTab(int tab);
    // Shows the current tab again (after a rebind prompt).
    void ReSelectTab();
    // Applies the changed options to the engine and writes them all to the settings file.
    void ApplyOptions();

    // Raised after the options have been read or applied.
    static inline engine::Event<> OnOptionsUpdated;

    // The first option whose name begins with `key`: its applied value, else its default, as T.
    // False, and `value` untouched, when there is no such option or its text is not a T.
    template <typename T>
    static bool GetOptionValue(std::string_view key, T& value) {
        if (!HasReference()) return false;
        for (const Option& option : Reference.Get()->options) {
            if (!option.Prefix.starts_with(key)) continue;
            const std::string& text = option.OverrideValue.empty() ? option.DefaultValue : option.OverrideValue;
            if (text.empty()) return false;
            std::optional<T> parsed = Kestrane::Helpers::Parser::Convert<T>(text);
            if (!parsed) return false;
            value = *parsed;
            return true;
        }
        return false;
    }

    static void Reflect(engine::TypeBuilder<OptionsController>& type);
};
