#pragma once

#include "Core/Interfaces/IItemEvent.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

class DynamicObject;

// A key found by a script rather than carried: using it, or picking up the item it sits on, marks
// its fixture's key as found, and the fixture unlocks at its next use.
class DynamicKey : public engine::Component, public IItemEvent {
public:
    engine::Ref<DynamicObject> dynamicObject;

    // The message "UseObject".
    void UseObject();
    void OnItemEvent() override;

    static void Reflect(engine::TypeBuilder<DynamicKey>& type);
};

}  // namespace Vorlun::Systems
