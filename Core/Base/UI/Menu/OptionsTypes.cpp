/*
 * Enters the classes behind the options panel into the engine's shared type registry, each under a
 * fixed text name. The names are literals, so renaming a class in C++ does not change the name it
 * is registered by. A further widget or option class needs its own Add call here, along with its
 * header, before the registry knows it through this function.
 */
#include "Core/Base/UI/Menu/OptionsTypes.h"

#include "Core/Base/UI/Menu/OptionObject.h"
#include "Core/Base/UI/Menu/OptionSection.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "Core/Base/UI/Menu/TabViewData.h"
#include "Core/Base/UI/Selectables/DropdownEvents.h"
#include "Core/Base/UI/Selectables/DropdownLink.h"
#include "Core/Base/UI/Selectables/DropdownUI.h"
#include "Core/Base/UI/Selectables/OptionBehaviour.h"
#include "Core/Base/UI/Selectables/SelectUI.h"
#include "Core/Base/UI/Selectables/SliderUI.h"
#include "Core/Base/UI/Selectables/ToggleUI.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterOptionsTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<TabViewData>("TabViewData");
    registry.Add<OptionObject>("OptionObject");
    registry.Add<OptionSection>("OptionSection");
    registry.Add<OptionsController>("OptionsController");
    registry.Add<OptionBehaviour>("OptionBehaviour");
    registry.Add<DropdownUI>("DropdownUI");
    registry.Add<SliderUI>("SliderUI");
    registry.Add<ToggleUI>("ToggleUI");
    registry.Add<DropdownLink>("DropdownLink");
    registry.Add<DropdownEvents>("DropdownEvents");
    registry.Add<SelectUI>("SelectUI");
}
