#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

#include <string>
#include <vector>

namespace engine {
class TextLabel;
}

// A left/right text selector of the menus, bound to no option: while selected, a sideways
// "Navigate" steps through `Items`, wrapping at both ends.
class SelectUI : public engine::Component, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    std::vector<std::string> Items;
    engine::Ref<engine::TextLabel> itemsText;
    int index = 0;
    bool isSelected = false;

    // Shows item `value`; an index outside the items is ignored.
    void SetValue(int value);
    // The sideways input.
    void OnNavigate(float x);

    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<SelectUI>& type);

private:
    void Show();
    engine::Ref<engine::Component> navigateFacade_;
    int navigateToken_ = 0;
};
