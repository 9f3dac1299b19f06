/*
 * Declares the asset that ties GUIDs to templates: a plain list searched in order, by GUID or by
 * template path, with a method for each key that also places a copy.
 */
#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Vorlun::Systems {

// The templates the save game can re-create, each under a GUID. Searches take the first match.
class ObjectReferences : public engine::Asset {
public:
    // Pairs the new object with the entry it came from, so a caller who knew only the path also
    // learns the GUID.
    struct InstantiationResult {
        ObjectReference Reference;
        engine::GameObject* Instantiation = nullptr;
    };

    std::vector<ObjectReference> References;

    // Returns a copy of the entry, so the result stays valid when References changes.
    std::optional<ObjectReference> GetObjectReference(const std::string& guid) const;
    bool HasReference(const std::string& guid) const;
    // By template path.
    bool HasReferenceTemplate(const std::string& templatePath) const;
    engine::GameObject* Instantiate(const std::string& guid, engine::Vector3 position, engine::Quaternion rotation) const;
    std::optional<InstantiationResult> InstantiateTemplate(const std::string& templatePath, engine::Vector3 position,
                                                           engine::Quaternion rotation) const;

    static void Reflect(engine::TypeBuilder<ObjectReferences>& type);
};

}  // namespace Vorlun::Systems
