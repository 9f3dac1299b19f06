/*
 * Declares the singleton that ties a running scene's interface, input toggles and player scripts
 * together. Nested structs group the scene references set in the editor, and plain members hold
 * the state that changes during play. Pause and inventory input reaches handlers that can be bound
 * only after the input facade has initialised, so binding is a separate step from creation.
 * LockScript looks a player script up through the script manager and tolerates its absence. Object
 * state goes away with the manager, while the static enter number outlasts it and carries the
 * chosen door into the next scene.
 */
#pragma once

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/Input/ActionBinding.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// Forward declarations are enough here because the header only names these types as handles,
// pointers or references. A source file that calls their members has to include the full
// definitions.
class MenuController;
class CutsceneManager;

namespace engine {
class CanvasGroup;
class ColorGrading;
class GameObject;
class Image;
class PostProcessProfile;
class Scene;
class Selectable;
class Slider;
class Sprite;
class Text;
class Volume;
struct InputActionContext;
}  // namespace engine

namespace Kestrane::Helpers {
class Fader;
class UIFade;
}  // namespace Kestrane::Helpers

namespace Root::Input {
class InGameInterfaceController;
}

namespace Vorlun::Player {
class HealthManager;
}

namespace Vorlun::Systems {

class FloatingIconManager;
class SaveGameHandler;

// One help-key row: label and the control's binding path.
struct HelpButton {
    HelpButton() = default;
    // The label comes first and the path second. SetHelpRow takes the path before the label, and
    // since both are strings a swapped pair still compiles.
    HelpButton(std::string name, std::string bindingPath) : Name(std::move(name)), BindingPath(std::move(bindingPath)) {}
    std::string Name;
    std::string BindingPath;
};

// The in-game manager of a game scene: HUD, pause, inventory panel, player-control lock, death
// panel, retry and level changes.
class Vorlun_GameManager : public Singleton<Vorlun_GameManager> {
public:
    using Device = Kestrane::Input::InputHandler::Device;

    // Handles set in the editor start out unassigned, so code using them has to allow for an empty
    // one. A field added to one of these structs also needs an entry in that struct's Reflect
    // before code working through the type registry can know about it.
    struct GamePanels {
        engine::Ref<engine::GameObject> PauseGamePanel;
        engine::Ref<engine::GameObject> MainGamePanel;
        engine::Ref<engine::GameObject> TabButtonPanel;
        engine::Ref<engine::GameObject> LightPanel;
        engine::Ref<engine::GameObject> AmmoPanel;
        engine::Ref<engine::GameObject> PaperReadPanel;
        engine::Ref<engine::GameObject> MiscPanel;
        engine::Ref<engine::GameObject> ExaminePanel;
        engine::Ref<engine::GameObject> HintTipsPanel;
        engine::Ref<engine::GameObject> HintMessagePanel;
        engine::Ref<engine::GameObject> InteractPanel;
        engine::Ref<engine::GameObject> HelpKeysPanel;
        engine::Ref<engine::Selectable> DeadFirstButton;
        static void Reflect(engine::TypeBuilder<GamePanels>& type);
    };
    struct UserInterface {
        engine::Ref<engine::CanvasGroup> SaveIcon;
        engine::Ref<engine::Image> Crosshair;
        engine::Ref<engine::Image> ConsoleCursor;
        engine::Ref<engine::Slider> LightSlider;
        engine::Ref<engine::Slider> ValveSlider;
        engine::Ref<engine::Slider> StaminaSlider;
        engine::Ref<engine::Text> HintText;
        engine::Ref<engine::Text> ExamineText;
        engine::Ref<engine::Text> PaperReadText;
        engine::Ref<engine::Text> HealthText;
        engine::Ref<engine::Text> BulletsText;
        engine::Ref<engine::Text> MagazinesText;
        static void Reflect(engine::TypeBuilder<UserInterface>& type);
    };
    struct Popups {
        engine::Ref<engine::GameObject> HintTipsContent;
        engine::Ref<engine::GameObject> QuickMessageContent;
        engine::Ref<engine::GameObject> HintTipsPrefab;
        engine::Ref<engine::GameObject> QuickMessagePrefab;
        static void Reflect(engine::TypeBuilder<Popups>& type);
    };
    struct InteractUI {
        engine::Ref<engine::GameObject> InteractInfoText;
        engine::Ref<engine::GameObject> KeyboardButton1;
        engine::Ref<engine::GameObject> KeyboardButton2;
        static void Reflect(engine::TypeBuilder<InteractUI>& type);
    };
    struct HelpPanelUI {
        engine::Ref<engine::GameObject> HelpButton1;
        engine::Ref<engine::GameObject> HelpButton2;
        engine::Ref<engine::GameObject> HelpButton3;
        engine::Ref<engine::GameObject> HelpButton4;
        static void Reflect(engine::TypeBuilder<HelpPanelUI>& type);
    };

