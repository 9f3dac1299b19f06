#pragma once

#include "Core/Base/SceneManagment/SceneTool.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <vector>

class UIFadePanel;

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Vorlun::Systems {

class TipsManager;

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
    engine::Ref<Vorlun::Systems::TipsManager> TipsManager;  // optional
    engine::Ref<::UIFadePanel> BlackScreenFade;  // optional
    engine::Ref<engine::GameObject> Spinner;
    engine::Ref<engine::GameObject> ManualSwitchText;
    engine::Ref<engine::Image> LevelBackground;
    // Wait for the player before entering the level.
    bool SwitchManually = false;
    bool WaitBeforeLoad = true;
    int TimeBeforeLoad = 0;  // scaled seconds, waited with WaitBeforeLoad
    Kestrane::Scene::SceneTool::ThreadPriority LoadPriority = Kestrane::Scene::SceneTool::ThreadPriority::High;

    // The record of the level being loaded; kept for the whole process, written into every save.
    static inline SceneInfo CurrentInfo;

    void LoadLevelAsync(const std::string& scene);
    engine::Routine LoadScene(std::string scene, int timeWait);
    // Hands the kept objects back to the loading scene, so they are unloaded with it.
    void RemoveDontDestroyOnLoad();
    // Level names and descriptions in pairs, record by record; nothing calls it.
    void OnLocalizationUpdate(const std::vector<std::string>& values);

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<SceneLoader>& type);
};

}  // namespace Vorlun::Systems
