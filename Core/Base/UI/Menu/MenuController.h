#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

// The pause menu. Only what the game manager drives is here: the panel switching and the
// first-button focus.
class MenuController : public Singleton<MenuController> {
public:
    // One tagged panel that the general page opens.
    struct PanelViewData {
        std::string PanelTag;
        engine::Ref<engine::GameObject> PanelObject;
        // Shown with the panel (button hints).
        std::vector<engine::Ref<engine::GameObject>> GamepadButtons;
        // The panel that holds the options tabs.
        bool IsSettings = false;

        static void Reflect(engine::TypeBuilder<PanelViewData>& type);
    };

    engine::Ref<engine::GameObject> GeneralPanel;
    std::vector<PanelViewData> panelViewDatas;

    // The options panel is shown.
    bool optionsShown = false;
    // A rebind prompt is open: apply, cancel and tab navigation wait.
    bool rebindPending = false;

    // Raised when the controls rows are locked for a rebind and when they are unlocked again.
    static inline engine::Event<> OnBeforeRebind;
    static inline engine::Event<> OnAfterRebind;

    // Applies the prepared rebinds, then the options.
    void ApplyChanges();

    // Hides the open panel and shows the general page.
    void ResetPanels();
    // Focus for gamepad players on the general page.
    void ShowGeneralMenu();
    // Shows the first panel tagged `tag` and makes it current; an unknown tag does nothing. Other
    // panels and the general page stay as they are: the authored buttons hide them.
    void ShowPanel(const std::string& tag);
    // Clears the selection, then selects `first` when usable, else `alt`, else nothing.
    static void FirstOrAltButton(engine::Selectable* first, engine::Selectable* alt, bool sendMessage,
                                 bool activeCheck);

    // The tag of the current panel; empty on the general page.
    const std::string& currentPanel() const { return currentPanel_; }

    static void Reflect(engine::TypeBuilder<MenuController>& type);

private:
    std::string currentPanel_;
};
