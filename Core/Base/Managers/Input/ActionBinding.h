#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputAction;
}

namespace Kestrane::Input {

// The facade's record of one action and its bindings, built once per facade from the asset.
// Readers get copies of parts; only applying an override writes into the record.
class ActionBinding {
public:
    // One bindable binding (composite heads get none).
    class CompositePart {
    public:
        // The override when set, else the default path.
        const std::string& GetBindingPath() const { return overridePath.empty() ? bindingPath : overridePath; }
        // Storage form of UserInputs.xml: "<" and ">" dropped, "/" turned into "." ("Keyboard.escape").
        std::string GetPrettyPath() const;
        // The current path without its device element ("leftStick/up").
        std::string GetControlKeyPath() const;

        std::string isPartOfAction;
        std::string bindingPath;
        // Empty until an override is applied; "null" means unbound.
        std::string overridePath;
        std::string displayString;
        std::string partString;
        std::vector<std::string> groups;
        bool notRebindable = false;
        // Position in the action's own binding list, composite heads included.
        int bindingIndex = -1;
    };

    class BindingList {
    public:
        BindingList() = default;
        BindingList(bool isComposite_, std::vector<CompositePart> parts)
            : compositeParts(std::move(parts)), isComposite(isComposite_) {}
        // Parts whose groups hold `group` exactly, in list order; may be empty.
        std::vector<CompositePart> operator[](std::string_view group) const;

        std::vector<CompositePart> compositeParts;
        bool isComposite = false;
    };

    ActionBinding() = default;
    explicit ActionBinding(engine::InputAction& source);

    // The record of the part with that binding index, or none.
    CompositePart* Find(int bindingIndex);
    const CompositePart* Find(int bindingIndex) const;

    std::string name;
    engine::InputAction* action = nullptr;
    bool globalNotRebindable = false;
    std::vector<BindingList> actionBindings;
};

}  // namespace Kestrane::Input
