/*
 * Keeps a preset dropdown and its group in step through value listeners on both sides. A change of
 * the preset goes to OnMainChanged, which writes its index to the group; a change in the group
 * goes to OnLinkedChanged, which can move the preset to differentValue. Since each side's writes
 * raise reports on the other, the mainChange and linkedChange flags tell the handlers where a
 * change began. Refresh works outside this exchange and only updates the preset.
 */
#include "Core/Base/UI/Selectables/DropdownLink.h"

#include "Engine/UI/Dropdown.h"

#include <algorithm>

void DropdownLink::OnCreate() {
    if (engine::Dropdown* main = dropdown.Get())
        mainToken_ = main->onValueChanged.AddListener(*this, [this](int index) { OnMainChanged(index); });
    linkedTokens_.clear();
    for (const auto& linked : linkedDropdowns) {
        engine::Dropdown* control = linked.Get();
        // An empty slot still gets a 0, so that linkedTokens_[i] belongs to linkedDropdowns[i]
        // when OnDestroy removes the listeners.
        linkedTokens_.push_back(control ? control->onValueChanged.AddListener(*this, [this](int) { OnLinkedChanged(); }) : 0);
    }
}

void DropdownLink::OnDestroy() {
    if (engine::Dropdown* main = dropdown.Get()) main->onValueChanged.RemoveListener(mainToken_);
    for (size_t i = 0; i < linkedDropdowns.size() && i < linkedTokens_.size(); ++i)
        if (engine::Dropdown* control = linkedDropdowns[i].Get()) control->onValueChanged.RemoveListener(linkedTokens_[i]);
    linkedTokens_.clear();
}

void DropdownLink::OnMainChanged(int index) {
    if (linkedChange) {
        linkedChange = false;  // the preset was moved by a linked change
        return;
    }
    mainChange = true;
    timesChanged = 0;
    targets_.assign(linkedDropdowns.size(), 0);
    for (size_t i = 0; i < linkedDropdowns.size(); ++i) {
        engine::Dropdown* control = linkedDropdowns[i].Get();
        if (!control) continue;
        const int count = static_cast<int>(control->options.size());
        // The control keeps the index within its entries.
        targets_[i] = std::clamp(std::min(index, count), 0, std::max(count - 1, 0));
        control->SetValue(targets_[i]);
        control->RefreshShownValue();
    }
    if (LinkedShowTargets()) {
        mainChange = false;
        timesChanged = 0;
    }
}

void DropdownLink::OnLinkedChanged() {
    if (mainChange) {
        ++timesChanged;
        if (LinkedShowTargets()) {
            mainChange = false;
            timesChanged = 0;
        }
        return;
    }
    engine::Dropdown* main = dropdown.Get();
    // With the preset already on differentValue there is nothing to move.
    if (!main || main->value() == differentValue) return;
    // Must be set before SetValue, whose report re-enters OnMainChanged. Without it, moving one
    // dropdown by hand would push differentValue onto the whole group.
    linkedChange = true;
    main->SetValue(differentValue);
    main->RefreshShownValue();
    // When the preset could not move (differentValue beyond its entries) no report came back.
    linkedChange = false;
}

bool DropdownLink::LinkedShowTargets() const {
    for (size_t i = 0; i < linkedDropdowns.size() && i < targets_.size(); ++i)
        if (const engine::Dropdown* control = linkedDropdowns[i].Get(); control && control->value() != targets_[i]) return false;
    return true;
}

void DropdownLink::Refresh() {
    engine::Dropdown* main = dropdown.Get();
    if (!main) return;
    int shown = differentValue;
    const engine::Dropdown* first = linkedDropdowns.empty() ? nullptr : linkedDropdowns.front().Get();
    if (first) {
        // Indices 2, 2, 2 show 2, while 2, 1, 2 show differentValue. Empty slots are skipped,
        // except the first: it is the yardstick, and without it the preset falls back to
        // differentValue.
        const bool same = std::all_of(linkedDropdowns.begin(), linkedDropdowns.end(), [&](const auto& linked) {
            const engine::Dropdown* control = linked.Get();
            return !control || control->value() == first->value();
        });
        if (same) shown = first->value();
    }
    // Without a report: the preset must not drive the group it only mirrors here.
    main->SetValueWithoutNotify(shown);
    main->RefreshShownValue();
}

void DropdownLink::Reflect(engine::TypeBuilder<DropdownLink>& type) {
    type.Field("dropdown", &DropdownLink::dropdown);
    type.Field("linkedDropdowns", &DropdownLink::linkedDropdowns);
    type.Field("differentValue", &DropdownLink::differentValue);
}