    // ---- Editor-set
    engine::Ref<engine::GameObject> m_PlayerObj;
    std::string sceneLoaderName = "SceneLoader";
    bool pauseTime = false;
    std::string SceneNameToRespawn;
    bool useGreyscale = true;
    float greyscaleFadeSpeed = 5;
    float saveShowTime = 3;
    float consoleCursorSpeed = 7;
    std::shared_ptr<engine::Sprite> QMWarningSprite;
    GamePanels gamePanels;
    Popups popups;
    UserInterface userInterface;
    InteractUI interactUI;
    HelpPanelUI helpUI;
    engine::Ref<Root::Input::InGameInterfaceController> inGameInterface;

    // ---- Run time
    std::string currentScene;
    bool isPaused = false;
    bool isInventoryShown = false;
    bool isHeld = false;
    bool canGrab = false;
    bool isGrabbed = false;
    bool isExamining = false;
    bool isWeaponZooming = false;
    engine::Ref<engine::Volume> postProcessing;
    engine::ColorGrading* colorGrading = nullptr;  // owned by postProcessingProfile
    // This handle keeps alive the object that colorGrading points to. When the profile is replaced
    // or released, that raw pointer must be fetched again or cleared, or it will dangle.
    std::shared_ptr<engine::PostProcessProfile> postProcessingProfile;
    engine::Ref<SaveGameHandler> saveHandler;
    engine::Ref<MenuController> menuUI;
    engine::Ref<CutsceneManager> cutscene;
    engine::Ref<ScriptManager> scriptManager;
    engine::Ref<Player::HealthManager> healthManager;
    // Pause listeners, collected once when the scene starts; each implements IPauseEvent.
    std::vector<engine::Ref<engine::Component>> PauseEvents;
    bool playerLocked = false;
    bool isGamepad = false;

    std::vector<engine::Ref<engine::GameObject>> Notifications;
    std::vector<engine::Ref<engine::GameObject>> HintTipsList;
    // The paths are empty until something assigns them. Each is an owned string, so it does not
    // depend on the lifetime of the list handed to OnInputsUpdated.
    std::string bindPath_Use;
    std::string bindPath_Grab;
    std::string bindPath_Throw;
    std::string bindPath_Rotate;
    std::string bindPath_Cursor;
    std::string ExamineText = "Examine";
    std::string TakeText = "Take";
    std::string PutAwayText = "Put Away";
    std::string RotateText = "Rotate";
    std::string ThrowText = "Throw";
    std::string ShowCursorText = "Show Cursor";

    // The door number at which the player enters the next scene; lives for the process.
    static inline std::optional<int> NextEnterNumber;
    static bool LocalizationEnabled() { return false; }

    // ---- Control
    void LockPlayerControls(bool Controller, bool Interact, bool CursorVisible, int BlurLevel = 0,
                            bool BlurEnable = false, bool ResetBlur = false, int ForceLockLevel = 0);
    // Enables or disables the player script T; false (and an error line) when the rig has none.
    template <typename T>
    bool LockScript(bool enabled) {
        // Filled in by TryGetC as an output argument; it may be dereferenced only after that call
        // has returned true.
        T* script = nullptr;
        ScriptManager* rig = scriptManager.Get();
        // The order matters: the null test on the rig stops evaluation before TryGetC is called on
        // it. A missing rig and a missing script therefore end in the same report and the same
        // false result.
        if (!rig || !rig->TryGetC<T>(script)) {
            ReportMissing("LockScript", "Could not find \"" + ScriptTypeName<T>() + "\" script!");
            return false;
        }
        // The flag is the wanted enabled state, despite the method's name: LockScript<T>(false)
        // switches the script off and LockScript<T>(true) switches it on. The result says only
        // whether the script was found, so a successful disable also returns true.
        script->SetEnabled(enabled);
        return true;
    }
    void ShowCursor(bool state);
    // A one-argument call lands here and turns all three extra flags on. It is not the same as
    // relying on the defaults of the longer overload: ShowInventory(true) passes crosshair and
    // examine as true, whereas ShowInventory(true, true) leaves both false.
    void ShowInventory(bool show) { ShowInventory(show, true, true, true); }
    void ShowInventory(bool show, bool miscPanel, bool crosshair = false, bool examine = false);
    void Unpause();
    void ShowDeadPanel();
    void Retry();
    // Both numbers are optional so that 0 stays distinct from "none given". LoadingRoutine takes a
    // plain int for the load state, so an absent value must be resolved before it is passed on.
    void LoadNextScene(const std::string& scene, std::optional<int> enterNumber, std::optional<int> loadState = {});
    void ChangeScene(const std::string& SceneName);
    void SetBlur(bool /*Enable*/, int /*BlurLevel*/, bool /*Reset*/ = false) {}

    // ---- Input
    void OnPause(const engine::InputActionContext& context);
    void OnInventory(const engine::InputActionContext& context);
    void OnInputsUpdated(Device device, const std::vector<Kestrane::Input::ActionBinding>& bindings);

