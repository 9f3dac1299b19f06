/*
 * Switches the menu's panels, builds the controls list and guides a rebind from start to end.
 * OnInputsUpdated rebuilds the rows from the bindings InputHandler reports. A row's StartRebind
 * leads to StartInteractiveRebind, which locks the menu and hands over to InputHandler; its answer
 * comes back as an event. A prepared or cancelled rebind unlocks the menu, while a duplicate waits
 * for ManageDuplicateBinding. rebindPending and duplicatePending_ hold this progress, and
 * EndRebind uses them to close an open rebind before panels are reset, rows are rebuilt or another
 * rebind starts.
 */
#include "Core/Base/UI/Menu/MenuController.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/DeviceVariantObject.h"
#include "Core/Base/Managers/Input/InputHandlerUtility.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Menu/InputActionProperties.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "Core/Base/UI/Menu/TabPanelEvents.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputRebindingOperation.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace {
constexpr const char* Tag = "MenuController";

using Kestrane::Input::ActionBinding;
using Kestrane::Input::InputHandler;
using Kestrane::Input::InputHandlerUtility;

// An unassigned or destroyed object is skipped, so panels and buttons may be left unset.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Null when there is no InputHandler; callers check for it before they use the facade.
InputHandler* Facade() { return InputHandler::HasReference() ? InputHandler::Reference.Get() : nullptr; }

// A row destroyed this frame is still reachable until the sweep; it is gone for the menu.
InputActionProperties* Live(const engine::Ref<InputActionProperties>& row) {
    InputActionProperties* p = row.Get();
    return p && !p->IsPendingDestroy() ? p : nullptr;
}
}  // namespace

// ---- Lifecycle ----------------------------------------------------------------------------------

void MenuController::OnCreate() {
    // Both components are looked for on this object alone and may be absent, so each use checks
    // for null.
    optionsController = gameObject().GetComponent<OptionsController>();
    gameManager = gameObject().GetComponent<Vorlun::Systems::Vorlun_GameManager>();
    optionsShown = false;
}

void MenuController::OnEnable() {
    // The subscriptions are made on the first enable and stay through later disables until
    // OnDestroy. Without the flag each enable would add another set, and one event would be
    // handled several times.
    if (!subscribed_) {
        subscribed_ = true;
        inputsUpdatedToken_ = InputHandler::OnInputsUpdated.Subscribe(
            *this, [this](Device device, const std::vector<ActionBinding>& bindings) { OnInputsUpdated(device, bindings); });
        prepareToken_ = InputHandler::OnPrepareRebind.Subscribe(
            *this, [this](const ActionBinding::CompositePart& part) { OnPrepareRebind(part); });
        duplicateToken_ = InputHandler::OnActionDuplicate.Subscribe(
            *this, [this](const std::string& action) { OnActionDuplicate(action); });
        cancelledToken_ = InputHandler::OnRebindCancelled.Subscribe(*this, [this] { OnRebindCancelled(); });
        // The facade may load its actions after us; bind the menu's inputs once they are there.
        initializedToken_ = InputHandler::OnInputsInitialized.Subscribe(*this, [this] { BindMenuActions(); });
        Vorlun::Systems::TextsSource::Subscribe(*this, [this] {
            OnDuplicateTextPC = Vorlun::Systems::TextsSource::GetText("MenuUI.PCActionDuplicate");
            OnDuplicateTextCon = Vorlun::Systems::TextsSource::GetText("MenuUI.ConActionDuplicate");
        });
    }
    // Stands outside the guarded block so that each enable tries again, in case the facade was not
    // ready before or has been replaced.
    BindMenuActions();
}

// Checked at start, when every object of the scene exists: the facade may come later in it.
void MenuController::OnStart() {
    if (!InputHandler::HasReference()) engine::LogError(Tag, "The InputHandler component was not found on the scene!");
    BindMenuActions();
}

void MenuController::OnDestroy() {
    InputHandler::OnInputsUpdated.Unsubscribe(inputsUpdatedToken_);
    InputHandler::OnPrepareRebind.Unsubscribe(prepareToken_);
    InputHandler::OnActionDuplicate.Unsubscribe(duplicateToken_);
    InputHandler::OnRebindCancelled.Unsubscribe(cancelledToken_);
    InputHandler::OnInputsInitialized.Unsubscribe(initializedToken_);
    // These tokens belong to actions of the bound facade and not to the static events above, so
    // they are released separately.
    UnbindMenuActions();
}

