/*
 * Enters the drag and water component types into the type registry under fixed names, and adds a
 * reset hook for the drag state held in statics.
 */
#include "Core/Base/DragRigidbody/DragTypes.h"

#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/DragRigidbody/DragSound.h"
#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/Triggers/Water/WaterPlayerExit.h"
#include "Core/Base/Triggers/Water/WaterTrigger.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterDragTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Player::DragRigidbody>("DragRigidbody");
    registry.Add<Vorlun::Systems::DraggableObject>("DraggableObject");
    registry.Add<Vorlun::Systems::DragSound>("DragSound");
    registry.Add<Vorlun::Systems::WaterTrigger::WaterFoamClass>("WaterTrigger.WaterFoamClass");
    registry.Add<Vorlun::Systems::WaterTrigger>("WaterTrigger");
    registry.Add<Vorlun::Systems::WaterPlayerExit>("WaterPlayerExit");

    // The flag lets the function run again without adding a second hook. The hook empties both
    // statics together, since the stored layer only means something while a prop is in hand.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::RegisterResetHook([] {
            Vorlun::Player::DragRigidbody::objectHeld.Reset();
            Vorlun::Player::DragRigidbody::objectLayer = 0;
        });
    }
}
