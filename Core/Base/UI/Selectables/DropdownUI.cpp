/*
 * Converts between a dropdown's selection and the text stored for an option, in either of two
 * forms set by useOptionName: the index as a number, or the entry's text. GetValue writes that
 * form and Assign reads it back, so changing useOptionName on an option with stored values changes
 * how they are read. Changes the control reports go through ReportChange to the options.
 */
#include "Core/Base/UI/Selectables/DropdownUI.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/UI/Dropdown.h"

void DropdownUI::OnCreate() {
    engine::Dropdown* control = dropdown.Get();
    if (!control) {
        engine::LogError("DropdownUI", "Dropdown Component in \"" + gameObject().name() + "\" is not assigned!");
        return;
    }
    changeToken_ = control->onValueChanged.AddListener(*this, [this](int) { ReportChange(); });
}

void DropdownUI::OnDestroy() {
    if (engine::Dropdown* control = dropdown.Get()) control->onValueChanged.RemoveListener(changeToken_);
    changeToken_ = 0;
}

std::string DropdownUI::GetValue() const {
    const engine::Dropdown* control = dropdown.Get();
    if (!control) return {};
    if (!useOptionName) return engine::NumberText::Format(std::int64_t{control->value()});
    // Without entries there is no text to index.
    if (control->options.empty()) return {};
    return control->options[static_cast<size_t>(control->value())].text;
}

bool DropdownUI::Assign(std::string_view value, bool notify) {
    engine::Dropdown* control = dropdown.Get();
    if (!control) return false;
    int index = -1;
    if (useOptionName) {
        // The first match wins, so of two entries with the same text only the earlier can be
        // restored by name.
        for (size_t i = 0; i < control->options.size(); ++i)
            if (control->options[i].text == value) {
                index = static_cast<int>(i);
                break;
            }
    } else if (std::optional<std::int32_t> parsed = engine::NumberText::ParseInt(value)) {
        // With 4 entries "3" is accepted, while "4" and "-1" leave index at -1 and are refused
        // before the control is touched.
        if (*parsed >= 0 && *parsed < static_cast<int>(control->options.size())) index = *parsed;
    }
    if (index < 0) return false;
    if (notify)
        control->SetValue(index);
    else
        control->SetValueWithoutNotify(index);
    control->RefreshShownValue();
    return true;
}

void DropdownUI::SetDropdownValues(const std::vector<std::string>& options) {
    engine::Dropdown* control = dropdown.Get();
    if (!control) return;
    control->ClearOptions();
    control->AddOptions(options);
    control->RefreshShownValue();
}

void DropdownUI::Reflect(engine::TypeBuilder<DropdownUI>& type) {
    type.Base<OptionBehaviour>();
    type.Field("dropdown", &DropdownUI::dropdown);
    type.Field("useOptionName", &DropdownUI::useOptionName);
}
