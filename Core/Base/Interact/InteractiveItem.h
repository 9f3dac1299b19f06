#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// A world item; here only what the HUD and the held items read of it.
class InteractiveItem : public engine::Component {
public:
    // Stored in data as an int: only append.
    enum class ExamineType { None = 0, Object = 1, AdvancedObject = 2, Paper = 3 };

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
    ExamineType examineType = ExamineType::None;

    static void Reflect(engine::TypeBuilder<InteractiveItem>& type) {
        type.Field("floatingIcon", &InteractiveItem::floatingIcon);
        type.Field("examineType", &InteractiveItem::examineType);
    }
};

}  // namespace Vorlun::Systems
