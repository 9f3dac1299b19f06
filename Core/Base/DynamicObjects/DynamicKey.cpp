/*
 * Sets hasKey on the referenced fixture from either the use message or the item event; an empty
 * reference does nothing, and the lock itself opens later in DynamicObject::TryUnlock.
 */
#include "Core/Base/DynamicObjects/DynamicKey.h"

#include "Core/Base/DynamicObjects/DynamicObject.h"

namespace Vorlun::Systems {

void DynamicKey::UseObject() {
    if (DynamicObject* fixture = dynamicObject.Get()) fixture->hasKey = true;
}

void DynamicKey::OnItemEvent() { UseObject(); }

void DynamicKey::Reflect(engine::TypeBuilder<DynamicKey>& type) {
    type.Field("dynamicObject", &DynamicKey::dynamicObject);
    type.Method("UseObject", &DynamicKey::UseObject);
    type.Method("OnItemEvent", &DynamicKey::OnItemEvent);
}

}  // namespace Vorlun::Systems
