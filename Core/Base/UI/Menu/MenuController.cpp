#include "Core/Base/UI/Menu/MenuController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Selectable.h"

#include <algorithm>

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void MenuController::ResetPanels() {
    if (!currentPanel_.empty()) {
        auto panel = std::find_if(panelViewDatas.begin(), panelViewDatas.end(),
                                  [this](const PanelViewData& p) { return p.PanelTag == currentPanel_; });
        if (panel != panelViewDatas.end()) {
            for (const engine::Ref<engine::GameObject>& button : panel->GamepadButtons) SetActive(button, false);
            SetActive(panel->PanelObject, false);
        }
    }
    currentPanel_.clear();
    optionsShown = false;
    SetActive(GeneralPanel, true);
}

void MenuController::ShowGeneralMenu() {}

// Placeholder until the controls list lands.
void MenuController::ApplyChanges() {}

void MenuController::ShowPanel(const std::string& tag) {
    auto panel = std::find_if(panelViewDatas.begin(), panelViewDatas.end(),
                              [&tag](const PanelViewData& p) { return p.PanelTag == tag; });
    if (panel == panelViewDatas.end()) return;
    currentPanel_ = panel->PanelTag;
    SetActive(panel->PanelObject, true);
    for (const engine::Ref<engine::GameObject>& button : panel->GamepadButtons) SetActive(button, true);
    optionsShown = panel->IsSettings;
}

void MenuController::PanelViewData::Reflect(engine::TypeBuilder<PanelViewData>& type) {
    type.Field("PanelTag", &PanelViewData::PanelTag);
    type.Field("PanelObject", &PanelViewData::PanelObject);
    type.Field("GamepadButtons", &PanelViewData::GamepadButtons);
    type.Field("IsSettings", &PanelViewData::IsSettings);
}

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
    type.Field("GeneralPanel", &MenuController::GeneralPanel);
    type.Field("panelViewDatas", &MenuController::panelViewDatas);
    type.Field("optionsShown", &MenuController::optionsShown);
    type.Method("ShowPanel", &MenuController::ShowPanel);
    type.Method("ResetPanels", &MenuController::ResetPanels);
    type.Method("ShowGeneralMenu", &MenuController::ShowGeneralMenu);
}
