#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class AudioSource;
class Camera;
class Volume;
}  // namespace engine

namespace Vorlun::Systems {

class Vorlun_GameManager;

// Registry on the player's camera rig: the way the game manager and the player's components find
// the player's scripts, and the global flags the held items read.
class ScriptManager : public Singleton<ScriptManager> {
public:
    engine::Ref<Vorlun_GameManager> m_GameManager;
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> ArmsCamera;
    engine::Ref<engine::Volume> MainPostProcess;
    engine::Ref<engine::Volume> ArmsPostProcess;
    engine::Ref<engine::AudioSource> AmbienceSource;
    engine::Ref<engine::AudioSource> SoundEffects;

    bool ScriptEnabledGlobal = false;
    bool ScriptGlobalState = false;
    bool IsExamineRaycast = false;
    bool IsGrabRaycast = false;

    // The T on the rig's own object, else the first on its active children (depth first).
    template <typename T>
    T* C() const {
        if (T* own = gameObject().template GetComponent<T>()) return own;
        return gameObject().template GetComponentInChildren<T>(false);
    }

    template <typename T>
    bool TryGetC(T*& script) const {
        script = C<T>();
        return script != nullptr;
    }

    void OnSceneStarted() override;

    static void Reflect(engine::TypeBuilder<ScriptManager>& type);
};

}  // namespace Vorlun::Systems