void MenuController::BindMenuActions() {
    InputHandler* facade = Facade();
    // Called from OnEnable, OnStart and the initialized event, in whatever order the scene comes
    // up. It waits until the asset is loaded, and the last test keeps a second call from
    // subscribing again, which would make one press apply or cancel twice.
    if (!facade || !facade->Asset() || facade == boundFacade_.Get()) return;
    UnbindMenuActions();
    boundFacade_ = facade;
    engine::Ref<MenuController> self(this);
    if (engine::InputAction* apply = InputHandler::GetInputAction("Apply", "UI")) {
        // The action can outlive this menu, so the callback reaches it through a Ref and not
        // through this.
        applyToken_ = apply->SubscribePerformed([self](const engine::InputActionContext&) {
            if (MenuController* m = self.Get()) m->OnApply();
        });
    }
    if (engine::InputAction* cancel = InputHandler::GetInputAction("Cancel", "UI")) {
        cancelToken_ = cancel->SubscribePerformed([self](const engine::InputActionContext&) {
            if (MenuController* m = self.Get()) m->OnCancel();
        });
    }
}

void MenuController::UnbindMenuActions() {
    // Only the facade we subscribed to holds our tokens.
    InputHandler* facade = boundFacade_.Get();
    if (facade && facade->Asset()) {
        // FindAction takes the map before the action, the reverse of GetInputAction in
        // BindMenuActions. A token of 0 means nothing was subscribed.
        if (engine::InputAction* apply = facade->Asset()->FindAction("UI", "Apply"); apply && applyToken_)
            apply->Unsubscribe(applyToken_);
        if (engine::InputAction* cancel = facade->Asset()->FindAction("UI", "Cancel"); cancel && cancelToken_)
            cancel->Unsubscribe(cancelToken_);
    }
    applyToken_ = cancelToken_ = 0;
    // Forgetting the facade lets BindMenuActions bind again, even to the same one.
    boundFacade_.Reset();
}

// The result is a number and not a flag: OnActionDuplicate tests for 0 separately, so every value
// but 1 counts here as not a gamepad.
bool MenuController::IsGamepad() const { return InputHandlerUtility::IsGamepadDevice(currentDevice) == 1; }

// ---- Panels -------------------------------------------------------------------------------------

void MenuController::ResetPanels() {
    // The open panel is found by its tag, and only that one is hidden; with no tag held there is
    // nothing to hide.
    if (!currentPanel_.empty()) {
        auto panel = std::find_if(panelViewDatas.begin(), panelViewDatas.end(),
                                  [this](const PanelViewData& p) { return p.PanelTag == currentPanel_; });
        if (panel != panelViewDatas.end()) {
            for (const engine::Ref<engine::GameObject>& button : panel->GamepadButtons) SetActive(button, false);
            SetActive(panel->PanelObject, false);
        }
    }
    // Clearing the flag alone would leave the facade listening and the rows locked.
    EndRebind();
    currentPanel_.clear();
    optionsShown = false;
    rebindPending = false;
    // StartInteractiveRebind clears isInputApplied and ApplyChanges sets it. When changes are
    // applied by hand and have not been, each live row puts back the display its own history
    // holds. This comes after EndRebind, so no row is still waiting for a control.
    if (InputHandler* facade = Facade(); facade && facade->applyManually && !isInputApplied) {
        for (const engine::Ref<InputActionProperties>& row : actionProperties)
            if (InputActionProperties* p = Live(row)) p->ResetDisplay();
    }
    SetActive(GeneralPanel, true);
}

void MenuController::ShowGeneralMenu() {
    // Just a gamepad gets a starting selection. The active check lets the alternative button take
    // over when the first one is hidden.
    if (IsGamepad()) FirstOrAltButton(FirstButton.Get(), FirstAltButton.Get(), false, true);
}

