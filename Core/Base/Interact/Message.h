#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// A text shown when the crosshair uses the object.
class Message : public engine::Component {
public:
    // Stored as an int in level data: only append.
    enum class MessageType { Hint = 0, PickupHint = 1, Message = 2, ItemName = 3 };

    MessageType messageType = MessageType::Message;
    std::string message;
    float messageTime = 3;  // seconds the two hint kinds stay

    static void Reflect(engine::TypeBuilder<Message>& type) {
        type.Field("messageType", &Message::messageType);
        type.Field("message", &Message::message);
        type.Field("messageTime", &Message::messageTime);
    }
};

}  // namespace Vorlun::Systems
