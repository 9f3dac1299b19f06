#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Tasks/Task.h"

#include <string>

namespace Brisel::Sdk {

// The scene's hook into the SDK's catalogue: once the SDK has started it loads the catalogue, hands
// over its object's first two audio sources (sound, then music) and starts the scene's music.
class AudioController : public BriselSdkController {
public:
    std::string DefaultSceneMusicCategory;  // empty: the scene keeps whatever music is current

    void Init() override;

    static void Reflect(engine::TypeBuilder<AudioController>& type);

private:
    engine::Task<void> InitAsync();
};

}  // namespace Brisel::Sdk
