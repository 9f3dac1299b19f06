/*
 * Runs the HUD, the pause and inventory states, the player-control lock, the retry and the scene
 * changes. OnCreate finds the partner components and subscribes to input; OnSceneStarted then puts
 * the HUD into its unpaused state and gathers the pause listeners. The "Pause" and "Inventory"
 * actions arrive in OnPause and OnInventory, which switch panels and hand the control state to
 * LockPlayerControls. A device change refreshes the cached binding paths, and the prompt and help
 * rows turn them into glyphs through SetKey. A scene change saves, fades, leaves its target in the
 * prefs and loads the loader scene.
 */
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DynamicObjects/DynamicObjectController.h"
#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/InteractManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Helpers/Fader.h"
#include "Core/Helpers/Prefs.h"
#include "Core/Helpers/UIFade.h"
#include "Core/Interfaces/IPauseEvent.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionContext.h"
#include "Engine/Platform/Cursor.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ColorGrading.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/Volume.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <map>

namespace Vorlun::Systems {

using Kestrane::Input::InputHandler;

namespace {

constexpr const char* Tag = "Vorlun_GameManager";
// The limit is applied afterwards by OnFixedStep; ShowQuickMessage itself adds a row whatever the
// count, so the list can exceed it for a short while.
constexpr int MaxQuickMessages = 3;
constexpr float QuickMessageSeconds = 3;

// An unset or destroyed reference is passed over, so callers can switch optional panels without
// testing each one.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Looks at the object's own switch, not at its parents: a panel left on under a hidden parent
// still counts as active. That is how a resume notices an inventory that was open when the game
// was paused.
bool IsActive(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o && o->activeSelf();
}

// Glyphs are named pictures; one shared sprite per name keeps identity comparisons meaningful.
std::shared_ptr<engine::Sprite> GlyphSprite(const std::string& name) {
    // The cache lives as long as the program, so a second call with the same name returns the same
    // pointer and adds no new sprite. It grows by one entry per distinct name.
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    auto& sprite = cache[name];
    if (!sprite) {
        sprite = std::make_shared<engine::Sprite>();
        sprite->texture = name;
    }
    return sprite;
}

// An action without a composite part gives an empty path, and SetKey hides a row whose path is
// empty. An unbound action therefore shows no prompt instead of a blank key.
std::string BindingPathOf(std::string_view action) {
    std::optional<Kestrane::Input::ActionBinding::CompositePart> part = InputHandler::CompositeOf(action, "Default");
    return part ? part->GetBindingPath() : std::string();
}

}  // namespace

// ---- Lifecycle ----------------------------------------------------------------------------------

void Vorlun_GameManager::OnCreate() {
    // The token is kept because the event is reached through the class, not through one facade
    // object; OnDestroy gives it back.
    inputsUpdatedToken_ = InputHandler::OnInputsUpdated.Subscribe(
        *this, [this](Device device, const std::vector<Kestrane::Input::ActionBinding>& bindings) {
            OnInputsUpdated(device, bindings);
        });
    TextsSource::Subscribe(*this, [this] { OnInitTexts(); });

    // These partners are looked up once and held as references. The code below tests each before
    // use, so a scene that lacks, say, a menu or a cutscene manager still runs without that part.
    scriptManager = ScriptManager::Instance();
    menuUI = gameObject().GetComponent<MenuController>();
    saveHandler = gameObject().GetComponent<SaveGameHandler>();
    cutscene = gameObject().GetComponent<CutsceneManager>();
    floatingIcons_ = gameObject().GetComponent<FloatingIconManager>();
    if (engine::GameObject* player = m_PlayerObj.Get()) healthManager = player->GetComponent<Player::HealthManager>();

    // Colour grading is taken from the volume on the arms camera's own object. Without a rig or an
    // arms camera the whole block is skipped and colorGrading stays unset, which turns the
    // greyscale code in OnSceneStarted and OnFrame off.
    if (ScriptManager* rig = scriptManager.Get()) {
        if (engine::Camera* arms = rig->ArmsCamera.Get()) {
            if (engine::Volume* volume = arms->gameObject().GetComponent<engine::Volume>()) {
                postProcessing = volume;
                postProcessingProfile = volume->profile();
                colorGrading = postProcessingProfile ? postProcessingProfile->TryGetSettings<engine::ColorGrading>() : nullptr;
                // A profile without colour grading is an error only when greyscale is wanted;
                // otherwise nothing here needs it.
                if (!colorGrading && useGreyscale) {
                    const std::string profileName = postProcessingProfile ? postProcessingProfile->name() : std::string();
                    engine::LogError("PostProcessing", "Please add ColorGrading Effect to a " + profileName +
                                                           " profile in order to use Greyscale.");
                }
            } else {
                engine::LogError("PostProcessing",
                                 "There is no PostProcessVolume script added to a " + arms->gameObject().name() + "!");
            }
        }
    }

    if (engine::Scene* scene = engine::Runtime::Get().activeScene()) currentScene = scene->name();

    // The facade may become ready before or after this object. The subscription covers the later
    // case and the isReaded test below covers the earlier one; if both fire, BindToggleActions
    // ignores the second call for the same facade.
    inputsInitializedToken_ = InputHandler::OnInputsInitialized.Subscribe(*this, [this] { BindToggleActions(); });
    if (InputHandler::HasReference() && InputHandler::Reference->isReaded) BindToggleActions();
}

void Vorlun_GameManager::BindToggleActions() {
    InputHandler* facade = InputHandler::HasReference() ? InputHandler::Reference.Get() : nullptr;
    // Binding the same facade twice would subscribe each handler twice, and one press would then
    // toggle the pause on and straight off again. A different facade passes, and the tokens of the
    // old one are dropped first.
    if (!facade || facade == inputFacade_.Get()) return;
    UnbindToggleActions();
    inputFacade_ = facade;
    pauseToken_ = BindToggle("Pause", &Vorlun_GameManager::OnPause);
    inventoryToken_ = BindToggle("Inventory", &Vorlun_GameManager::OnInventory);
}

// Subscribes a member function to one action of the "Default" map and returns the subscription's
// token. The result 0 stands for no subscription, and UnbindToggleActions skips such a token.
int Vorlun_GameManager::BindToggle(const char* actionName,
                                   void (Vorlun_GameManager::*handler)(const engine::InputActionContext&)) {
    engine::InputAction* action =
        InputHandler::IsActionExist(actionName, "Default") ? InputHandler::GetInputAction(actionName, "Default") : nullptr;
    if (!action) {
        engine::LogError(Tag, std::string("The input map \"Default\" has no \"") + actionName + "\" action; its toggle does nothing.");
        return 0;
    }
    // The callback holds a checked reference rather than a bare `this`, so an action that fires
    // after this manager has been destroyed does nothing.
    engine::Ref<Vorlun_GameManager> self(this);
    return action->SubscribePerformed([self, handler](const engine::InputActionContext& context) {
        if (Vorlun_GameManager* m = self.Get()) (m->*handler)(context);
    });
}

// Called before a new facade is bound and again on destruction. It may run with nothing bound: the
// tokens are then 0 and the facade reference is empty.
void Vorlun_GameManager::UnbindToggleActions() {
    // Only the facade we subscribed to holds our tokens; another one's tokens are not ours.
    InputHandler* facade = inputFacade_.Get();
    if (facade && InputHandler::HasReference() && InputHandler::Reference.Get() == facade) {
        if (pauseToken_)
            if (engine::InputAction* pause = InputHandler::GetInputAction("Pause", "Default")) pause->Unsubscribe(pauseToken_);
        if (inventoryToken_)
            if (engine::InputAction* inventory = InputHandler::GetInputAction("Inventory", "Default"))
                inventory->Unsubscribe(inventoryToken_);
    }
    // Cleared even when the old facade is gone, since its tokens mean nothing to the next one.
    // With inputFacade_ empty, BindToggleActions accepts the next ready facade.
    pauseToken_ = inventoryToken_ = 0;
    inputFacade_.Reset();
}

void Vorlun_GameManager::OnSceneStarted() {
    if (!InputHandler::HasReference())
        engine::LogError(Tag, "The scene has no input facade; the pause and inventory toggles do nothing.");
    // The inventory panel is closed before Unpause below, so Unpause finds no open inventory to
    // close and the scene start records no "Inventory hidden" observation.
    SetActive(gamePanels.TabButtonPanel, false);
    if (engine::CanvasGroup* saveIcon = userInterface.SaveIcon.Get()) {
        // Alpha and active state are both reset, because ShowSaveIcon switches the object on and
        // lets the fader drive the alpha from 0.
        saveIcon->alpha = 0;
        saveIcon->gameObject().SetActive(false);
    }
    HideSprites(0);
    SetActive(gamePanels.HintMessagePanel, false);
    SetActive(gamePanels.ExaminePanel, false);

    // Brings panels, crosshair, controls and, with pauseTime, the time scale to the running state.
    // PauseEvents is filled further down, so this call does not reach the listeners found there.
    Unpause();

    if (useGreyscale && colorGrading) {
        colorGrading->enabled = true;
        // Zero is the resting saturation. Values below it are worked back up towards zero by
        // OnFrame.
        colorGrading->saturation.Override(0);
    }

    if (pauseTime) {
        // The list is built once, from components that are active and enabled at this moment. A
        // component created or enabled later is not told about pauses unless something else adds
        // it. Without pauseTime nobody is told, so the search is skipped.
        for (engine::Component* c : engine::Runtime::Get().FindObjectsOfType<engine::Component>(false)) {
            if (c->isActiveAndEnabled() && dynamic_cast<IPauseEvent*>(c)) PauseEvents.emplace_back(c);
        }
    }
}

void Vorlun_GameManager::OnDestroy() {
    // Both events outlive this object, and their callbacks capture `this`, so the subscriptions
    // are given back here together with the toggle actions.
    InputHandler::OnInputsUpdated.Unsubscribe(inputsUpdatedToken_);
    InputHandler::OnInputsInitialized.Unsubscribe(inputsInitializedToken_);
    UnbindToggleActions();
}

void Vorlun_GameManager::OnFixedStep() {
    // Removes at most one row per step, the oldest first. With five rows the first step destroys
    // one and leaves four, the second leaves three, and after that the test fails. Rows that ended
    // by themselves are dropped from the list by the erase below.
    if (static_cast<int>(Notifications.size()) > MaxQuickMessages) {
        if (engine::GameObject* oldest = Notifications.front().Get()) engine::Destroy(oldest);
    }
    // A row destroyed this frame is still reachable until the sweep; it is gone for the count.
    std::erase_if(Notifications, [](const engine::Ref<engine::GameObject>& row) {
        engine::GameObject* o = row.Get();
        return !o || o->IsPendingDestroy();
    });
}

void Vorlun_GameManager::OnFrame() {
    // Fades the picture back from grey: other code lowers the saturation, and this method raises
    // it frame by frame until it rests at 0.
    if (!useGreyscale || !colorGrading) return;
    float& saturation = colorGrading->saturation.value;
    if (saturation < -1) {
        // Unscaled time keeps the fade running while the time scale is 0. With greyscaleFadeSpeed
        // at 1 the value climbs 20 units a second, so a saturation of -100 needs about five
        // seconds to return.
        saturation += engine::Time::unscaledDeltaTime() * greyscaleFadeSpeed * 20;
    } else {
        // From -1 upwards the value snaps to 0, so the fade cannot overshoot and end with a
        // positive saturation.
        colorGrading->saturation.Override(0);
    }
}

void Vorlun_GameManager::OnInitTexts() {
    // Each call passes a table key and an English fallback. The words are stored, so rows already
    // on screen keep their old text until they are shown again.
    ExamineText = TextsSource::GetText("Interact.Examine", "Examine");
    TakeText = TextsSource::GetText("Interact.Take", "Take");
    PutAwayText = TextsSource::GetText("Examine.PutAway", "Put Away");
    RotateText = TextsSource::GetText("Examine.Rotate", "Rotate");
    ThrowText = TextsSource::GetText("Examine.Throw", "Throw");
    ShowCursorText = TextsSource::GetText("Examine.ShowCursor", "Show Cursor");
}

// ---- Control ------------------------------------------------------------------------------------

void Vorlun_GameManager::ReportMissing(std::string_view tag, const std::string& text) {
    // The set remembers tag and text together, and `second` is true only for the first insertion.
    // LockPlayerControls runs on each pause and inventory toggle, so a missing script is logged
    // once instead of at each press.
    if (reportedMissing_.insert(std::string(tag) + text).second) engine::LogError(tag, text);
}

// Switches the player's scripts, the interaction and the cursor in one call. ForceLockLevel 1
// applies the state and then holds it, 2 releases the hold and applies the state, and other values
// apply it only when no hold is set. After a call with 1, for example, a resume with level 3
// leaves the controls alone, and a later call with 2 gets through. The blur arguments are accepted
// but have no effect.
void Vorlun_GameManager::LockPlayerControls(bool Controller, bool Interact, bool CursorVisible, int /*BlurLevel*/,
                                            bool /*BlurEnable*/, bool /*ResetBlur*/, int ForceLockLevel) {
    // The hold is lifted before the test below, and level 1 sets it after the switching. Setting
    // it first would make the call block its own changes.
    if (ForceLockLevel == 2) playerLocked = false;
    if (ForceLockLevel == 2 || !playerLocked) {
        // Each piece is switched on its own: one missing script must not leave the rest locked.
        engine::GameObject* player = m_PlayerObj.Get();
        if (auto* controller = player ? player->GetComponent<Player::PlayerController>() : nullptr) {
            controller->isControllable = Controller;
        } else {
            ReportMissing(Tag, "No PlayerController on the player object (m_PlayerObj); its control is not switched.");
        }
        ScriptManager* rig = scriptManager.Get();
        // Held items read this global flag, so it follows the same value as the controller.
        if (rig) rig->ScriptGlobalState = Controller;
        LockScript<Player::PlayerFunctions>(Controller);
        LockScript<Player::DynamicObjectController>(Controller);
        LockScript<Player::MouseLook>(Controller);
        if (auto* interact = rig ? rig->C<Player::InteractManager>() : nullptr) {
            // The sense is reversed: Interact says whether interaction is allowed, while inUse
            // says that it is blocked.
            interact->inUse = !Interact;
        } else {
            ReportMissing("LockScript", "Could not find \"" + ScriptTypeName<Player::InteractManager>() + "\" script!");
        }
    }
    // The cursor is outside the hold: even a call that changes no script still sets it. On a
    // gamepad it stays hidden whatever the caller asks for.
    ShowCursor(CursorVisible && !isGamepad);
    if (ForceLockLevel == 1) playerLocked = true;
}

void Vorlun_GameManager::ShowCursor(bool state) {
    engine::Cursor& cursor = engine::Cursor::Instance();
    cursor.SetVisible(state);
    // Visibility and lock go together: a visible cursor is free to move, a hidden one is locked.
    cursor.SetLockState(state ? engine::Cursor::LockMode::None : engine::Cursor::LockMode::Locked);
}

void Vorlun_GameManager::SetAllIconsVisible(bool state) {
    if (FloatingIconManager* icons = floatingIcons_.Get()) icons->SetAllIconsVisible(state);
}

void Vorlun_GameManager::SetCrosshair(bool enabled) {
    if (engine::Image* crosshair = userInterface.Crosshair.Get()) crosshair->SetEnabled(enabled);
}

void Vorlun_GameManager::TellPauseListeners(bool paused) {
    // The cast is repeated here because the list stores plain component references; an expired
    // reference gives null and fails the cast without harm.
    for (const engine::Ref<engine::Component>& listener : PauseEvents) {
        // A listener destroyed since the scene start is skipped.
        if (auto* target = dynamic_cast<IPauseEvent*>(listener.Get())) target->OnPauseEvent(paused);
    }
}

// Opens or closes the inventory for other code, with the choice of which side effects to apply.
// Unlike OnInventory it has no guards and takes the wanted state from the caller, not from the
// panel. The floating icons and the control lock follow in either case.
void Vorlun_GameManager::ShowInventory(bool show, bool miscPanel, bool crosshair, bool examine) {
    isInventoryShown = show;
    SetInventoryPanel(show);
    SetAllIconsVisible(!show);
    if (miscPanel) SetActive(gamePanels.MiscPanel, !show);
    if (crosshair) SetCrosshair(!show);
    if (examine) LockScript<Player::ExamineManager>(!show);
    if (show) {
        // Level 3 neither sets nor lifts a hold, so closing the inventory does not free a player
        // whom other code has locked with level 1.
        LockPlayerControls(false, false, true, 3, true);
        HideSprites(0);
    } else {
        LockPlayerControls(true, true, false, 3);
    }
}

void Vorlun_GameManager::SetInventoryPanel(bool show) {
    engine::GameObject* panel = gamePanels.TabButtonPanel.Get();
    // The early return keeps the observation log to real changes: asking for the state the panel
    // already has records nothing.
    if (!panel || panel->activeSelf() == show) return;
    panel->SetActive(show);
    engine::Observe(engine::ObservationKind::Hud, show ? "Inventory shown" : "Inventory hidden");
}

void Vorlun_GameManager::Unpause() {
    // Resumes without the guards of OnPause and without reading an input, so it can be called by
    // name from outside and at the scene start. It sets the running state outright instead of
    // toggling, and calling it twice is harmless.
    SetAllIconsVisible(true);
    if (IsActive(gamePanels.TabButtonPanel)) {
        SetInventoryPanel(false);
        isInventoryShown = false;
    }
    SetCrosshair(true);
    LockPlayerControls(true, true, false, 3);
    // The panels follow the pause state: a pause panel left up here would be hidden by the next
    // Start press, which pauses.
    SetActive(gamePanels.PauseGamePanel, false);
    SetActive(gamePanels.MainGamePanel, true);
    // Tested before the flag is cleared, so the call at the scene start, when the game is normally
    // not paused, records no resume.
    if (isPaused) engine::Observe(engine::ObservationKind::Hud, "Game resumed");
    isPaused = false;
    if (pauseTime) {
        // The listeners hear of the resume before time runs again; OnPause likewise tells them
        // before it stops the clock.
        TellPauseListeners(false);
        engine::Time::SetTimeScale(1);
    }
}

void Vorlun_GameManager::OnPause(const engine::InputActionContext& context) {
    // A dead player or a running cutscene keeps its own screen, so the press is dropped before any
    // panel changes.
    if (Player::HealthManager* health = healthManager.Get(); health && health->isDead) return;
    if (CutsceneManager* scenes = cutscene.Get(); scenes && scenes->cutsceneRunning) return;
    // The action's value must read as true, so a callback that reports a released button does not
    // toggle.
    if (!context.ReadBool()) return;

    // The target state is kept apart from isPaused because the menu branch below still needs the
    // old value. Starting unpaused, pausing is true, the pause panel comes up, the else branch
    // shows the general menu, and only then does isPaused become true.
    const bool pausing = !isPaused;
    SetActive(gamePanels.PauseGamePanel, pausing);
    SetActive(gamePanels.MainGamePanel, !pausing);
    if (MenuController* menu = menuUI.Get()) {
        if (isPaused) {
            menu->ResetPanels();
        } else {
            menu->ShowGeneralMenu();
        }
    }
    isPaused = pausing;

    if (!isPaused) {
        engine::Observe(engine::ObservationKind::Hud, "Game resumed");
        SetCrosshair(true);
        LockPlayerControls(true, true, false, 3);
        SetAllIconsVisible(true);
        // The inventory may have been open when the pause began. Resuming closes it and undoes
        // what opening it did, namely the hidden misc panel and the locked examine manager, so the
        // player returns to plain play.
        if (IsActive(gamePanels.TabButtonPanel)) {
            SetInventoryPanel(false);
            SetActive(gamePanels.MiscPanel, true);
            LockScript<Player::ExamineManager>(true);
            isInventoryShown = false;
        }
        if (pauseTime) {
            TellPauseListeners(false);
            engine::Time::SetTimeScale(1);
        }
    } else {
        engine::Observe(engine::ObservationKind::Hud, "Game paused");
        SetCrosshair(false);
        // Controls and interaction go off and the cursor comes on for the menu. On a gamepad
        // LockPlayerControls keeps the cursor hidden.
        LockPlayerControls(false, false, true, 3, true);
        SetAllIconsVisible(false);
        if (pauseTime) {
            TellPauseListeners(true);
            // Code that measures scaled time stands still from here on; OnFrame's greyscale fade
            // uses unscaled time and goes on.
            engine::Time::SetTimeScale(0);
        }
    }
}

void Vorlun_GameManager::OnInventory(const engine::InputActionContext& context) {
    // The pause menu and examine mode own the screen and the controls, so the inventory cannot be
    // toggled from inside them.
    if (isPaused || isExamining) return;
    if (Player::HealthManager* health = healthManager.Get(); health && health->isDead) return;
    if (CutsceneManager* scenes = cutscene.Get(); scenes && scenes->cutsceneRunning) return;
    if (!context.ReadBool()) return;
    engine::GameObject* panel = gamePanels.TabButtonPanel.Get();
    if (!panel) return;

    // The toggle follows the panel itself, not isInventoryShown. If other code has switched the
    // panel, the next press still reverses what the player sees.
    const bool open = !panel->activeSelf();
    SetInventoryPanel(open);
    SetActive(gamePanels.MiscPanel, !open);
    LockScript<Player::ExamineManager>(!open);
    if (open) {
        isInventoryShown = true;
        SetCrosshair(false);
        SetAllIconsVisible(false);
        LockPlayerControls(false, false, true, 3, true);
        // The interaction is locked while the inventory is open, so the prompt for the last object
        // in sight is taken away here.
        HideSprites(0);
    } else {
        isInventoryShown = false;
        SetCrosshair(true);
        LockPlayerControls(true, true, false, 3);
        SetAllIconsVisible(true);
    }
}

void Vorlun_GameManager::OnInputsUpdated(Device device, const std::vector<Kestrane::Input::ActionBinding>& /*bindings*/) {
    // Anything other than mouse and keyboard counts as a gamepad. The flag must be current before
    // the next LockPlayerControls call, which uses it to decide on the cursor.
    isGamepad = device != Device::MouseKeyboard;
    if (device == Device::MouseKeyboard) {
        MenuController* menu = menuUI.Get();
        // A change back to the mouse shows the cursor only while the options are open, where the
        // player needs it. In play it remains hidden and locked.
        ShowCursor(menu && menu->optionsShown);
    } else {
        ShowCursor(false);
    }
    // The paths are cached here so that the row methods need no lookup. Throwing and the cursor
    // share the "Zoom" action, rotating uses "Fire" and putting away uses "Examine", so rebinding
    // one of these actions changes the matching help rows as well.
    bindPath_Use = BindingPathOf("Use");
    bindPath_Grab = BindingPathOf("Examine");
    bindPath_Throw = BindingPathOf("Zoom");
    bindPath_Rotate = BindingPathOf("Fire");
    bindPath_Cursor = BindingPathOf("Zoom");
}

// ---- Death, retry, level change -----------------------------------------------------------------

void Vorlun_GameManager::ShowDeadPanel() {
    // Level 0 respects an existing hold: a player already locked with level 1 stays as he is and
    // only the cursor is updated.
    LockPlayerControls(false, false, true, 0);
    if (ScriptManager* rig = scriptManager.Get()) {
        if (auto* switcher = rig->C<Player::ItemSwitcher>()) {
            // The items are put away before the switcher is disabled, so that no item stays in the
            // hands behind the death panel.
            switcher->DisableItems();
            switcher->SetEnabled(false);
        }
    }
    if (MenuController* menu = menuUI.Get()) {
        menu->ShowPanel("Dead");
        MenuController::FirstOrAltButton(gamePanels.DeadFirstButton.Get(), nullptr, false, true);
    }
    // Both panels go off whatever the state was, so neither the pause menu nor the game HUD shows
    // next to the death panel.
    SetActive(gamePanels.PauseGamePanel, false);
    SetActive(gamePanels.MainGamePanel, false);
    engine::Observe(engine::ObservationKind::Hud, "Death panel shown");
}

void Vorlun_GameManager::Retry() {
    // The reload is the retry; without it fading to black and emptying the scrap would strand
    // the player, so nothing happens at all.
    SaveGameHandler* save = saveHandler.Get();
    if (!save || !save->crossSceneSaving) {
        engine::LogWarning(Tag, "Retry needs a save game with cross-scene saving on; nothing was reloaded.");
        return;
    }
    std::string scene = SceneNameToRespawn;
    // An empty respawn name means the current level: the active scene's own name is used and the
    // same scene is loaded again.
    if (scene.empty()) {
        if (engine::Scene* active = engine::Runtime::Get().activeScene()) scene = active->name();
    }
    // LoadNextScene makes this check too, but by then the fade has begun and the scrap is gone, so
    // it has to pass here first.
    if (!CanLoadThroughLoader(scene)) return;
    if (UIFadePanel* fade = save->fadeControl.Get()) fade->FadeIn(false);
    Root::Scrap::Scripts::InventoryManager::OnDead();
    // No entry number is given, which clears any number left in NextEnterNumber by an earlier
    // change. The load state is 1, where an ordinary change without an argument uses 2.
    LoadNextScene(scene, std::nullopt, 1);
    Brisel::Sdk::MetricsManager::AddEvent("Dead");
}

void Vorlun_GameManager::LoadNextScene(const std::string& scene, std::optional<int> enterNumber,
                                       std::optional<int> loadState) {
    SaveGameHandler* save = saveHandler.Get();
    // Without a save handler, or with cross-scene saving off, the request is dropped silently.
    // Retry tests the same condition itself so that it can log a warning.
    if (!save || !save->crossSceneSaving) return;
    // Checked before anything is touched: a change that cannot load must not leave the player
    // locked behind a black screen.
    if (!CanLoadThroughLoader(scene)) return;
    NextEnterNumber = enterNumber;
    save->SaveNextSceneData(scene);
    // OnPause has already locked the controls of a paused game, and another call with
    // CursorVisible false would take the cursor away from the menu.
    if (!isPaused) LockPlayerControls(false, false, false, 0);
    if (UIFadePanel* fade = save->fadeControl.Get()) fade->FadeIn(false);
    // The rest runs as a routine because the fade takes several frames; this method returns at
    // once, with the old scene still loaded.
    StartRoutine(LoadingRoutine(scene, loadState.value_or(2)));
}

bool Vorlun_GameManager::CanLoadThroughLoader(const std::string& scene) const {
    // Only the loader scene is looked up, as it is the one loaded directly. The target name is
    // used just for the log.
    if (engine::Runtime::Get().FindSceneEntry(sceneLoaderName)) return true;
    engine::LogError(Tag, "The loading scene \"" + sceneLoaderName + "\" is not in the scene list; the change to \"" +
                              scene + "\" did not start.");
    return false;
}

// The scene name is taken by value: the routine outlives the call that started it, so a reference
// could point to a string that no longer exists.
engine::Routine Vorlun_GameManager::LoadingRoutine(std::string scene, int loadState) {
    // The current frame is allowed to finish before the fade is looked at, so the work after this
    // point never runs inside the caller's own step.
    co_await engine::WaitForEndOfFrame();
    SaveGameHandler* save = saveHandler.Get();
    // Without a save handler or a fade panel there is nothing to wait for, and the change goes on
    // at once.
    if (UIFadePanel* fade = save ? save->fadeControl.Get() : nullptr) {
        engine::Ref<UIFadePanel> fadeRef(fade);
        // A fade panel destroyed meanwhile no longer holds the change back.
        auto fadedIn = [fadeRef] { return !fadeRef.IsValid() || fadeRef->IsFadedIn(); };
        co_await engine::WaitUntil(fadedIn);
    }
    // Looked up again because the handler may have been destroyed during the wait; the pointer
    // from before the wait must not be used. If it is gone, an empty save name is stored.
    save = saveHandler.Get();
    Prefs::Game_SaveName(save ? save->lastSave : std::string());
    // The three prefs carry the change across the scene load, which destroys ordinary scene
    // objects. They have to be written before LoadScene, since the loader scene is given no other
    // arguments.
    Prefs::Game_LoadState(loadState);
    Prefs::Game_LevelName(scene);
    engine::Runtime::Get().LoadScene(sceneLoaderName);
}

// Loads the scene directly, with no save, no fade, no loader scene and no lock of the controls.
void Vorlun_GameManager::ChangeScene(const std::string& SceneName) { engine::Runtime::Get().LoadScene(SceneName); }

// ---- HUD ----------------------------------------------------------------------------------------

void Vorlun_GameManager::SetKey(engine::GameObject* row, const std::string& BindingPath, const std::string& ControlName) {
    if (!row) return;
    // A key row is read by position: child 0 holds the glyph image and child 1 the label. The
    // count is tested first, so a template with fewer children simply lacks that part. Reordering
    // the template's children breaks the row.
    if (row->childCount() > 1) {
        if (auto* label = row->GetChild(1)->GetComponent<engine::Text>()) label->SetText(ControlName);
    }
    // No binding means no key to press, so the row is hidden even though the caller asked to show
    // it. The label has already been written by then.
    if (BindingPath.empty()) {
        row->SetActive(false);
        return;
    }
    if (std::shared_ptr<Kestrane::Input::CrossPlatformSprites> sprites = InputHandler::GetSprites()) {
        // The glyph of the device in use: a key row shows the control the player holds.
        const std::string& glyph = sprites->GetSprite(BindingPath, InputHandler::CurrentDevice());
        // The glyph table answers its empty key picture for a control it does not know.
        if (glyph.empty() || glyph == sprites->Keyboard.None) {
            // The row is still shown after this error, with its label and whatever picture it had
            // before.
            engine::LogError("Control Sprite", "The specified sprite was not found!");
        } else if (row->childCount() > 0) {
            if (auto* image = row->GetChild(0)->GetComponent<engine::Image>()) image->sprite = GlyphSprite(glyph);
        }
    }
    row->SetActive(true);
}

void Vorlun_GameManager::ShowQuickMessage(const std::string& message, const std::string& id, bool isWarning) {
    // A message with an id is shown once at a time: while its row lives, further calls with the
    // same id are ignored. Messages without an id are never compared, so the same text can appear
    // several times.
    if (!id.empty()) {
        for (const engine::Ref<engine::GameObject>& row : Notifications) {
            engine::GameObject* o = row.Get();
            // A row waiting for destruction is treated as gone; otherwise it would swallow a new
            // message just as the old one disappears.
            if (!o || o->IsPendingDestroy()) continue;
            if (auto* note = o->GetComponent<UI::Notification>(); note && note->id == id) return;
        }
    }
    engine::GameObject* prefab = popups.QuickMessagePrefab.Get();
    if (!prefab) {
        engine::LogError(Tag, "No QuickMessagePrefab is set; the message \"" + message + "\" is not shown.");
        return;
    }
    engine::GameObject* row = engine::Runtime::Get().Instantiate(*prefab, popups.QuickMessageContent.Get());
    if (!row) return;  // refused and logged: the content lies inside the template
    row->SetActive(true);
    // The list only refers to the row, which belongs to the scene. OnFixedStep uses the order of
    // insertion to find the oldest one.
    Notifications.emplace_back(row);
    if (auto* note = row->GetComponent<UI::Notification>()) {
        // The id must be on the row for the duplicate test above to find it at the next call.
        note->id = id;
        note->SetMessage(message, QuickMessageSeconds, isWarning ? QMWarningSprite : nullptr, true);
    }
}

void Vorlun_GameManager::ClearHintRows() {
    // Called before a new hint fills the panel and again when the hint has faded out. Rows that
    // are already gone are skipped, and the list ends empty in either case.
    for (const engine::Ref<engine::GameObject>& row : HintTipsList) {
        if (engine::GameObject* o = row.Get()) engine::Destroy(o);
    }
    HintTipsList.clear();
}

void Vorlun_GameManager::ShowHintPopup(const std::string& text, float time,
                                       const std::vector<InteractiveItem::MessageTip>* messageTips) {
    // Shows one hint at a time: a new call replaces the text and the key rows of the last one and
    // starts the fade afresh. A null messageTips gives a hint without key rows.
    if (engine::Text* hint = userInterface.HintText.Get()) hint->SetText(text);
    ClearHintRows();

    int spawned = 0;
    if (messageTips) {
        for (const InteractiveItem::MessageTip& tip : *messageTips) {
            // Tips with no action name, or with the placeholder "?", get no row.
            if (tip.InputAction.empty() || tip.InputAction == "?") continue;
            engine::GameObject* prefab = popups.HintTipsPrefab.Get();
            if (!prefab) {
                engine::LogError(Tag, "No HintTipsPrefab is set; the hint shows without key rows.");
                // A missing template would fail for each further tip as well, so the loop ends
                // after one error instead of logging it again.
                break;
            }
            engine::GameObject* row = engine::Runtime::Get().Instantiate(*prefab, popups.HintTipsContent.Get());
            if (!row) break;  // refused and logged: the content lies inside the template
            row->SetActive(true);
            HintTipsList.emplace_back(row);
            ++spawned;
            // A name that is not in the input map leaves the row as the template made it, since
            // there is no binding to look up.
            if (!InputHandler::IsActionExist(tip.InputAction, "Default")) continue;
            if (auto part = InputHandler::CompositeOf(tip.InputAction, "Default"))
                SetKey(row, part->GetBindingPath(), tip.Message);
        }
    }
    // Without rows the tips panel is switched off, so a plain hint does not show the empty frame
    // of the one before.
    SetActive(gamePanels.HintTipsPanel, spawned > 0);

    if (engine::GameObject* panel = gamePanels.HintMessagePanel.Get()) {
        if (Kestrane::Helpers::UIFade* fader = Kestrane::Helpers::UIFade::Instance(panel, "[UIFader] HintNotification", true)) {
            // The same fader can come back for a later hint. Comparing it with the stored one
            // keeps a single subscription; subscribing at each hint would stack up callbacks.
            if (hintFader_.Get() != fader) {
                hintFader_ = fader;
                fader->OnFadeOutEvent.Subscribe(*this, [this] { ClearHintRows(); });
            }
            panel->SetActive(true);
            // Colours are put back to transparent before the fade starts, so that a hint arriving
            // during the fade of another does not begin half visible.
            fader->ResetGraphicsColor(0);
            fader->ImageTextAlpha(0.8f, 1);
            fader->FadeInOut(1, 1.2f, 2.5f, time, false, Kestrane::Helpers::UIFade::DisableTypeAfter::Disable,
                             Kestrane::Helpers::UIFade::FadeOutAfter::Time);
        }
    }

    for (const engine::Ref<engine::GameObject>& row : HintTipsList) {
        engine::GameObject* o = row.Get();
        if (!o) continue;
        if (auto* layout = o->GetComponent<engine::HorizontalLayoutGroup>()) {
            // The toggle comes last, when labels, glyphs and panel are in place, so whatever the
            // layout group does on being enabled works on the final contents.
            layout->SetEnabled(false);
            layout->SetEnabled(true);
        }
    }
}

void Vorlun_GameManager::ShowInteractSprite(int Row, const std::string& KeyName, const std::string& BindingPath) {
    // Fills prompt row 1 or 2 and makes sure their common panel is on. Any other row number
    // changes no row. Mind the argument order: the name comes before the path here, while SetKey
    // takes the path first.
    SetActive(gamePanels.InteractPanel, true);
    if (Row == 1) SetKey(interactUI.KeyboardButton1.Get(), BindingPath, KeyName);
    if (Row == 2) SetKey(interactUI.KeyboardButton2.Get(), BindingPath, KeyName);
}

void Vorlun_GameManager::ShowInteractInfo(const std::string& text) {
    engine::GameObject* info = interactUI.InteractInfoText.Get();
    if (!info) return;
    // The object goes on before its text is written, and a missing text component leaves it on
    // without a change of words.
    info->SetActive(true);
    if (auto* label = info->GetComponent<engine::Text>()) label->SetText(text);
}

void Vorlun_GameManager::HideSprites(int type) {
    // Type 0 clears the interaction prompts and type 1 the help keys; other values do nothing. The
    // two groups are kept apart so that losing sight of an object does not remove the keys of a
    // running examination.
    if (type == 0) {
        SetActive(interactUI.KeyboardButton1, false);
        SetActive(interactUI.KeyboardButton2, false);
        SetActive(interactUI.InteractInfoText, false);
        SetActive(gamePanels.InteractPanel, false);
    } else if (type == 1) {
        // The end of a grab, an examination or a climb: nothing else takes the help keys away.
        SetActive(helpUI.HelpButton1, false);
        SetActive(helpUI.HelpButton2, false);
        SetActive(helpUI.HelpButton3, false);
        SetActive(helpUI.HelpButton4, false);
        SetActive(gamePanels.HelpKeysPanel, false);
    }
}

void Vorlun_GameManager::SetHelpRow(engine::GameObject* row, bool show, const std::string& path,
                                    const std::string& label) {
    // With `show` set the row can still end up hidden, because SetKey switches off a row whose
    // path is empty. The label is ignored when the row is being hidden.
    if (!row) return;
    if (show) {
        SetKey(row, path, label);
    } else {
        row->SetActive(false);
    }
}

void Vorlun_GameManager::ShowHelpButtons(const std::optional<HelpButton>& help1, const std::optional<HelpButton>& help2,
                                         const std::optional<HelpButton>& help3, const std::optional<HelpButton>& help4) {
    // Records and rows are paired by index, so both arrays must keep the same order. A missing
    // record hides its row, which clears what an earlier call left there.
    const std::optional<HelpButton>* records[] = {&help1, &help2, &help3, &help4};
    engine::GameObject* rows[] = {helpUI.HelpButton1.Get(), helpUI.HelpButton2.Get(), helpUI.HelpButton3.Get(),
                                  helpUI.HelpButton4.Get()};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const std::optional<HelpButton>& record = *records[i];
        any = any || record.has_value();
        SetHelpRow(rows[i], record.has_value(), record ? record->BindingPath : std::string(),
                   record ? record->Name : std::string());
    }
    // The panel is only ever switched on here. A call with four empty records hides the rows and
    // leaves the panel as it was; HideSprites(1) takes it away.
    if (any) SetActive(gamePanels.HelpKeysPanel, true);
}

