/*
 * Registers the door and hint types with the engine's type registry, doors first, each under a
 * fixed name string. It is one straight run of Add calls, and the order counts where a record type
 * is held by another type.
 */
#include "Root/Hints/HintsTypes.h"

#include "Root/Doors/Scripts/DoorController.h"
#include "Root/Doors/Scripts/DoorsManagerController.h"
#include "Root/Doors/Scripts/EnterDoorController.h"
#include "Root/Hints/Scripts/HintTargetController.h"
#include "Root/Hints/Scripts/HintTargetLabel.h"
#include "Root/Hints/Scripts/HintsManagerController.h"
#include "Root/Hints/Scripts/HintsManagerUIController.h"
#include "Root/Hints/Scripts/TaskDescriptionUIController.h"
#include "Root/Hints/Scripts/TasksManagerController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterHintsTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    using namespace Root::Hints::Scripts;
    using namespace Root::Doors::Scripts;
    registry.Add<EnterDoorController>("EnterDoorController");
    // Records before the types that hold them.
    registry.Add<DoorsManagerController::DoorWrapped>("DoorWrapped");
    registry.Add<DoorsManagerController>("DoorsManagerController");
    // The same order applies here: WrappedDoorItem goes in ahead of DoorController. Its registered
    // name, like that of DoorWrapped, leaves out the enclosing class.
    registry.Add<DoorController::WrappedDoorItem>("WrappedDoorItem");
    registry.Add<DoorController>("DoorController");

    registry.Add<TasksManagerController>("TasksManagerController");
    registry.Add<TaskDescriptionUIController>("TaskDescriptionUIController");
    registry.Add<HintsManagerController>("HintsManagerController");
    registry.Add<HintsManagerUIController>("HintsManagerUIController");
    registry.Add<HintTargetController>("HintTargetController");
    registry.Add<HintTargetLabel>("HintTargetLabel");
}
