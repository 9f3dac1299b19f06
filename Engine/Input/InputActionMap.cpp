/*
 * Keeps an ordered list of actions and passes enable and disable calls on to them. The map stores
 * no enabled flag of its own, so its state is worked out from the actions on every query, and an
 * empty map counts as disabled.
 */
#include "Engine/Input/InputActionMap.h"

#include <algorithm>

namespace engine {

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name) : asset_(asset), name_(std::move(name)) {}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, InputValueKind valueKind,
                                       std::string interactions, std::vector<InputBinding> bindings) {
    // Each action sits behind its own pointer, so the returned reference stays valid when the
    // vector grows.
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), type, valueKind, std::move(interactions),
                                                     std::move(bindings)));
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    // The first match in list order wins, since AddAction accepts repeated names.
    for (const auto& action : actions_) {
        if (action->Name() == name) return action.get();
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& action : actions_) action->Enable();
}

void InputActionMap::Disable() {
    for (auto& action : actions_) action->Disable();
}

bool InputActionMap::IsEnabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->IsEnabled(); });
}

}  // namespace engine