void Vorlun_GameManager::ShowExamineSprites(bool btn1, bool btn2, bool btn3, bool btn4, const std::string& putAwayText,
                                            const std::string& useText) {
    // Empty arguments fall back to the words loaded by OnInitTexts, so callers pass a text only
    // when an object needs its own wording.
    const std::string& putAway = putAwayText.empty() ? PutAwayText : putAwayText;
    const std::string& use = useText.empty() ? TakeText : useText;
    SetHelpRow(helpUI.HelpButton1.Get(), btn1, bindPath_Grab, putAway);
    SetHelpRow(helpUI.HelpButton2.Get(), btn2, bindPath_Use, use);
    SetHelpRow(helpUI.HelpButton3.Get(), btn3, bindPath_Rotate, RotateText);
    SetHelpRow(helpUI.HelpButton4.Get(), btn4, bindPath_Cursor, ShowCursorText);
    SetActive(gamePanels.HelpKeysPanel, true);
}

void Vorlun_GameManager::ShowPaperExamineSprites(const std::string& BindingPath, bool Rotate, bool Read,
                                                 const std::string& examineText) {
    // An empty text falls back to the general examine word. The second row takes its key from the
    // caller, while the put-away and rotate rows use the cached paths.
    const std::string& examine = examineText.empty() ? ExamineText : examineText;
    SetHelpRow(helpUI.HelpButton1.Get(), true, bindPath_Grab, PutAwayText);
    SetHelpRow(helpUI.HelpButton2.Get(), Read, BindingPath, examine);
    SetHelpRow(helpUI.HelpButton3.Get(), Rotate, bindPath_Rotate, RotateText);
    SetHelpRow(helpUI.HelpButton4.Get(), false, {}, {});
}

