/*
 * Fills the type registry by calling one registration function per subsystem, in a fixed sequence.
 * The calls pass nothing to each other, and what links them is their order: a group whose types
 * refer to another group's types comes after it. Sorting the list by name would break that, so a
 * new group belongs below the groups it refers to.
 */
#include "Core/GameTypes.h"

#include "Brisel/BriselTypes.h"
#include "Core/Base/ArmsItems/Item/LightItemTypes.h"
#include "Core/Base/ArmsItems/Weapon/WeaponTypes.h"
#include "Core/Base/DragRigidbody/DragTypes.h"
#include "Core/Base/DynamicObjects/DynamicObjectTypes.h"
#include "Core/Base/Interact/ExamineTypes.h"
#include "Core/Base/Interact/InteractTypes.h"
#include "Core/Base/Interact/Misc/DeviceTypes.h"
#include "Core/Base/Interact/Misc/Locks/LockTypes.h"
#include "Core/Base/Interact/Misc/VCR/VCRTypes.h"
#include "Core/Base/Managers/Input/InputTypes.h"
#include "Core/Base/Managers/Json/JsonTypes.h"
#include "Core/Base/Managers/MainScripts/GameManagerTypes.h"
#include "Core/Base/Managers/SaveLoad/SaveLoadTypes.h"
#include "Core/Base/Misc/MiscTypes.h"
#include "Core/Base/NPC/NPCTypes.h"
#include "Core/Base/Player/Body/PlayerBodyTypes.h"
#include "Core/Base/Player/Controller/ControllerTypes.h"
#include "Core/Base/Player/PlayerHealthTypes.h"
#include "Core/Base/Player/PlayerLookTypes.h"
#include "Core/Base/SceneManagment/SceneManagmentTypes.h"
#include "Core/Base/Triggers/Cutscene/CutsceneTypes.h"
#include "Core/Base/Triggers/TriggerTypes.h"
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Base/UI/Inventory/InventoryTypes.h"
#include "Core/Base/UI/Menu/MenuTypes.h"
#include "Core/Base/UI/Menu/OptionsTypes.h"
#include "Core/Scriptables/SurfaceTypes.h"
#include "Root/Ads/AdsTypes.h"
#include "Root/Electricity/ElectricityTypes.h"
#include "Root/Equipment/EquipmentTypes.h"
#include "Root/Hints/HintsTypes.h"
#include "Root/Scrap/ScrapTypes.h"
#include "Root/Train/TrainTypes.h"
#include "Root/Ui/InGameUi/InGameUiTypes.h"

// There is no condition, return value or guard against a second call here: each call to this
// function runs the whole list again from the top. A group left out of the list is not registered
// by this function.
void RegisterGameTypes() {
    RegisterCoreInputTypes();
    RegisterHudTextTypes();
    RegisterPlayerHealthTypes();
    // The player's pieces and the stand-ins of later subsystems first: the HUD's types refer to them.
    RegisterControllerTypes();
    RegisterHudStandInTypes();
    RegisterHudManagerTypes();
    RegisterPlayerLookTypes();
    RegisterBriselTypes();
    RegisterPlayerBodyTypes();
    RegisterElectricityTypes();
    // The surface database before the weapons, footsteps and props that refer to it.
    RegisterSurfaceTypes();
    RegisterInventoryTypes();
    // Has to stay below RegisterSurfaceTypes, as must the later groups that name surfaces.
    RegisterWeaponTypes();
    RegisterLightItemTypes();
    RegisterMiscTypes();
    RegisterSaveLoadTypes();
    RegisterJsonTypes();
    RegisterSceneManagmentTypes();
    RegisterInteractTypes();
    RegisterExamineTypes();
    RegisterDragTypes();
    RegisterTriggerTypes();
    RegisterDynamicObjectTypes();
    RegisterLockTypes();
    RegisterDeviceTypes();
    RegisterVCRTypes();
    RegisterOptionsTypes();
    RegisterMenuTypes();
    RegisterCutsceneTypes();
    RegisterScrapTypes();
    RegisterHintsTypes();
    RegisterEquipmentTypes();
    RegisterTrainTypes();
    RegisterInGameUiTypes();
    RegisterAdsTypes();
    RegisterNPCTypes();
}
