#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"

#include "Engine/Core/GameObject.h"

namespace Vorlun::Systems {

// Placeholder bodies until the registry lands.
std::optional<ObjectReference> ObjectReferences::GetObjectReference(const std::string& guid) const {
    for (const ObjectReference& r : References)
        if (r.GUID == guid) return r;
    return std::nullopt;
}

bool ObjectReferences::HasReference(const std::string& guid) const { return GetObjectReference(guid).has_value(); }

bool ObjectReferences::HasReferenceTemplate(const std::string& templatePath) const {
    for (const ObjectReference& r : References)
        if (r.Object == templatePath) return true;
    return false;
}

engine::GameObject* ObjectReferences::Instantiate(const std::string& /*guid*/, engine::Vector3 /*position*/,
                                                  engine::Quaternion /*rotation*/) const {
    return nullptr;
}

std::optional<ObjectReferences::InstantiationResult> ObjectReferences::InstantiateTemplate(
    const std::string& /*templatePath*/, engine::Vector3 /*position*/, engine::Quaternion /*rotation*/) const {
    return std::nullopt;
}

void ObjectReferences::Reflect(engine::TypeBuilder<ObjectReferences>& type) {
    type.Field("References", &ObjectReferences::References);
}

}  // namespace Vorlun::Systems
