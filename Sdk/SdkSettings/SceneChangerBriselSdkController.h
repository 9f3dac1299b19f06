#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Brisel::Sdk {

// Loads a scene once the SDK is initialised (a splash scene's way on).
class SceneChangerBriselSdkController : public engine::Component {
public:
    std::string loadSceneAfterLoad;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<SceneChangerBriselSdkController>& type);

private:
    void LoadNext();

    int initToken_ = 0;
};

}  // namespace Brisel::Sdk
