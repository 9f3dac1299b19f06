#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

namespace Vorlun::Systems {

// Stored as ints in level data: only append.
enum class Type_Use { Normal = 0, Locked = 1, Jammed = 2 };
enum class Type_Interact { Mouse = 0, Animation = 1 };
enum class Type_Key { Script = 0, Inventory = 1 };

// A movable fixture. So far: the long-use fields (the hold progress, the hold that completes it
// and the event fired on completion) and what the crosshair's prompt reads (lock state, how it is
// driven, whether its key is at hand).
class DynamicObject : public engine::Component {
public:
    Type_Use useType = Type_Use::Normal;
    Type_Interact interactType = Type_Interact::Animation;
    Type_Key keyType = Type_Key::Script;
    int keyID = 0;       // the inventory item that unlocks it
    bool hasKey = false;  // a script key is at hand
    float totalTime = 0.0f;       // seconds the fixture must be held
    engine::UIEvent<> onEndAction;  // fired once when the hold completes
    float currentTime = 0.0f;     // hold progress in seconds; at or above totalTime it is completed

    // Whether the key is at hand: the inventory holds `keyID`, or a script gave `hasKey`.
    bool CheckHasKey() const;

    static void Reflect(engine::TypeBuilder<DynamicObject>& type) {
        type.Field("useType", &DynamicObject::useType);
        type.Field("interactType", &DynamicObject::interactType);
        type.Field("keyType", &DynamicObject::keyType);
        type.Field("keyID", &DynamicObject::keyID);
        type.Field("hasKey", &DynamicObject::hasKey);
        type.Field("totalTime", &DynamicObject::totalTime);
        type.Field("onEndAction", &DynamicObject::onEndAction);
        type.Field("currentTime", &DynamicObject::currentTime);
    }
};

}  // namespace Vorlun::Systems