    // ---- HUD
    void ShowQuickMessage(const std::string& message, const std::string& id, bool isWarning = false);
    // The tips pointer defaults to null, so the body cannot assume that a list exists.
    void ShowHintPopup(const std::string& text, float time = 3,
                       const std::vector<InteractiveItem::MessageTip>* messageTips = nullptr);
    void ShowInteractSprite(int Row, const std::string& KeyName, const std::string& BindingPath);
    void ShowInteractInfo(const std::string& text);
    void HideSprites(int type);
    // No argument has a default, so a caller states all four rows and passes an empty optional for
    // a row without a button.
    void ShowHelpButtons(const std::optional<HelpButton>& help1, const std::optional<HelpButton>& help2,
                         const std::optional<HelpButton>& help3, const std::optional<HelpButton>& help4);
    // The flags precede the texts, so supplying a text means spelling out all four flags. A string
    // literal placed too early converts silently to true instead of failing to compile.
    void ShowExamineSprites(bool btn1 = true, bool btn2 = true, bool btn3 = true, bool btn4 = true,
                            const std::string& putAwayText = {}, const std::string& useText = {});
    // The same trap applies to Read: in ShowPaperExamineSprites(path, true, "Look") the literal
    // becomes Read = true, and examineText keeps its default. The text has to be the fourth
    // argument.
    void ShowPaperExamineSprites(const std::string& BindingPath, bool Rotate, bool Read = true,
                                 const std::string& examineText = {});
    void ShowGrabSprites();
    void ShowExamineName(bool show, const std::string& name);
    void ShowStaminaUI(float start, bool fadeIn = true);
    void ShowSaveIcon();
    void ShowConsoleCursor(bool state);
    void MoveConsoleCursor(engine::Vector2 movement);
    void ShowLightUI(float /*start*/ = 0, bool /*fadeIn*/ = true, std::shared_ptr<engine::Sprite> /*icon*/ = nullptr) {}
    // Type 1 is the stamina bar, which follows the value; the light types change nothing here.
    void UpdateSliderValue(int type, float value);

    void OnCreate() override;
    void OnSceneStarted() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Vorlun_GameManager>& type);

private:
    // T must be a complete type where this is instantiated, because typeid rejects a class that is
    // only forward declared.
    template <typename T>
    static std::string ScriptTypeName() {
        // The registered name is preferred; the lookup gives null for an unregistered type, which
        // then falls through to the name derived from its run-time type information.
        if (const engine::TypeInfo* info = engine::TypeRegistry::Get().Of<T>()) return info->name;
        return engine::detail::ShortTypeName(typeid(T));
    }
    // A missing piece of the scene is logged once per manager; the operation goes on without it.
    void ReportMissing(std::string_view tag, const std::string& text);
    // Binds the two toggles to the facade's actions once it has initialised (it builds them in its
    // own creation, which may come after ours).
    void BindToggleActions();
    // The handler must be a member with the signature shared by OnPause and OnInventory. The
    // returned int has the same type as the stored binding tokens.
    int BindToggle(const char* actionName, void (Vorlun_GameManager::*handler)(const engine::InputActionContext&));
    // Handlers are tied to this object, so a binding must not outlive it; otherwise a later key
    // press would call into a destroyed manager.
    void UnbindToggleActions();
    // The loading scene of a level change is in the scene list; logged when not.
    bool CanLoadThroughLoader(const std::string& scene) const;

    void OnInitTexts();
    // Takes a plain, non-owning pointer, which can be null when it comes from an unassigned
    // handle.
    void SetKey(engine::GameObject* row, const std::string& BindingPath, const std::string& ControlName);
    void SetAllIconsVisible(bool state);
    void SetCrosshair(bool enabled);
    // Shows or hides the inventory panel, reporting a change.
    void SetInventoryPanel(bool show);
    // The listener list is gathered once at scene start, so components created later are not in
    // it. Entries are stored as components, so the IPauseEvent interface has to be obtained from
    // each before it can be notified.
    void TellPauseListeners(bool paused);
    void ClearHintRows();
    void SetHelpRow(engine::GameObject* row, bool show, const std::string& path, const std::string& label);
    // The scene name is taken by value, giving the routine its own copy that stays valid after the
    // caller's string is gone.
    engine::Routine LoadingRoutine(std::string scene, int loadState);

    engine::Ref<FloatingIconManager> floatingIcons_;
    engine::Ref<Kestrane::Helpers::UIFade> hintFader_;
    engine::Ref<Kestrane::Helpers::Fader> staminaFader_;
    engine::Ref<Kestrane::Helpers::Fader> saveFader_;
    engine::Ref<Kestrane::Input::InputHandler> inputFacade_;
    // Tokens start at 0, the value they hold before any binding has been made.
    int pauseToken_ = 0;
    int inventoryToken_ = 0;
    int inputsUpdatedToken_ = 0;
    int inputsInitializedToken_ = 0;
    // Belongs to the instance, not the class, so a newly created manager starts with an empty set
    // and can report the same missing piece again.
    std::set<std::string> reportedMissing_;
};

}  // namespace Vorlun::Systems
