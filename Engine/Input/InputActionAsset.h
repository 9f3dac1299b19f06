#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/InputActionMap.h"

namespace engine {

class InputDevice;
class InputSystem;

// Maps, actions and bindings loaded from data, plus the asset-wide binding mask. Never moves:
// the input system and rebinding operations point at it. Unregisters itself when destroyed.
class InputActionAsset {
public:
    explicit InputActionAsset(std::string name = {});
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // None on broken data, after one error line naming `source` and the place.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text, std::string_view source);
    static std::unique_ptr<InputActionAsset> LoadFile(const std::filesystem::path& path);

    const std::string& Name() const { return name_; }
    InputActionMap& AddMap(std::string name);
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
    InputActionMap* FindMap(std::string_view name) const;
    // "Map/Action", or a plain action name looked up through every map in order. None when missing.
    InputAction* FindAction(std::string_view path) const;
    InputAction* FindAction(std::string_view map, std::string_view action) const;

    void Enable();
    void Disable();
    bool IsEnabled() const;

    // Only bindings whose groups hold `group` respond.
    void SetBindingMask(std::string group);
    void ClearBindingMask();
    const std::optional<std::string>& BindingMask() const { return mask_; }
    void RemoveAllBindingOverrides();

    // The system the asset is registered with, or none.
    InputSystem* System() const { return system_; }
    void Update(const std::vector<const InputDevice*>& devices, double time);

private:
    friend class InputSystem;
    void RefreshAll();

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::optional<std::string> mask_;
    InputSystem* system_ = nullptr;
};

}  // namespace engine
