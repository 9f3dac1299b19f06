/*
 * Steps a text label through a list of items. Navigation input arrives through a subscription held
 * from OnCreate to OnDestroy and acts only while the component is selected; SetValue works
 * regardless of selection. Both change index and then call Show.
 */
#include "Core/Base/UI/Selectables/SelectUI.h"

#include "Core/Base/UI/Selectables/NavigateSubscription.h"

#include "Engine/UI/TextLabel.h"

void SelectUI::OnCreate() {
    // The handler holds a Ref rather than a bare pointer, so a call after this component is gone
    // does nothing.
    engine::Ref<SelectUI> self(this);
    navigateToken_ = NavigateSubscription::Subscribe(navigateFacade_, [self](engine::Vector2 value) {
        if (SelectUI* select = self.Get()) select->OnNavigate(value.x);
    });
}

void SelectUI::OnDestroy() { NavigateSubscription::Unsubscribe(navigateFacade_, navigateToken_); }

void SelectUI::OnStart() { Show(); }

void SelectUI::OnSelect(engine::BaseEventData&) { isSelected = true; }
void SelectUI::OnDeselect(engine::BaseEventData&) { isSelected = false; }
void SelectUI::OnDisable() { isSelected = false; }

void SelectUI::OnNavigate(float x) {
    if (!isSelected || Items.empty()) return;
    const int count = static_cast<int>(Items.size());
    // With 3 items, right from index 2 gives 0 and left from index 0 gives 2. Input from -0.1 to
    // 0.1 leaves the index alone.
    if (x > 0.1f)
        index = index + 1 >= count ? 0 : index + 1;
    else if (x < -0.1f)
        index = index - 1 < 0 ? count - 1 : index - 1;
    Show();
}

void SelectUI::SetValue(int value) {
    if (value < 0 || value >= static_cast<int>(Items.size())) return;
    index = value;
    Show();
}

void SelectUI::Show() {
    engine::TextLabel* label = itemsText.Get();
    // An authored index outside the items leaves the label's text as it was.
    if (!label || index < 0 || index >= static_cast<int>(Items.size())) return;
    if (label->text() != Items[static_cast<size_t>(index)]) label->SetText(Items[static_cast<size_t>(index)]);
}

void SelectUI::Reflect(engine::TypeBuilder<SelectUI>& type) {
    type.Field("Items", &SelectUI::Items);
    type.Field("itemsText", &SelectUI::itemsText);
    type.Field("index", &SelectUI::index);
    type.Method("SetValue", &SelectUI::SetValue);
}
