#pragma once

#include "Core/Base/UI/Selectables/OptionBehaviour.h"

#include "Engine/Core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Dropdown;
}

// An option shown as a dropdown: the value is the chosen index, or the chosen entry's text.
class DropdownUI : public OptionBehaviour {
public:
    engine::Ref<engine::Dropdown> dropdown;
    // The value is the entry's text rather than its index.
    bool useOptionName = false;

    std::string GetValue() const override;
    // Replaces the entries.
    void SetDropdownValues(const std::vector<std::string>& options);

    void OnCreate() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DropdownUI>& type);

protected:
    bool Assign(std::string_view value, bool notify) override;

private:
    int changeToken_ = 0;
};
