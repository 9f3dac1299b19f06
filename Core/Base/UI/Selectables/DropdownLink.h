#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace engine {
class Dropdown;
}

// A preset dropdown over a group of dropdowns (a quality preset over texture, shadows and
// anti-aliasing): choosing a preset sets them all; moving one by hand shows `differentValue`.
class DropdownLink : public engine::Component {
public:
    engine::Ref<engine::Dropdown> dropdown;
    std::vector<engine::Ref<engine::Dropdown>> linkedDropdowns;
    // The preset entry that stands for linked dropdowns that disagree.
    int differentValue = 0;

    // Run time. The main-driven phase lasts while the linked dropdowns are being set from the
    // preset; it ends when each shows what it was given, whether or not it had to change, so a
    // preset the group already shows does not leave it latched.
    bool mainChange = false;
    bool linkedChange = false;
    int timesChanged = 0;

    // The preset as the group shows it: their common index, else differentValue. Sets nothing else.
    void Refresh();

    void OnCreate() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DropdownLink>& type);

private:
    void OnMainChanged(int index);
    void OnLinkedChanged();
    bool LinkedShowTargets() const;

    std::vector<int> targets_;
    int mainToken_ = 0;
    std::vector<int> linkedTokens_;
};
