/*
 * Adds component types and the records they hold to the engine's type registry, each under a fixed
 * name. Both functions fetch the same registry object and work only through its Add calls, in an
 * order that puts record types ahead of the types containing them. The first function also
 * installs one reset hook for a static counter of the game manager. The strings matter beyond this
 * code: a type's registered name can be compared at run time, as HasPlank in InteractManager.cpp
 * does.
 */
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DynamicObjects/DynamicObjectController.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"
#include "Core/Base/Managers/MainScripts/DefaultTimeScale.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/InteractManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/Triggers/TriggerHint.h"
#include "Core/Base/UI/FloatingIcon/FloatingIcon.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterHudManagerTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    using Manager = Vorlun::Systems::Vorlun_GameManager;
    // Records before the types that hold them.
    registry.Add<Manager::GamePanels>("GamePanels");
    registry.Add<Manager::UserInterface>("UserInterface");
    registry.Add<Manager::Popups>("Popups");
    registry.Add<Manager::InteractUI>("InteractUI");
    registry.Add<Manager::HelpPanelUI>("HelpPanelUI");

    registry.Add<Vorlun::Systems::ScriptManager>("ScriptManager");
    registry.Add<Manager>("Vorlun_GameManager");
    registry.Add<Vorlun::Systems::DefaultTimeScale>("DefaultTimeScale");
    registry.Add<Vorlun::Systems::TriggerHint>("TriggerHint");
    registry.Add<Vorlun::Systems::FloatingIconManager>("FloatingIconManager");
    registry.Add<Vorlun::UI::FloatingIcon>("FloatingIcon");

    // The flag is static, so it outlives the call: a second call runs the Add lines again but does
    // not install a second hook.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // NextEnterNumber is a static member, shared by all managers and not tied to the life of
        // one, so it needs clearing from here. The lambda captures nothing and stays valid after
        // this function returns.
        engine::RegisterResetHook([] {
            Manager::NextEnterNumber.reset();
        });
    }
}

void RegisterHudStandInTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<MenuController>("MenuController");
    registry.Add<CutsceneManager>("CutsceneManager");
    registry.Add<UIFadePanel>("UIFadePanel");
    registry.Add<Vorlun::Systems::SaveGameHandler>("SaveGameHandler");
    // The nine records nested in PlayerController carry its name and a dot as prefix, and all of
    // them precede PlayerController itself. A new settings record belongs in this group, above
    // that line.
    registry.Add<Vorlun::Player::PlayerController::BasicSettings>("PlayerController.BasicSettings");
    registry.Add<Vorlun::Player::PlayerController::ControllerFeatures>("PlayerController.ControllerFeatures");
    registry.Add<Vorlun::Player::PlayerController::ControllerSettings>("PlayerController.ControllerSettings");
    registry.Add<Vorlun::Player::PlayerController::SlidingSettings>("PlayerController.SlidingSettings");
    registry.Add<Vorlun::Player::PlayerController::PlayerStamina>("PlayerController.PlayerStamina");
    registry.Add<Vorlun::Player::PlayerController::ControllerAutoMove>("PlayerController.ControllerAutoMove");
    registry.Add<Vorlun::Player::PlayerController::ControllerAdjustments>("PlayerController.ControllerAdjustments");
    registry.Add<Vorlun::Player::PlayerController::CameraHeadBob>("PlayerController.CameraHeadBob");
    registry.Add<Vorlun::Player::PlayerController::ArmsHeadBob>("PlayerController.ArmsHeadBob");
    registry.Add<Vorlun::Player::PlayerController>("PlayerController");
    registry.Add<Vorlun::Player::MouseLook>("MouseLook");
    registry.Add<Vorlun::Player::PlayerFunctions>("PlayerFunctions");
    registry.Add<Vorlun::Player::DynamicObjectController>("DynamicObjectController");
    registry.Add<Vorlun::Player::InteractManager>("InteractManager");
    registry.Add<Vorlun::Player::ExamineManager>("ExamineManager");
    registry.Add<Vorlun::Systems::Inventory>("Inventory");
    registry.Add<Vorlun::Player::ItemSwitcher>("ItemSwitcher");
    // InteractiveItem keeps a vector of these tips, so the tip type goes in first. Unlike the
    // PlayerController records it is registered without the outer type's name.
    registry.Add<Vorlun::Systems::InteractiveItem::MessageTip>("MessageTip");
    registry.Add<Vorlun::Systems::InteractiveItem>("InteractiveItem");
    // Same rule again: the nested record precedes the controller that declares it.
    registry.Add<Root::Input::InGameInterfaceController::UseButtonImage>("InGameInterfaceController.UseButtonImage");
    registry.Add<Root::Input::InGameInterfaceController>("InGameInterfaceController");
}
