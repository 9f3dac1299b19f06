/*
 * Fills one row of the save list: the file name and the scene are kept as strings on the row, the
 * level and the time go to its labels.
 */
#include "Core/Base/UI/Menu/SavedGame.h"

#include "Engine/UI/Text.h"

namespace Vorlun::Systems {

void SavedGame::SetSavedGame(const std::string& SaveName, const std::string& SceneName, const std::string& LevelName,
                             const std::string& DateTime) {
    save = SaveName;
    scene = SceneName;
    // The label sceneName shows the level name, not the scene.
    if (engine::Text* text = sceneName.Get()) text->SetText(LevelName);
    if (engine::Text* text = dateTime.Get()) text->SetText(DateTime);
}

void SavedGame::Reflect(engine::TypeBuilder<SavedGame>& type) {
    type.Field("sceneName", &SavedGame::sceneName);
    type.Field("dateTime", &SavedGame::dateTime);
    type.Field("save", &SavedGame::save);
    type.Field("scene", &SavedGame::scene);
}

}  // namespace Vorlun::Systems