void Vorlun_GameManager::ShowGrabSprites() {
    // The keys for a held object are always put away, rotate and throw, in that order. The fourth
    // row is hidden because a previous examination may have left its cursor key there.
    SetHelpRow(helpUI.HelpButton1.Get(), true, bindPath_Grab, PutAwayText);
    SetHelpRow(helpUI.HelpButton2.Get(), true, bindPath_Rotate, RotateText);
    SetHelpRow(helpUI.HelpButton3.Get(), true, bindPath_Throw, ThrowText);
    SetHelpRow(helpUI.HelpButton4.Get(), false, {}, {});
}

void Vorlun_GameManager::ShowExamineName(bool show, const std::string& name) {
    engine::GameObject* panel = gamePanels.ExaminePanel.Get();
    if (!panel) return;
    using Kestrane::Helpers::UIFade;
    if (!show) {
        // Hiding ends the running fade; a panel that never faded in has nothing to end.
        if (UIFade* fader = UIFade::FindUIFader(panel)) fader->fadeOut = true;
        return;
    }
    // Here the fader is created if the panel has none, while the hiding branch above only looks
    // for an existing one.
    UIFade* fader = UIFade::Instance(panel, "[UIFader] ExamineNotification", true);
    if (!fader) return;
    if (engine::Text* label = userInterface.ExamineText.Get()) label->SetText(name);
    panel->SetActive(true);
    fader->ResetGraphicsColor(0);
    fader->ImageTextAlpha(0.8f, 1);
    // Hiding sets this flag, and the fade below ends on the flag rather than on a timer. It has to
    // be cleared before the new fade starts, or the name would begin to leave at once.
    fader->fadeOut = false;
    fader->FadeInOut(1, 1.2f, 3, 3, false, UIFade::DisableTypeAfter::Disable, UIFade::FadeOutAfter::Bool);
}