void MenuController::ShowPanel(const std::string& tag) {
    auto panel = std::find_if(panelViewDatas.begin(), panelViewDatas.end(),
                              [&tag](const PanelViewData& p) { return p.PanelTag == tag; });
    // An unknown tag changes nothing. For a known one, a single tag is remembered, so ResetPanels
    // has to run before another panel is shown: it hides only the panel whose tag is held.
    if (panel == panelViewDatas.end()) return;
    currentPanel_ = panel->PanelTag;
    SetActive(panel->PanelObject, true);
    for (const engine::Ref<engine::GameObject>& button : panel->GamepadButtons) SetActive(button, true);
    optionsShown = panel->IsSettings;
    if (panel->IsSettings)
        if (OptionsController* options = optionsController.Get()) options->SelectTab(0);
}

void MenuController::FirstOrAltButton(engine::Selectable* first, engine::Selectable* alt, bool sendMessage,
                                      bool activeCheck) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    // Cleared before the choice is made, so nothing stays selected when neither candidate can be
    // used.
    events->SetSelectedGameObject(nullptr);
    auto usable = [activeCheck](engine::Selectable* s) {
        return s && s->IsInteractable() && (!activeCheck || s->gameObject().activeInHierarchy());
    };
    // The first button wins whenever it is usable. If it is inactive, for example, and activeCheck
    // is true, the alternative is tried under the same conditions.
    engine::Selectable* chosen = usable(first) ? first : usable(alt) ? alt : nullptr;
    if (!chosen) return;
    events->SetSelectedGameObject(&chosen->gameObject());
    // GraphicFader registers a method of this name, which tints the graphic as selected.
    if (sendMessage) chosen->gameObject().SendMessage("Select");
}

void MenuController::OnFixedStep() {
    engine::EventSystem* events = engine::EventSystem::current();
    // An existing selection is never replaced; this only fills a gap, such as after the selection
    // was cleared.
    if (!events || events->currentSelectedGameObject()) return;
    // An open panel looks after its own selection, so the general menu's buttons are chosen only
    // while no panel tag is held.
    if (!IsGamepad() || !currentPanel_.empty() || !selectFirstButton) return;
    auto usable = [](engine::Selectable* s) { return s && s->interactable(); };
    engine::Selectable* chosen = usable(FirstButton.Get()) ? FirstButton.Get()
                                 : usable(FirstAltButton.Get()) ? FirstAltButton.Get()
                                                                : nullptr;
    if (chosen) events->SetSelectedGameObject(&chosen->gameObject());
}

void MenuController::OnApply() {
    // While a rebind is pending, a press of the apply input must not also apply the panel behind
    // it.
    if (rebindPending || currentPanel_.empty()) return;
    for (const PanelViewData& panel : panelViewDatas) {
        if (panel.PanelTag != currentPanel_) continue;
        if (TabPanelEvents* events = panel.Events.Get()) {
            events->Apply();
            return;
        }
    }
}

void MenuController::OnCancel() {
    // The cancel input is ignored during a rebind for the same reason: it must not close the panel
    // or resume the game.
    if (rebindPending) return;
    if (!currentPanel_.empty()) {
        for (const PanelViewData& panel : panelViewDatas) {
            if (panel.PanelTag != currentPanel_) continue;
            if (TabPanelEvents* events = panel.Events.Get()) {
                events->Cancel();
                return;
            }
        }
        // An open panel without events swallows the input, so the game is not unpaused from inside
        // a panel.
        return;
    }
    if (Vorlun::Systems::Vorlun_GameManager* manager = gameManager.Get(); manager && manager->isPaused) manager->Unpause();
}

// ---- Controls list ------------------------------------------------------------------------------

