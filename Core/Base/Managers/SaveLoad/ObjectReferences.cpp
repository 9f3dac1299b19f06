/*
 * Turns a stored GUID or a template path into a placed object in the running game. Both kinds of
 * lookup scan References from the front, so among duplicates the earliest entry wins, and the two
 * instantiating methods share Spawn, which makes the copy and then moves it. Failure comes back as
 * a null pointer or an empty optional, for an unknown key as well as for a template that yields no
 * copy.
 */
#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/SceneLoader.h"

namespace Vorlun::Systems {

namespace {

engine::GameObject* Spawn(const ObjectReference& reference, engine::Vector3 position, engine::Quaternion rotation) {
    // An entry without a template path counts as impossible to create, so the loader is not asked.
    if (reference.Object.empty()) return nullptr;
    engine::GameObject* copy = engine::SceneLoader::InstantiateTemplate(reference.Object);
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    return copy;
}

}  // namespace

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

engine::GameObject* ObjectReferences::Instantiate(const std::string& guid, engine::Vector3 position,
                                                  engine::Quaternion rotation) const {
    const std::optional<ObjectReference> reference = GetObjectReference(guid);
    return reference ? Spawn(*reference, position, rotation) : nullptr;
}

std::optional<ObjectReferences::InstantiationResult> ObjectReferences::InstantiateTemplate(
    const std::string& templatePath, engine::Vector3 position, engine::Quaternion rotation) const {
    for (const ObjectReference& r : References) {
        if (r.Object != templatePath) continue;
        engine::GameObject* copy = Spawn(r, position, rotation);
        // The first entry with this path decides: if its copy fails, a later entry with the same
        // path is not tried.
        if (!copy) return std::nullopt;
        return InstantiationResult{r, copy};
    }
    return std::nullopt;
}

void ObjectReferences::Reflect(engine::TypeBuilder<ObjectReferences>& type) {
    type.Field("References", &ObjectReferences::References);
}

}  // namespace Vorlun::Systems