void Vorlun_GameManager::ShowStaminaUI(float start, bool fadeIn) {
    engine::Slider* slider = userInterface.StaminaSlider.Get();
    if (!slider) return;
    // The value is set before the visibility is settled, so the bar does not appear with the level
    // of its last use.
    slider->SetValue(start);
    engine::GameObject& sliderObject = slider->gameObject();
    auto* group = sliderObject.GetComponent<engine::CanvasGroup>();
    // Alpha can be faded only through a canvas group. Without one the bar is simply switched on or
    // off.
    if (!group) {
        sliderObject.SetActive(fadeIn);
        return;
    }
    using Kestrane::Helpers::Fader;
    if (!fadeIn) {
        // The fade-out signal goes to the fade that is running; none running, nothing to end.
        if (Fader* running = staminaFader_.Get()) running->FadeOutSignal();
        return;
    }
    Fader* fader = Fader::Instance(&sliderObject, "[Fader] Stamina", true);
    if (!fader) return;
    // Only a fader not seen before is subscribed, so one alpha callback serves all later fades of
    // the bar. It holds a checked reference to the group and does nothing once that group is
    // destroyed.
    if (staminaFader_.Get() != fader) {
        staminaFader_ = fader;
        engine::Ref<engine::CanvasGroup> groupRef(group);
        fader->OnFade.Subscribe(*this, [groupRef](float value) {
            if (engine::CanvasGroup* g = groupRef.Get()) g->alpha = value;
        });
    }
    sliderObject.SetActive(true);
    Fader::FadeSettings settings;
    settings.startValue = 0;
    settings.endValue = 1;
    settings.fadeInSpeed = 1.5f;
    settings.fadeOutSpeed = 3;
    // The bar stays up for as long as the player needs it: the fade-out waits for the signal sent
    // by a call with fadeIn false, and the object is then disabled.
    settings.fadeOutAfterSignal = true;
    settings.actionObj = &sliderObject;
    settings.fadedOutAction = Fader::DestroyType::Disable;
    fader->Fade(settings);
}

