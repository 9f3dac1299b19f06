#pragma once

#include "Core/Helpers/Singleton.h"

#include <string>

namespace engine {
class Selectable;
}

// The pause menu. Only what the game manager drives is here: the panel switching and the
// first-button focus.
class MenuController : public Singleton<MenuController> {
public:
    // The options panel is shown.
    bool optionsShown = false;

    // Hides the current panel and shows the general page.
    void ResetPanels();
    // Focus for gamepad players on the general page.
    void ShowGeneralMenu();
    // Shows the panel registered under `tag` and makes it current.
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
