#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/InputAction.h"

namespace engine {

class InputActionAsset;

// An ordered set of actions inside an asset. Owned by its asset; never moves.
class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    InputActionAsset& Asset() const { return asset_; }

    // Binding indices are assigned in list order.
    InputAction& AddAction(std::string name, InputActionType type, InputValueKind valueKind, std::string interactions,
                           std::vector<InputBinding> bindings);
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    // None when the map has no action of that name (exact case).
    InputAction* FindAction(std::string_view name) const;

    // Enabling a map enables or disables each of its actions.
    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool IsEnabled() const;

private:
    InputActionAsset& asset_;
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