void Vorlun_GameManager::UpdateSliderValue(int type, float value) {
    // The stamina bar follows the player's stamina while it shows; the light sliders take their
    // values elsewhere.
    if (type != 1) return;
    if (engine::Slider* slider = userInterface.StaminaSlider.Get()) slider->SetValue(value);
}

void Vorlun_GameManager::ShowSaveIcon() {
    engine::CanvasGroup* icon = userInterface.SaveIcon.Get();
    if (!icon) return;
    using Kestrane::Helpers::Fader;
    engine::GameObject& iconObject = icon->gameObject();
    // The fader is fetched before the icon is switched on, but it is tested only after the
    // observation. Without a fader the icon still goes on, with its alpha unchanged.
    Fader* fader = Fader::Instance(&iconObject, "[Fader] SaveIcon", true);
    iconObject.SetActive(true);
    // A save made from the pause menu happens under the hidden HUD: nothing shows then.
    if (iconObject.activeInHierarchy()) engine::Observe(engine::ObservationKind::Hud, "Save icon shown");
    if (!fader) return;
    // As with the stamina bar, the stored fader is compared so that repeated saves do not add a
    // further callback each time.
    if (saveFader_.Get() != fader) {
        saveFader_ = fader;
        engine::Ref<engine::CanvasGroup> iconRef(icon);
        fader->OnFade.Subscribe(*this, [iconRef](float value) {
            if (engine::CanvasGroup* g = iconRef.Get()) g->alpha = value;
        });
    }
    Fader::FadeSettings settings;
    settings.startValue = 0;
    settings.endValue = 1;
    settings.fadeInSpeed = 3;
    settings.fadeOutSpeed = 3;
    // The icon needs no signal from outside: it waits saveShowTime before it fades out and is then
    // disabled.
    settings.fadeOutWait = saveShowTime;
    settings.actionObj = &iconObject;
    settings.fadedOutAction = Fader::DestroyType::Disable;
    fader->Fade(settings);
}

