#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

SaveGameHandler::SaveGameHandler() = default;
SaveGameHandler::~SaveGameHandler() = default;

// Placeholder bodies until the save game lands.
std::string SaveGameHandler::GetAttributeKey(const engine::FieldInfo& field) {
    return field.saveKey.empty() ? field.name : field.saveKey;
}

void SaveGameHandler::SetValue(engine::Component& /*instance*/, const engine::FieldInfo& /*field*/,
                               const nlohmann::ordered_json& /*token*/) {}

std::optional<nlohmann::ordered_json> SaveGameHandler::WriteBlockValue(const SaveableDataPair& /*block*/) {
    return std::nullopt;
}

nlohmann::ordered_json SaveGameHandler::InitializeSaveables(const std::vector<SaveableDataPair>& /*blocks*/,
                                                            bool /*runtime*/) {
    return nlohmann::ordered_json::object();
}

std::string SaveGameHandler::SerializationPath() const { return {}; }

void SaveGameHandler::SaveSerializedData(bool /*allData*/) {}

void SaveGameHandler::SaveNextSceneData(const std::string& /*scene*/) {}

bool SaveGameHandler::CheckLoadState(int /*loadState*/) const { return false; }

void SaveGameHandler::LoadSerializedData(const std::optional<nlohmann::ordered_json>& /*json*/) {}

void SaveGameHandler::OnCreate() {}
void SaveGameHandler::OnStart() {}
void SaveGameHandler::OnDestroy() {}

void SaveGameHandler::Reflect(engine::TypeBuilder<SaveGameHandler>& type) {
    type.Field("objectReferences", &SaveGameHandler::objectReferences);
    type.Field("crossSceneSaving", &SaveGameHandler::crossSceneSaving);
    type.Field("forceSaveLoad", &SaveGameHandler::forceSaveLoad);
    type.Field("fadeControl", &SaveGameHandler::fadeControl);
    type.Field("constantSaveables", &SaveGameHandler::constantSaveables);
    type.Field("lastSave", &SaveGameHandler::lastSave);
}

}  // namespace Vorlun::Systems
