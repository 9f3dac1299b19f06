/*
 * Holds a list of options and a chosen index, mirrors the choice on a caption and opens or closes
 * a copied list object. Value changes go through Set, which clamps, updates the caption and then
 * notifies. Clicks and submits open the list; cancelling, picking an option or disabling the
 * dropdown closes it.
 */
#include "Engine/UI/Dropdown.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::OptionData::Reflect(TypeBuilder<OptionData>& type) {
    type.Field("text", &OptionData::text);
    type.Field("image", &OptionData::image);
}

int Dropdown::Clamp(int v) const {
    // std::clamp needs its upper bound not to lie below the lower one, and an empty list would
    // make it -1. With three options, 7 becomes 2.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// Clamped again on reading, because options is public and may have shrunk since value_ was stored.
int Dropdown::value() const { return Clamp(value_); }

void Dropdown::Set(int v, bool notify) {
    int next = Clamp(v);
    // Compared with the clamped value: a stored 5 with three options reads as 2, so setting 2
    // notifies nobody.
    bool changed = next != value();
    value_ = next;
    // Runs even when the index is unchanged, since the option behind it may differ, and before the
    // listeners so they see the new caption.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(next);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::RefreshShownValue() {
    const OptionData* option = options.empty() ? nullptr : &options[static_cast<size_t>(value())];
    if (Text* t = captionText.Get()) t->SetText(option ? option->text : std::string());
    if (Image* i = captionImage.Get()) {
        i->sprite = option ? option->image : nullptr;
        // An image without a sprite is switched off.
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back(OptionData{t, nullptr});
}

void Dropdown::ClearOptions() {
    // Neither this nor AddOptions touches the caption or notifies; call RefreshShownValue
    // afterwards to show the new options.
    options.clear();
    value_ = 0;
}

void Dropdown::Show() {
    if (expanded_ || !IsInteractable()) return;
    // Set before the copy is made, so a Show call from a component on the new list returns at
    // once.
    expanded_ = true;
    if (GameObject* tmpl = listTemplate.Get()) {
        // Null when refused (the parent lies inside the template); the refusal is logged.
        if (GameObject* copy = Runtime::Get().Instantiate(*tmpl, gameObject().parent() ? gameObject().parent() : nullptr)) {
            copy->SetName("Dropdown List");
            copy->SetActive(true);
            list_ = Ref<GameObject>(copy);
        }
    }
    Observe(ObservationKind::Popup, gameObject().name() + ": list shown");
}

void Dropdown::Hide() {
    if (!expanded_) return;
    expanded_ = false;
    if (GameObject* l = list_.Get()) Runtime::Get().Destroy(l);
    list_ = nullptr;
}

void Dropdown::SelectOption(int index) {
    // Listeners of the value run while the list still exists. Picking the current option notifies
    // nobody but still closes the list.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) Show();
}
void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // During teardown the list goes with the scene.
    if (IsPendingDestroy()) expanded_ = false;
    else Hide();
}

void Dropdown::Reflect(TypeBuilder<Dropdown>& type) {
    type.Base<Selectable>();
    type.Field("options", &Dropdown::options);
    // Binds the raw field, so an index written here is not clamped until it is read through
    // value().
    type.Field("value", &Dropdown::value_);
    type.Field("captionText", &Dropdown::captionText);
    type.Field("captionImage", &Dropdown::captionImage);
    type.Field("template", &Dropdown::listTemplate);
    type.Field("onValueChanged", &Dropdown::onValueChanged);
}

}  // namespace engine
