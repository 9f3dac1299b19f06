#include "Sdk/Audio/AudioController.h"

#include "Sdk/Audio/AudioManager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Ref.h"

#include <vector>

namespace Brisel::Sdk {

void AudioController::Init() { InitAsync().Forget(); }

engine::Task<void> AudioController::InitAsync() {
    engine::Ref<AudioController> self(this);
    co_await AudioManager::Init();
    if (!self) co_return;  // the scene went while the catalogue loaded

    std::vector<engine::AudioSource*> sources = gameObject().GetComponents<engine::AudioSource>();
    if (sources.size() < 2) {
        // Without a music source there is nothing sound to hand over: the scene stays silent
        // rather than playing music on the sound source or on the last scene's sources.
        engine::LogError("AudioController", Describe() + " needs two audio sources (sound, then music), found " +
                                                std::to_string(sources.size()) + "; SDK sound and music stay off here");
        AudioManager::SetAudioSource(nullptr, nullptr);
        co_return;
    }
    AudioManager::SetAudioSource(sources[0], sources[1]);
    if (!DefaultSceneMusicCategory.empty()) AudioManager::PlayMusic(DefaultSceneMusicCategory);
}

void AudioController::Reflect(engine::TypeBuilder<AudioController>& type) {
    type.Base<BriselSdkController>();
    type.Field("DefaultSceneMusicCategory", &AudioController::DefaultSceneMusicCategory);
}

}  // namespace Brisel::Sdk