void Vorlun_GameManager::ShowConsoleCursor(bool state) {
    engine::Image* cursor = userInterface.ConsoleCursor.Get();
    if (!cursor) return;
    cursor->gameObject().SetActive(state);
    // The cursor goes back to its parent's origin on showing and on hiding, so it starts each time
    // from the same place.
    cursor->transform().SetLocalPosition(engine::Vector3(0, 0, 0));
}

void Vorlun_GameManager::MoveConsoleCursor(engine::Vector2 movement) {
    engine::Image* cursor = userInterface.ConsoleCursor.Get();
    // Movement is ignored while the cursor is off or lies under a hidden parent, so it does not
    // drift unseen.
    if (!cursor || !cursor->gameObject().activeInHierarchy()) return;
    engine::Vector3 p = cursor->transform().position();
    // The step is applied per call, with no frame time in it. With consoleCursorSpeed at 10, a
    // movement of (0.5, -1) shifts the cursor by 5 to the right and 10 down, and nothing here
    // keeps it within the screen.
    p.x += movement.x * consoleCursorSpeed;
    p.y += movement.y * consoleCursorSpeed;
    cursor->transform().SetPosition(p);
}

// ---- Data ---------------------------------------------------------------------------------------

void Vorlun_GameManager::GamePanels::Reflect(engine::TypeBuilder<GamePanels>& type) {
    // The string is the name a field is registered under, separate from the member. Renaming the
    // member alone keeps the registered name, while changing the string changes what the registry
    // knows it by. The same holds for the Reflect methods below.
    type.Field("PauseGamePanel", &GamePanels::PauseGamePanel);
    type.Field("MainGamePanel", &GamePanels::MainGamePanel);
    type.Field("TabButtonPanel", &GamePanels::TabButtonPanel);
    type.Field("LightPanel", &GamePanels::LightPanel);
    type.Field("AmmoPanel", &GamePanels::AmmoPanel);
    type.Field("PaperReadPanel", &GamePanels::PaperReadPanel);
    type.Field("MiscPanel", &GamePanels::MiscPanel);
    type.Field("ExaminePanel", &GamePanels::ExaminePanel);
    type.Field("HintTipsPanel", &GamePanels::HintTipsPanel);
    type.Field("HintMessagePanel", &GamePanels::HintMessagePanel);
    type.Field("InteractPanel", &GamePanels::InteractPanel);
    type.Field("HelpKeysPanel", &GamePanels::HelpKeysPanel);
    type.Field("DeadFirstButton", &GamePanels::DeadFirstButton);
}

