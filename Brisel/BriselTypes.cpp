/*
 * Enters the two scene components in the engine's type registry under text names that are written
 * out separately from the class names.
 */
#include "Brisel/BriselTypes.h"

#include "Brisel/AtTrackingInitController.h"
#include "Brisel/PushesInitializerController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterBriselTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Brisel::AtTrackingInitController>("AtTrackingInitController");
    registry.Add<Brisel::PushesInitializerController>("PushesInitializerController");
}
