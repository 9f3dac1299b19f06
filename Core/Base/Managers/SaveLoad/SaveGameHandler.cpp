#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Core/Base/SceneManagment/UIFadePanel.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Math/Quaternion.h"

#include <algorithm>

namespace Vorlun::Systems {

void SaveGameHandler::SaveNextSceneData(const std::string& /*scene*/) {}

SaveGameHandler::SaveableType SaveGameHandler::GetSaveableType(const engine::GameObject* obj) const {
    if (!obj) return SaveableType::None;
    const bool constant = std::any_of(constantSaveableObjects.begin(), constantSaveableObjects.end(),
                                      [obj](const engine::Ref<engine::GameObject>& o) { return o.Get() == obj; });
    return constant ? SaveableType::Constant : SaveableType::None;
}

void SaveGameHandler::RemoveSaveableObject(engine::GameObject* obj, bool /*destroy*/, bool forceDestroy) {
    // No run-time entries are kept yet, so only the forced destruction applies.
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

void SaveGameHandler::Reflect(engine::TypeBuilder<SaveGameHandler>& type) {
    type.Field("crossSceneSaving", &SaveGameHandler::crossSceneSaving);
    type.Field("fadeControl", &SaveGameHandler::fadeControl);
    type.Field("lastSave", &SaveGameHandler::lastSave);
}

}  // namespace Vorlun::Systems
