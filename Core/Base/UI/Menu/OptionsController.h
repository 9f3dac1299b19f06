#pragma once

#include "Core/Base/UI/Menu/OptionObject.h"
#include "Core/Base/UI/Menu/OptionSection.h"
#include "Core/Base/UI/Menu/ScreenResolution.h"
#include "Core/Base/UI/Menu/TabViewData.h"
#include "Core/Helpers/Parser.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Volume;
struct InputActionContext;
}  // namespace engine

class DropdownLink;
class OptionBehaviour;

// The options panel of the pause menu: the authored options with their widgets, what each
// changes in the engine, Settings.xml in the data folder, the look-up by prefix for other
// components and the panel's tabs. What the file holds is restored at scene start, so a restart
// keeps the player's choices.
class OptionsController : public Singleton<OptionsController> {
public:
    // Stored as an int in data: only append.
    enum class PlatformMode { Computer = 0, Console = 1 };

    static constexpr const char* SETTINGS_FILE = "Settings.xml";
    // The game's settings file is a few kilobytes; anything far larger is not one.
    static constexpr std::uint64_t MaxSettingsBytes = 256 * 1024;

    std::vector<OptionSection> GameOptions;
    std::vector<TabViewData> optionTabs;
    PlatformMode platformMode = PlatformMode::Computer;
    // The volume whose profile the effect options switch; the rig's main volume when unset.
    engine::Ref<engine::Volume> postProcessing;
    // The quality preset over the quality dropdowns.
    engine::Ref<DropdownLink> GameQuality;
    bool showRefreshRate = false;
    bool debugMode = false;

    // Run time.
    pugi::xml_document xmlDocument;
    std::vector<ScreenResolution> resolutions;
    // Index of the shown tab.
    int currentTab = 0;
    // The resolution and full-screen choice of the apply in progress; -1 when none.
    int resolutionIndex = -1;
    int fullScreenMode = -1;

    // Raised after the options have been read or applied.
    static inline engine::Event<> OnOptionsUpdated;

    // The folder of the settings file, and the file; none without serialization settings.
    static std::optional<std::string> SETTINGS_PATH();
    static std::optional<std::string> SETTINGS_FILEPATH();

    // Applies the changed options to the engine and writes them all to the settings file.
    void ApplyOptions();
    // Clears every option's changed mark.
    void ResetChangedStatus();
    // A widget tells that the player changed it.
    void OnOptionChanged(OptionBehaviour* option);

    // Shows tab `tab` and focuses its first option; an index past the last tab is ignored.
    void SelectTab(int tab);
    // Shows the current tab again (after a rebind prompt).
    void ReSelectTab();
    // The tab navigation input: the sign picks the previous or the next tab, wrapping.
    void OnNavigateTab(const engine::InputActionContext& context);
    void NavigateTab(float direction);

    // Carries a value text to the engine. False, logged, when the text is not a value of the kind.
    bool ApplyOptionRealtime(OptionObject::OptionType option, std::string_view value);
    // Sets the pending resolution (an index into `resolutions`, or negative for none) and
    // full-screen choice (0 exclusive, 1 full-screen window, other values windowed, negative none).
    void ApplyResolution(int index, int fullscreen);
    // The engine's current value of a kind as text; none for the kinds without one.
    std::optional<std::string> GetOptionDefault(OptionObject::OptionType option) const;

    // The first option named exactly `prefix` (sections and options in order): its applied value,
    // else its default, as T. False with `value` = T() when there is no such option, no text or a
    // text that is not a T.
    template <typename T>
    static bool GetOptionValue(std::string_view prefix, T& value) {
        value = T();
        const OptionObject* option = FindOption(prefix);
        if (!option) return false;
        const std::string& text = option->Value();
        if (text.empty()) return false;
        std::optional<T> parsed = Kestrane::Helpers::Parser::Convert<T>(text);
        if (!parsed) return false;
        value = *parsed;
        return true;
    }
    // The first section named `section`, then its first option named `prefix`.
    static OptionObject* GetOptionBehaviour(std::string_view section, std::string_view prefix);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<OptionsController>& type);

private:
    static OptionObject* FindOption(std::string_view prefix);
    void BuildResolutions();
    void ReadOptions();
    // Hands the stored values to the widgets, OverrideValue and the engine; false (one error
    // naming the file, nothing changed) when the document is not a usable settings file.
    bool RestoreOptions(const std::string& source);
    bool RestoreOption(OptionObject& option, const std::string& text, const std::string& source);
    void ShowTab(TabViewData& tab);
    void Debug(const std::string& text) const;

    engine::Ref<engine::Component> navigateFacade_;
    int navigateToken_ = 0;
};
