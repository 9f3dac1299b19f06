#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

// The older, simpler controls row: an action's name and the text of its binding on a button.
class KeybindUI : public engine::Component {
public:
    engine::Ref<engine::Button> KeybindButton;
    engine::Ref<engine::Text> ActionNameText;
    std::string KeyBind;
    std::string ActionName;

    // Shows `name` (or `action` when it is empty) and the binding.
    void Initialize(const std::string& binding, const std::string& action, const std::string& name);
    void RebindKey(const std::string& newBinding);
    // Shows the kept binding again.
    void ResetKey();
    void KeyText(const std::string& text);

    static void Reflect(engine::TypeBuilder<KeybindUI>& type);
};
