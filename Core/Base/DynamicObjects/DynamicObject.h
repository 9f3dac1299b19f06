#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

namespace Vorlun::Systems {

// A movable fixture. Only the long-use fields are here so far: the hold progress, the hold that
// completes it and the event fired on completion.
class DynamicObject : public engine::Component {
public:
    float totalTime = 0.0f;       // seconds the fixture must be held
    engine::UIEvent<> onEndAction;  // fired once when the hold completes
    float currentTime = 0.0f;     // hold progress in seconds; at or above totalTime it is completed

    static void Reflect(engine::TypeBuilder<DynamicObject>& type) {
        type.Field("totalTime", &DynamicObject::totalTime);
        type.Field("onEndAction", &DynamicObject::onEndAction);
        type.Field("currentTime", &DynamicObject::currentTime);
    }
};

}  // namespace Vorlun::Systems
