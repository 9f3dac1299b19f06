#pragma once

#include "Core/Base/Managers/Input/ActionBinding.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Selectable;
class Text;
}  // namespace engine

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

class InputActionProperties;
class OptionsController;
class TabPanelEvents;

// The pause menu: the general page, the tagged panels opened from it, the routing of the menu's
// apply and cancel inputs, the gamepad focus, and the controls list with its rebinding prompts.
// It only drives the input facade's rebinding; the facade owns the listening and the overrides.
class MenuController : public Singleton<MenuController> {
public:
    using Device = Kestrane::Input::InputHandler::Device;

    // One tagged panel that the general page opens.
    struct PanelViewData {
        std::string PanelTag;
        engine::Ref<engine::GameObject> PanelObject;
        // Shown with the panel (button hints).
        std::vector<engine::Ref<engine::GameObject>> GamepadButtons;
        // The panel that holds the options tabs.
        bool IsSettings = false;
        // Gets the menu's apply and cancel; may be empty. Last, so records written as
        // {tag, panel, hints, settings} keep their meaning.
        engine::Ref<TabPanelEvents> Events{};

        static void Reflect(engine::TypeBuilder<PanelViewData>& type);
    };

    // ---- Run time, found on the same object
    engine::Ref<OptionsController> optionsController;
    engine::Ref<Vorlun::Systems::Vorlun_GameManager> gameManager;

    // ---- Panels
    engine::Ref<engine::GameObject> GeneralPanel;
    std::vector<PanelViewData> panelViewDatas;

    // ---- Gamepad focus on the general page
    bool selectFirstButton = false;
    engine::Ref<engine::Selectable> FirstButton;
    engine::Ref<engine::Selectable> FirstAltButton;

    // ---- Controls list
    // Copied once per rebindable binding part, under ControlsParent.
    engine::Ref<engine::GameObject> ControlTemplate;
    engine::Ref<engine::GameObject> ControlsParent;
    engine::Ref<engine::GameObject> DuplicateInputPanel;
    engine::Ref<engine::Text> DuplicateInputText;
    engine::Ref<engine::Button> DuplicateFirstButton;
    // Made non-interactable while a rebind runs.
    std::vector<engine::Ref<engine::Selectable>> DuplicateRestrict;
    // Authored with the menu; nothing here acts on them.
    std::vector<engine::Ref<engine::GameObject>> KeyboardMouse;
    std::vector<engine::Ref<engine::GameObject>> Gamepad;

    // ---- Run-time state. Rows are held by handle: a rebuild destroys them.
    std::vector<engine::Ref<engine::GameObject>> allControls;
    std::vector<engine::Ref<InputActionProperties>> actionProperties;
    engine::Ref<InputActionProperties> currentRebind;
    // The options panel is shown.
    bool optionsShown = false;
    // A rebind prompt is open: apply, cancel and tab navigation wait.
    bool rebindPending = false;
    // The rebinds were applied since the last rebind started.
    bool isInputApplied = false;
    Device currentDevice = Device::None;
    std::string OnDuplicateTextPC;
    std::string OnDuplicateTextCon;

    // Raised when the controls rows are locked for a rebind and when they are unlocked again.
    static inline engine::Event<> OnBeforeRebind;
    static inline engine::Event<> OnAfterRebind;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFixedStep() override;

    // ---- Panels
    // Hides the open panel and shows the general page. A rebind still running is ended first.
    void ResetPanels();
    // Focus for gamepad players on the general page.
    void ShowGeneralMenu();
    // Shows the first panel tagged `tag` and makes it current; an unknown tag does nothing. Other
    // panels and the general page stay as they are: the authored buttons hide them.
    void ShowPanel(const std::string& tag);
    // Clears the selection, then selects `first` when usable, else `alt`, else nothing.
    static void FirstOrAltButton(engine::Selectable* first, engine::Selectable* alt, bool sendMessage,
                                 bool activeCheck);

    // ---- Rebinding
    void StartInteractiveRebind(InputActionProperties* prop, const std::string& actionName, int bindingIndex);
    // The duplicate prompt's answer: true binds anyway, false gives up.
    void ManageDuplicateBinding(bool rewrite);
    // Applies the prepared rebinds, then the options.
    void ApplyChanges();

    // The tag of the current panel; empty on the general page.
    const std::string& currentPanel() const { return currentPanel_; }

    static void Reflect(engine::TypeBuilder<MenuController>& type);

private:
    void BindMenuActions();
    void UnbindMenuActions();
    void OnApply();
    void OnCancel();

    void OnInputsUpdated(Device device, const std::vector<Kestrane::Input::ActionBinding>& bindings);
    void OnPrepareRebind(const Kestrane::Input::ActionBinding::CompositePart& composite);
    void OnActionDuplicate(const std::string& action);
    void OnRebindCancelled();
    // How a row takes a control: as an override, as a plain display, or as a fresh row's only one.
    enum class DisplayMode { Override, Plain, Fresh };
    void SetPropertyDisplay(InputActionProperties& properties,
                            const Kestrane::Input::ActionBinding::CompositePart& composite, DisplayMode mode);
    // Every row shows the binding the facade holds now, with nothing earlier to go back to.
    void ShowHeldBindings();
    void RestrictSelections(bool state);
    void ReSelectTab();
    // Ends a running rebind in the facade (listening or waiting for the duplicate answer), so
    // nothing outlives the rows or the panel that started it.
    void EndRebind();
    bool IsGamepad() const;

    std::string currentPanel_;
    // The duplicate prompt waits for its answer.
    bool duplicatePending_ = false;
    bool subscribed_ = false;
    int inputsUpdatedToken_ = 0;
    int prepareToken_ = 0;
    int duplicateToken_ = 0;
    int cancelledToken_ = 0;
    int initializedToken_ = 0;
    engine::Ref<Kestrane::Input::InputHandler> boundFacade_;
    int applyToken_ = 0;
    int cancelToken_ = 0;
};
