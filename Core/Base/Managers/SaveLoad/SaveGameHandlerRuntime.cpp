// The save game's registry of objects spawned in play.
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Math/Quaternion.h"

#include <algorithm>

namespace Vorlun::Systems {

SaveGameHandler::SaveableType SaveGameHandler::GetSaveableType(const engine::GameObject* obj) const {
    if (!obj) return SaveableType::None;
    for (const SaveableDataPair& block : constantSaveables) {
        const engine::Component* c = block.Instance.Get();
        if (c && &c->gameObject() == obj) return SaveableType::Constant;
    }
    return SaveableType::None;
}

void SaveGameHandler::AddSaveableObject(engine::GameObject* /*obj*/, const std::string& /*templateGuid*/) {}

void SaveGameHandler::RemoveSaveableObject(engine::GameObject* obj, bool /*destroy*/, bool forceDestroy) {
    // Placeholder until the registry lands: only the forced destruction applies.
    if (obj && forceDestroy) engine::Destroy(obj);
}

engine::GameObject* SaveGameHandler::InstantiateSaveableReference(const ObjectReference& reference,
                                                                  engine::Vector3 position, engine::Vector3 rotation,
                                                                  const std::string& name) {
    if (reference.Object.empty()) return nullptr;
    engine::GameObject* copy = engine::SceneLoader::InstantiateTemplate(reference.Object);
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(engine::Quaternion::Euler(rotation));
    copy->SetName(name.empty() ? "RS_" + copy->name() : name);
    return copy;
}

engine::GameObject* SaveGameHandler::InstantiateSaveable(const std::string& /*templatePath*/,
                                                         engine::Vector3 /*position*/, engine::Vector3 /*rotation*/,
                                                         const std::string& /*name*/) {
    return nullptr;
}

std::optional<nlohmann::ordered_json> SaveGameHandler::WriteRuntimeSaveables() const { return std::nullopt; }

void SaveGameHandler::LoadRuntimeSaveables(const nlohmann::ordered_json& /*section*/) {}

}  // namespace Vorlun::Systems
