#include "Core/Base/UI/Menu/OptionsController.h"

#include "Core/Base/UI/Menu/UITabButton.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Selectable.h"

// Placeholders until the options panel lands.
void OptionsController::SelectTab(int tab) {
    if (tab >= 0 && tab < static_cast<int>(optionTabs.size())) currentTab = tab;
}

void OptionsController::ReSelectTab() {}

void OptionsController::ApplyOptions() {}

void OptionsController::Reflect(engine::TypeBuilder<OptionsController>& type) {
    type.Field("options", &OptionsController::options);
    type.Field("optionTabs", &OptionsController::optionTabs);
    type.Method("ApplyOptions", &OptionsController::ApplyOptions);
}