void Vorlun_GameManager::UserInterface::Reflect(engine::TypeBuilder<UserInterface>& type) {
    type.Field("SaveIcon", &UserInterface::SaveIcon);
    type.Field("Crosshair", &UserInterface::Crosshair);
    type.Field("ConsoleCursor", &UserInterface::ConsoleCursor);
    type.Field("LightSlider", &UserInterface::LightSlider);
    type.Field("ValveSlider", &UserInterface::ValveSlider);
    type.Field("StaminaSlider", &UserInterface::StaminaSlider);
    type.Field("HintText", &UserInterface::HintText);
    type.Field("ExamineText", &UserInterface::ExamineText);
    type.Field("PaperReadText", &UserInterface::PaperReadText);
    type.Field("HealthText", &UserInterface::HealthText);
    type.Field("BulletsText", &UserInterface::BulletsText);
    type.Field("MagazinesText", &UserInterface::MagazinesText);
}

void Vorlun_GameManager::Popups::Reflect(engine::TypeBuilder<Popups>& type) {
    type.Field("HintTipsContent", &Popups::HintTipsContent);
    type.Field("QuickMessageContent", &Popups::QuickMessageContent);
    type.Field("HintTipsPrefab", &Popups::HintTipsPrefab);
    type.Field("QuickMessagePrefab", &Popups::QuickMessagePrefab);
}

