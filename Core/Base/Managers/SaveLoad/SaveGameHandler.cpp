#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Core/Base/SceneManagment/UIFadePanel.h"

namespace Vorlun::Systems {

void SaveGameHandler::SaveNextSceneData(const std::string& /*scene*/) {}

void SaveGameHandler::Reflect(engine::TypeBuilder<SaveGameHandler>& type) {
    type.Field("crossSceneSaving", &SaveGameHandler::crossSceneSaving);
    type.Field("fadeControl", &SaveGameHandler::fadeControl);
    type.Field("lastSave", &SaveGameHandler::lastSave);
}

}  // namespace Vorlun::Systems
