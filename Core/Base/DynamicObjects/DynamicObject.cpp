#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Rigidbody.h"

namespace Vorlun::Systems {

bool DynamicObject::CheckHasKey() const {
    if (keyType == Type_Key::Inventory) return Inventory::HasReference() && Inventory::Instance()->CheckItemInventory(keyID);
    return hasKey;
}

// Placeholders until the fixtures' own behaviour lands.
void DynamicObject::TryUnlock() {}
void DynamicObject::UnlockDoor() {}
void DynamicObject::DoorCloseEvent() {}
void DynamicObject::ParseUseType(int value) { useType = static_cast<Type_Use>(value); }
void DynamicObject::UseObject() {}
std::optional<nlohmann::ordered_json> DynamicObject::OnSave() { return std::nullopt; }
void DynamicObject::OnLoad(const nlohmann::ordered_json& /*token*/) {}

void DynamicObject::Reflect(engine::TypeBuilder<DynamicObject>& type) {
    type.Field("dynamicType", &DynamicObject::dynamicType);
    type.Field("useType", &DynamicObject::useType);
    type.Field("interactType", &DynamicObject::interactType);
    type.Field("keyType", &DynamicObject::keyType);
    type.Field("keyID", &DynamicObject::keyID);
    type.Field("hasKey", &DynamicObject::hasKey);
    type.Field("totalTime", &DynamicObject::totalTime);
    type.Field("onEndAction", &DynamicObject::onEndAction);
    type.Field("currentTime", &DynamicObject::currentTime);
    type.Field("customText", &DynamicObject::customText);
    type.Field("reverseMove", &DynamicObject::reverseMove);
    type.Field("valveTurnSpeed", &DynamicObject::valveTurnSpeed);
    type.Field("turnAxis", &DynamicObject::turnAxis);
    type.Method("UseObject", &DynamicObject::UseObject);
}

}  // namespace Vorlun::Systems
