/*
 * Adds the scrap, recycler and engine types to the engine's type registry, each under a text name.
 */
#include "Root/Scrap/ScrapTypes.h"

#include "Root/Hints/Scripts/ScrapController.h"
#include "Root/Scrap/Scripts/EngineController.h"
#include "Root/Scrap/Scripts/EngineSlotController.h"
#include "Root/Scrap/Scripts/ScrapRecyclerController.h"
#include "Root/Ui/InGameUi/ScrapRecyclerUIController.h"

#include "Engine/Core/TypeRegistry.h"

// The registered names are plain strings apart from the C++ names, so renaming a class does not
// change the name it is found by.
void RegisterScrapTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Root::Hints::Scripts::ScrapController>("ScrapController");
    registry.Add<Root::Ui::InGameUi::ScrapRecyclerUIController>("ScrapRecyclerUIController");
    registry.Add<Root::Scrap::Scripts::ScrapRecyclerController>("ScrapRecyclerController");
    registry.Add<Root::Scrap::Scripts::EngineController>("EngineController");
    registry.Add<Root::Scrap::Scripts::EngineSlotController>("EngineSlotController");
}
