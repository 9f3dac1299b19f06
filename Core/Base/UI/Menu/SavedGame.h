#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {
class Text;
}

namespace Vorlun::Systems {

// One row of the save list: shows the level and the time, and knows its file and scene.
class SavedGame : public engine::Component {
public:
    engine::Ref<engine::Text> sceneName;
    engine::Ref<engine::Text> dateTime;
    std::string save;
    std::string scene;

    void SetSavedGame(const std::string& SaveName, const std::string& SceneName, const std::string& LevelName,
                      const std::string& DateTime);

    static void Reflect(engine::TypeBuilder<SavedGame>& type);
};

}  // namespace Vorlun::Systems