void MenuController::OnInputsUpdated(Device device, const std::vector<ActionBinding>& bindings) {
    currentDevice = device;
    for (Vorlun::Systems::DeviceVariantObject* prompt :
         gameObject().GetComponentsInChildren<Vorlun::Systems::DeviceVariantObject>(true))
        prompt->ChangeDevice(device);

    // The rows that started a rebind go now; the rebind goes with them.
    EndRebind();
    // EndRebind above still needed these rows to reset and unlock them, so they are destroyed only
    // now. Both lists are then emptied together, as they describe the same rows.
    for (const engine::Ref<engine::GameObject>& row : allControls)
        if (engine::GameObject* o = row.Get()) engine::Destroy(o);
    allControls.clear();
    actionProperties.clear();

    // A menu without a controls list has no template: no rows, and nothing wrong.
    engine::GameObject* rowTemplate = ControlTemplate.Get();
    if (!rowTemplate) return;
    const std::string group = InputHandlerUtility::DeviceToGroup(device);
    for (const ActionBinding& binding : bindings) {
        for (const ActionBinding::BindingList& list : binding.actionBindings) {
            // Each part bound for the device's group gets a row of its own, so an action made of
            // several parts fills several rows.
            for (const ActionBinding::CompositePart& part : list[group]) {
                engine::GameObject* row = engine::Instantiate(*rowTemplate, ControlsParent.Get());
                auto* properties = row->GetComponent<InputActionProperties>();
                if (!properties) {
                    engine::LogError(Tag, "The controls row template has no InputActionProperties; the controls list stays empty.");
                    engine::Destroy(row);
                    // Every row comes from the same template, so the first one already fails and
                    // no row is left behind.
                    return;
                }
                allControls.emplace_back(row);
                properties->bindingIndex = part.bindingIndex;
                // A rebind is started with this name and bindingIndex; the shown name may carry
                // the part as well. Action "Move" with part "Up" is shown as "Move Up", but
                // realActionName stays "Move".
                properties->realActionName = binding.name;
                const std::string name = part.partString.empty() ? binding.name : binding.name + " " + part.partString;
                properties->SetActionName(name);
                properties->notRebindable = part.notRebindable;
                // Named so a run can click the row by what it rebinds.
                if (engine::Button* button = properties->controlBtn.Get()) {
                    button->gameObject().SetName("Rebind " + name);
                    if (part.notRebindable) button->SetInteractable(false);
                }
                // Filled before the row is switched on, and as Fresh, since a new row has no
                // earlier display to return to.
                SetPropertyDisplay(*properties, part, DisplayMode::Fresh);
                row->SetActive(true);
                actionProperties.emplace_back(properties);
            }
        }
    }

    if (allControls.empty()) return;
    if (OptionsController* options = optionsController.Get()) {
        for (TabViewData& tab : options->optionTabs) {
            if (!tab.IsControls) continue;
            // The former first option was a row that has just been destroyed, so the tab is
            // pointed at the first new one. Only the first controls tab is updated.
            if (engine::GameObject* first = allControls.front().Get())
                tab.FirstOption = first->GetComponentInChildren<engine::Selectable>(true);
            break;
        }
    }
}

void MenuController::SetPropertyDisplay(InputActionProperties& properties, const ActionBinding::CompositePart& composite,
                                        DisplayMode mode) {
    using DisplayType = InputActionProperties::DisplayType;
    // The row decides for each kind of device whether it shows a glyph or a text. With None
    // neither branch runs and the display stays as it is.
    const DisplayType type = IsGamepad() ? properties.consoleDisplay : properties.keybaordDisplay;
    if (type == DisplayType::Image) {
        // An override replaces the default binding, so its path is used whenever it is not empty.
        const std::string& path = composite.overridePath.empty() ? composite.bindingPath : composite.overridePath;
        std::shared_ptr<Kestrane::Input::CrossPlatformSprites> sprites = InputHandler::GetSprites();
        // Without a sprite set the sprite is null, and the row still switches to its image.
        std::shared_ptr<engine::Sprite> sprite =
            sprites ? Kestrane::Input::CrossPlatformSprites::SpriteOf(sprites->GetSprite(path, currentDevice)) : nullptr;
        // Fresh also replaces the row's history, so a later reset returns to this display. The
        // other modes keep the display shown before, and Override makes a reset stay on the new
        // one.
        if (mode == DisplayMode::Fresh) {
            properties.ShowFresh(sprite);
        } else {
            properties.SetDisplay(sprite, mode == DisplayMode::Override);
        }
    } else if (type == DisplayType::Text) {
        if (mode == DisplayMode::Fresh) {
            properties.ShowFresh(composite.displayString);
        } else {
            properties.SetDisplay(composite.displayString, mode == DisplayMode::Override);
        }
    }
}

