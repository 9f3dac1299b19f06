/*
 * Builds a small but complete game scene for tests of the manager and the scripts around it, and
 * offers helpers for HUD panels, key rows and button taps. SetUp registers the types, then
 * BuildScene creates the objects in scene order: serialization, input facade, player, camera rig,
 * and last the manager with its HUD. Objects whose fields must be set before they come alive are
 * kept inactive until they are filled in. A derived fixture steers this through the three
 * scene-shape fields, which it must set in its constructor, and through Configure. When SetUp
 * returns, input is ready if a facade was wanted, and one more frame has run.
 */
#pragma once

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DynamicObjects/DynamicObjectController.h"
#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/InputTypes.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Managers/MainScripts/InteractManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Camera/CameraBloodEffect.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Engine/Core/Assets.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <memory>
#include <string>

// A game scene: input facade over the bundled actions with an Xbox pad, the player, the camera
// rig with the player scripts, and the manager object with its HUD. Everything is built before
// the first frame so the scene start reaches it.
class GameManagerTest : public testhost::EngineTest {
protected:
    using Manager = Vorlun::Systems::Vorlun_GameManager;
    using InputHandler = Kestrane::Input::InputHandler;
    using Device = InputHandler::Device;

    // The registrations come first because BuildScene already loads a sprite asset and brings the
    // HUD scripts alive.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCoreInputTypes();
        RegisterHudTextTypes();
        RegisterHudStandInTypes();
        RegisterHudManagerTypes();
        BuildScene();
    }

    // Override to adjust the manager before it is created.
    virtual void Configure(Manager& /*m*/) {}

    // The order of creation matters here, since tests depend on which object or component comes
    // first. A test that wants another order on the rig destroys a component, steps, and adds it
    // again.
    void BuildScene() {
        auto* helper = Spawn("Serialization")->AddComponent<Kestrane::Helpers::SerializationHelper>();
        helper->serializationSettings = std::make_shared<Kestrane::Helpers::SerializationSettings>();
        engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
        // Held in a lambda because the facade may be created at one of two points, before the
        // player or after the manager. The object is inactive while its asset, sprites and map are
        // assigned, so the facade has them when it wakes.
        auto spawnFacade = [this] {
            auto* facadeObject = Spawn("InputHandler");
            facadeObject->SetActive(false);
            auto* facade = facadeObject->AddComponent<InputHandler>();
            facade->inputActionAsset = "Input/InputActions";
            facade->inputSprites =
                engine::Assets::Load<Kestrane::Input::CrossPlatformSprites>("Input/CrossPlatformSprites");
            facade->defaultMapString = defaultMap;
            facadeObject->SetActive(true);
        };
        if (withFacade && !facadeAfterManager) spawnFacade();

        player = Spawn("Player");
        player->SetTag("Player");
        controller = player->AddComponent<Vorlun::Player::PlayerController>();
        health = player->AddComponent<Vorlun::Player::HealthManager>();

        Spawn("LookStick")->AddComponent<Root::Input::LookJoystickController>();
        // The rig is a child of the player, so it moves along with it.
        rig = Spawn("CameraRig", player);
        scripts = rig->AddComponent<Vorlun::Systems::ScriptManager>();
        mainCamera = rig->AddComponent<engine::Camera>();
        scripts->MainCamera = mainCamera;
        blood = rig->AddComponent<Vorlun::Player::CameraBloodEffect>();
        look = rig->AddComponent<Vorlun::Player::MouseLook>();
        functions = rig->AddComponent<Vorlun::Player::PlayerFunctions>();
        dynamics = rig->AddComponent<Vorlun::Player::DynamicObjectController>();
        interact = rig->AddComponent<Vorlun::Player::InteractManager>();
        // Examine mode comes after the interact script on the rig. Its pointer goes stale when a
        // test destroys the component, so the test has to store the replacement here.
        examine = rig->AddComponent<Vorlun::Player::ExamineManager>();
        switcher = rig->AddComponent<Vorlun::Player::ItemSwitcher>();


        managerObject = Spawn("GameManager");
        // Inactive until every reference below is set. Otherwise the manager could wake with empty
        // panels and texts.
        managerObject->SetActive(false);
        menu = managerObject->AddComponent<MenuController>();
        menu->panelViewDatas.push_back({"Dead", Panel("DeadPanel", false), {}, false});
        save = managerObject->AddComponent<Vorlun::Systems::SaveGameHandler>();
        cutscene = managerObject->AddComponent<CutsceneManager>();
        icons = managerObject->AddComponent<Vorlun::Systems::FloatingIconManager>();
        manager = managerObject->AddComponent<Manager>();
        manager->m_PlayerObj = player;
        manager->pauseTime = true;
        manager->gamePanels.PauseGamePanel = Panel("PauseGamePanel", false);
        manager->gamePanels.MainGamePanel = Panel("MainGamePanel", true);
        manager->gamePanels.TabButtonPanel = Panel("TabButtonPanel", true);
        manager->gamePanels.MiscPanel = Panel("MiscPanel", true);
        manager->gamePanels.ExaminePanel = Panel("ExaminePanel", true);
        manager->gamePanels.HintTipsPanel = Panel("HintTipsPanel", false);
        manager->gamePanels.HintMessagePanel = Panel("HintMessagePanel", true);
        manager->gamePanels.InteractPanel = Panel("InteractPanel", true);
        manager->gamePanels.HelpKeysPanel = Panel("HelpKeysPanel", false);
        hintText = Panel("HintText", true)->AddComponent<engine::Text>();
        // Panel puts each new object directly under the HUD, so the text is moved below its
        // message panel afterwards.
        hintText->gameObject().SetParent(manager->gamePanels.HintMessagePanel.Get());
        manager->userInterface.HintText = hintText;
        manager->userInterface.ExamineText = Panel("ExamineText", true)->AddComponent<engine::Text>();
        crosshair = Panel("Crosshair", true)->AddComponent<engine::Image>();
        manager->userInterface.Crosshair = crosshair;
        // Starts hidden, unlike most of the panels, so a test can see whether it gets shown.
        stamina = Panel("Stamina", false)->AddComponent<engine::Slider>();
        stamina->gameObject().AddComponent<engine::CanvasGroup>();
        manager->userInterface.StaminaSlider = stamina;
        saveIcon = Panel("SaveIcon", true)->AddComponent<engine::CanvasGroup>();
        manager->userInterface.SaveIcon = saveIcon;
        manager->interactUI.KeyboardButton1 = Row("KeyboardButton1");
        manager->interactUI.KeyboardButton2 = Row("KeyboardButton2");
        manager->interactUI.InteractInfoText = Panel("InteractInfoText", true);
        manager->interactUI.InteractInfoText->AddComponent<engine::Text>();
        manager->helpUI.HelpButton1 = Row("HelpButton1");
        manager->helpUI.HelpButton2 = Row("HelpButton2");
        manager->helpUI.HelpButton3 = Row("HelpButton3");
        manager->helpUI.HelpButton4 = Row("HelpButton4");

        // The prefabs are kept inactive, as they are templates to copy from and not part of the
        // visible HUD.
        auto* messagePrefab = Panel("QuickMessagePrefab", false);
        messagePrefab->AddComponent<Vorlun::UI::Notification>();
        manager->popups.QuickMessagePrefab = messagePrefab;
        manager->popups.QuickMessageContent = Panel("QuickMessageContent", true);
        auto* tipPrefab = Row("HintTipsPrefab");
        // Row makes its object active, so this one has to be switched off by hand to serve as a
        // template.
        tipPrefab->SetActive(false);
        tipPrefab->AddComponent<engine::HorizontalLayoutGroup>();
        manager->popups.HintTipsPrefab = tipPrefab;
        manager->popups.HintTipsContent = Panel("HintTipsContent", true);

        // The last point at which a derived fixture can change the manager before it wakes on the
        // next line.
        Configure(*manager);
        managerObject->SetActive(true);
        if (withFacade && facadeAfterManager) spawnFacade();

        // Waits only with a facade, since without one the condition would have nothing to make it
        // true. The step after it gives the scripts a frame with input ready.
        if (withFacade) RunUntil([] { return InputHandler::InputIsInitialized(); }, 10, "input ready");
        Step();
    }

    // Creates the HUD root on first use, so the first caller decides when it appears in the scene,
    // and every later panel shares it.
    engine::GameObject* Panel(const std::string& name, bool active) {
        if (!hud) hud = Spawn("HUD");
        engine::GameObject* o = Spawn(name, hud);
        o->SetActive(active);
        return o;
    }
    // A key row: glyph image first, label text second.
    engine::GameObject* Row(const std::string& name) {
        // The order of the two children is fixed: Label and Glyph below find them by index, 1 and
        // 0.
        engine::GameObject* row = Panel(name, true);
        Spawn("Glyph", row)->AddComponent<engine::Image>();
        Spawn("Label", row)->AddComponent<engine::Text>();
        return row;
    }
    static std::string Label(engine::GameObject* row) { return row->GetChild(1)->GetComponent<engine::Text>()->text(); }
    static std::string Glyph(engine::GameObject* row) {
        // A row without a sprite gives an empty string, so a test can compare the result without
        // checking for null first.
        auto& sprite = row->GetChild(0)->GetComponent<engine::Image>()->sprite;
        return sprite ? sprite->texture : std::string();
    }
    // An unset reference counts as not active. activeSelf looks at the object's own switch, so a
    // panel below an inactive parent can still give true.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o.Get() && o->activeSelf(); }
    // Makes the context a button callback would receive, 1 for pressed and 0 for released, so a
    // test can call a handler directly.
    static engine::InputActionContext Pressed(bool pressed = true) {
        engine::InputActionContext context;
        context.value = engine::InputValue::Scalar(pressed ? 1.0f : 0.0f);
        return context;
    }
    // Each half gets its own frame. Without the second step the release and the next press could
    // fall into one frame, and two taps in a row might look like one long press.
    void Tap(const char* path) {
        engine::Input().Press(path);
        Step();
        engine::Input().Release(path);
        Step();
    }

    // Scene shape, set by a derived fixture's constructor.
    bool withFacade = true;
    bool facadeAfterManager = false;  // the facade's object comes later in the scene
    // Copied into the facade when it is spawned, so a change made after SetUp has no effect.
    std::string defaultMap = "Default";

    // Plain pointers into the scene, null until BuildScene fills them. The fixture does not delete
    // them; the objects belong to the engine.
    engine::GameObject* hud = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* managerObject = nullptr;
    Vorlun::Player::PlayerController* controller = nullptr;
    Vorlun::Player::HealthManager* health = nullptr;
    Vorlun::Systems::ScriptManager* scripts = nullptr;
    engine::Camera* mainCamera = nullptr;
    Vorlun::Player::CameraBloodEffect* blood = nullptr;
    Vorlun::Player::MouseLook* look = nullptr;
    Vorlun::Player::PlayerFunctions* functions = nullptr;
    Vorlun::Player::DynamicObjectController* dynamics = nullptr;
    Vorlun::Player::InteractManager* interact = nullptr;
    Vorlun::Player::ExamineManager* examine = nullptr;
    Vorlun::Player::ItemSwitcher* switcher = nullptr;
    MenuController* menu = nullptr;
    Vorlun::Systems::SaveGameHandler* save = nullptr;
    CutsceneManager* cutscene = nullptr;
    Vorlun::Systems::FloatingIconManager* icons = nullptr;
    Manager* manager = nullptr;
    engine::Text* hintText = nullptr;
    engine::Image* crosshair = nullptr;
    engine::Slider* stamina = nullptr;
    engine::CanvasGroup* saveIcon = nullptr;
};