void Vorlun_GameManager::InteractUI::Reflect(engine::TypeBuilder<InteractUI>& type) {
    type.Field("InteractInfoText", &InteractUI::InteractInfoText);
    type.Field("KeyboardButton1", &InteractUI::KeyboardButton1);
    type.Field("KeyboardButton2", &InteractUI::KeyboardButton2);
}

void Vorlun_GameManager::HelpPanelUI::Reflect(engine::TypeBuilder<HelpPanelUI>& type) {
    type.Field("HelpButton1", &HelpPanelUI::HelpButton1);
    type.Field("HelpButton2", &HelpPanelUI::HelpButton2);
    type.Field("HelpButton3", &HelpPanelUI::HelpButton3);
    type.Field("HelpButton4", &HelpPanelUI::HelpButton4);
}

void Vorlun_GameManager::Reflect(engine::TypeBuilder<Vorlun_GameManager>& type) {
    // The partner components are not registered here, because OnCreate looks them up itself. The
    // panel and text groups are registered as whole structures, each described by its own Reflect
    // method above.
    type.Field("m_PlayerObj", &Vorlun_GameManager::m_PlayerObj);
    type.Field("sceneLoaderName", &Vorlun_GameManager::sceneLoaderName);
    type.Field("pauseTime", &Vorlun_GameManager::pauseTime);
    type.Field("SceneNameToRespawn", &Vorlun_GameManager::SceneNameToRespawn);
    type.Field("useGreyscale", &Vorlun_GameManager::useGreyscale);
    type.Field("greyscaleFadeSpeed", &Vorlun_GameManager::greyscaleFadeSpeed);
    type.Field("saveShowTime", &Vorlun_GameManager::saveShowTime);
    type.Field("consoleCursorSpeed", &Vorlun_GameManager::consoleCursorSpeed);
    type.Field("QMWarningSprite", &Vorlun_GameManager::QMWarningSprite);
    type.Field("gamePanels", &Vorlun_GameManager::gamePanels);
    type.Field("popups", &Vorlun_GameManager::popups);
    type.Field("userInterface", &Vorlun_GameManager::userInterface);
    type.Field("interactUI", &Vorlun_GameManager::interactUI);
    type.Field("helpUI", &Vorlun_GameManager::helpUI);
    type.Field("inGameInterface", &Vorlun_GameManager::inGameInterface);
    // These two flags are state rather than settings: the pause and inventory methods rewrite them
    // during play.
    type.Field("isPaused", &Vorlun_GameManager::isPaused);
    type.Field("isInventoryShown", &Vorlun_GameManager::isInventoryShown);
    // The methods registered by name all take no arguments, so a caller that knows just the name
    // can invoke them.
    type.Method("Unpause", &Vorlun_GameManager::Unpause);
    type.Method("ShowDeadPanel", &Vorlun_GameManager::ShowDeadPanel);
    type.Method("Retry", &Vorlun_GameManager::Retry);
    type.Method("ShowSaveIcon", &Vorlun_GameManager::ShowSaveIcon);
    type.Method("ShowGrabSprites", &Vorlun_GameManager::ShowGrabSprites);
}

}  // namespace Vorlun::Systems