void MenuController::ShowHeldBindings() {
    for (const engine::Ref<InputActionProperties>& row : actionProperties) {
        InputActionProperties* p = Live(row);
        if (!p) continue;
        // A row whose part is not found keeps its display. Fresh clears the row's override mark,
        // so a later reset cannot bring a dropped rebind back.
        if (auto part = InputHandler::CompositeOf(p->realActionName, p->bindingIndex, "Default"))
            SetPropertyDisplay(*p, *part, DisplayMode::Fresh);
    }
}

// ---- Rebinding ----------------------------------------------------------------------------------

void MenuController::StartInteractiveRebind(InputActionProperties* prop, const std::string& actionName,
                                            int bindingIndex) {
    if (!Facade()) return;
    // A second start while one runs: the first one's end must not unlock the new one.
    EndRebind();
    // All state is set and the menu locked before InputHandler is called, so that its events find
    // the right row and flags even if they arrive during the call.
    currentRebind = prop;
    rebindPending = true;
    isInputApplied = false;
    RestrictSelections(false);
    InputHandler::StartInteractiveRebind(actionName, bindingIndex);
}

void MenuController::OnPrepareRebind(const ActionBinding::CompositePart& composite) {
    for (const engine::Ref<InputActionProperties>& row : actionProperties) {
        InputActionProperties* p = Live(row);
        // Both values are needed: the parts of one action share its name and differ only in
        // bindingIndex.
        if (p && p->realActionName == composite.isPartOfAction && p->bindingIndex == composite.bindingIndex) {
            SetPropertyDisplay(*p, composite, DisplayMode::Override);
            break;
        }
    }
    SetActive(DuplicateInputPanel, false);
    duplicatePending_ = false;
    RestrictSelections(true);
    ReSelectTab();
    // Cleared last, so OnApply and OnCancel stay blocked until the menu is unlocked and its tab
    // selected again.
    rebindPending = false;
}

void MenuController::OnActionDuplicate(const std::string& action) {
    // The facade now waits for the answer, also when the prompt cannot be shown.
    duplicatePending_ = true;
    engine::Text* text = DuplicateInputText.Get();
    if (!text) {
        engine::LogError(Tag, "The DuplicateInputText variable is not assigned!");
        return;
    }
    std::string source = text->text();
    const int gamepad = InputHandlerUtility::IsGamepadDevice(currentDevice);
    // The text for the device in use replaces the label's own once TextsSource has delivered it.
    // If it is empty, or the device is neither 1 nor 0, the label's current text is used.
    if (gamepad == 1 && !OnDuplicateTextCon.empty()) {
        source = OnDuplicateTextCon;
    } else if (gamepad == 0 && !OnDuplicateTextPC.empty()) {
        source = OnDuplicateTextPC;
    }
    // The text names the action by a tag in braces, {action}.
    text->SetText(Kestrane::Utility::Utilities::RegexReplaceTag(source, '{', '}', "action", action));
    SetActive(DuplicateInputPanel, true);
    if (engine::Button* first = DuplicateFirstButton.Get()) first->Select();
}

void MenuController::ManageDuplicateBinding(bool rewrite) {
    if (!Facade()) return;
    // Cleared before the facade is called: the question is answered, so an EndRebind reached from
    // its events must not answer it again.
    duplicatePending_ = false;
    RestrictSelections(true);
    InputHandler::ManageRewriteDuplicate(rewrite, IsGamepad());
    rebindPending = false;
    // Giving up drops every prepared rebind in the facade, also those of other rows.
    if (!rewrite) ShowHeldBindings();
}

void MenuController::OnRebindCancelled() {
    // Takes the button prompt off the row that was waiting. EndRebind also calls this method
    // directly when no facade event has closed the rebind.
    if (InputActionProperties* row = currentRebind.Get()) row->ResetDisplay();
    currentRebind.Reset();
    SetActive(DuplicateInputPanel, false);
    duplicatePending_ = false;
    RestrictSelections(true);
    ReSelectTab();
    rebindPending = false;
}

