#include "Core/Base/UI/Menu/MenuController.h"

#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Selectable.h"

void MenuController::ResetPanels() { currentPanel_.clear(); }

void MenuController::ShowGeneralMenu() {}

void MenuController::ShowPanel(const std::string& tag) { currentPanel_ = tag; }

void MenuController::FirstOrAltButton(engine::Selectable* first, engine::Selectable* alt, bool sendMessage,
                                      bool activeCheck) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    events->SetSelectedGameObject(nullptr);
    auto usable = [activeCheck](engine::Selectable* s) {
        return s && s->IsInteractable() && (!activeCheck || s->gameObject().activeInHierarchy());
    };
    engine::Selectable* chosen = usable(first) ? first : usable(alt) ? alt : nullptr;
    if (!chosen) return;
    events->SetSelectedGameObject(&chosen->gameObject());
    if (sendMessage) chosen->gameObject().SendMessage("Select");
}

void MenuController::Reflect(engine::TypeBuilder<MenuController>& type) {
    type.Field("optionsShown", &MenuController::optionsShown);
    type.Method("ResetPanels", &MenuController::ResetPanels);
    type.Method("ShowGeneralMenu", &MenuController::ShowGeneralMenu);
}
