#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// The loading scene: reads which level to load, shows its picture and loads it in the background.
class SceneLoader : public engine::Component {
public:
    struct SceneInfo {
        std::string SceneBuildName;
        std::string LevelName;
        std::string LevelNameKey;
        std::string LevelDescription;
        std::string LevelDescriptionKey;
        std::shared_ptr<engine::Sprite> Background;

        static void Reflect(engine::TypeBuilder<SceneInfo>& type) {
            type.Field("SceneBuildName", &SceneInfo::SceneBuildName);
            type.Field("LevelName", &SceneInfo::LevelName);
            type.Field("LevelNameKey", &SceneInfo::LevelNameKey);
            type.Field("LevelDescription", &SceneInfo::LevelDescription);
            type.Field("LevelDescriptionKey", &SceneInfo::LevelDescriptionKey);
            type.Field("Background", &SceneInfo::Background);
        }
    };

    std::vector<SceneInfo> SceneInfos;

    // The record of the level being loaded; kept for the whole process, written into every save.
    static inline SceneInfo CurrentInfo;

    static void Reflect(engine::TypeBuilder<SceneLoader>& type) { type.Field("SceneInfos", &SceneLoader::SceneInfos); }
};

}  // namespace Vorlun::Systems