void MenuController::EndRebind() {
    // Nothing is open, so callers may call this at any time. Otherwise there are three ways
    // through: cancelling a listening operation can clear the flags through OnRebindCancelled; a
    // waiting duplicate is answered with no, which clears both flags; and without a facade both
    // steps are skipped and the last check does the clean-up.
    if (!rebindPending && !duplicatePending_) return;
    InputHandler* facade = Facade();
    // Held here: the facade's callbacks let go of its own handle.
    if (std::shared_ptr<engine::InputRebindingOperation> listening = facade ? facade->rebindOperation : nullptr)
        listening->Cancel();
    if (duplicatePending_ && facade) ManageDuplicateBinding(false);
    // Nothing in the facade answered: end it here.
    if (rebindPending || duplicatePending_) OnRebindCancelled();
}

// The argument is the interactable state to set: false locks the rows and the DuplicateRestrict
// controls, true unlocks them.
void MenuController::RestrictSelections(bool state) {
    for (const engine::Ref<engine::GameObject>& row : allControls) {
        engine::GameObject* o = row.Get();
        if (!o) continue;
        if (engine::Button* button = o->GetComponentInChildren<engine::Button>(true)) button->SetInteractable(state);
    }
    for (const engine::Ref<engine::Selectable>& selectable : DuplicateRestrict)
        if (engine::Selectable* s = selectable.Get()) s->SetInteractable(state);
    // Listeners run after the controls have changed, so they see the menu already locked or
    // unlocked.
    if (state) {
        OnAfterRebind.Invoke();
    } else {
        OnBeforeRebind.Invoke();
    }
}

void MenuController::ReSelectTab() {
    if (OptionsController* options = optionsController.Get()) options->ReSelectTab();
}

void MenuController::ApplyChanges() {
    if (!Facade()) return;
    InputHandler::ApplyChanges();
    if (OptionsController* options = optionsController.Get()) options->ApplyOptions();
    // From here ResetPanels leaves the rows' displays alone, until the next rebind clears the
    // flag.
    isInputApplied = true;
}

// ---- Registration -------------------------------------------------------------------------------

void MenuController::PanelViewData::Reflect(engine::TypeBuilder<PanelViewData>& type) {
    // ShowPanel finds a panel by comparing its argument with this tag, and the first match wins,
    // so tags have to be unique.
    type.Field("PanelTag", &PanelViewData::PanelTag);
    type.Field("PanelObject", &PanelViewData::PanelObject);
    type.Field("GamepadButtons", &PanelViewData::GamepadButtons);
    type.Field("IsSettings", &PanelViewData::IsSettings);
    type.Field("Events", &PanelViewData::Events);
}

void MenuController::Reflect(engine::TypeBuilder<MenuController>& type) {
    type.Field("GeneralPanel", &MenuController::GeneralPanel);
    type.Field("panelViewDatas", &MenuController::panelViewDatas);
    type.Field("selectFirstButton", &MenuController::selectFirstButton);
    type.Field("FirstButton", &MenuController::FirstButton);
    type.Field("FirstAltButton", &MenuController::FirstAltButton);
    type.Field("ControlTemplate", &MenuController::ControlTemplate);
    type.Field("ControlsParent", &MenuController::ControlsParent);
    type.Field("DuplicateInputPanel", &MenuController::DuplicateInputPanel);
    type.Field("DuplicateInputText", &MenuController::DuplicateInputText);
    type.Field("DuplicateFirstButton", &MenuController::DuplicateFirstButton);
    type.Field("DuplicateRestrict", &MenuController::DuplicateRestrict);
    type.Field("KeyboardMouse", &MenuController::KeyboardMouse);
    type.Field("Gamepad", &MenuController::Gamepad);
    type.Field("optionsShown", &MenuController::optionsShown);
    // The registered methods are the menu's entry points by name; the handlers for InputHandler's
    // events are subscribed in OnEnable instead.
    type.Method("ShowPanel", &MenuController::ShowPanel);
    type.Method("ResetPanels", &MenuController::ResetPanels);
    type.Method("ShowGeneralMenu", &MenuController::ShowGeneralMenu);
    type.Method("ManageDuplicateBinding", &MenuController::ManageDuplicateBinding);
    type.Method("ApplyChanges", &MenuController::ApplyChanges);
}
