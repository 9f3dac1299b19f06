#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// A world item; here only what the HUD reads of it.
class InteractiveItem : public engine::Component {
public:
    // One key-glyph row of a pick-up hint.
    struct MessageTip {
        std::string InputAction;
        std::string Message;

        static void Reflect(engine::TypeBuilder<MessageTip>& type) {
            type.Field("InputAction", &MessageTip::InputAction);
            type.Field("Message", &MessageTip::Message);
        }
    };

    // Whether the item wants a floating icon.
    bool floatingIcon = true;

    static void Reflect(engine::TypeBuilder<InteractiveItem>& type) {
        type.Field("floatingIcon", &InteractiveItem::floatingIcon);
    }
};

}  // namespace Vorlun::Systems
