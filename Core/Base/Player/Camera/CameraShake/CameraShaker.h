#pragma once

#include "Core/Base/Player/Camera/CameraShake/CameraShakeInstance.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
}

namespace Vorlun::Player {

// Sums the running shakes into a position and rotation offset of its own camera object each
// frame, and holds the head-bob back while any runs. Callers keep a shared handle to a shake they
// want to fade out later.
class CameraShaker : public engine::Component {
public:
    using Shake_t = std::shared_ptr<CameraShakeInstance>;

    // The last shaker created.
    static inline engine::Ref<CameraShaker> Instance;

    // ---- Scene-set
    bool debugShake = false;  // a left click plays the test shake below
    float magnitude = 0;
    float roughness = 0;
    float startTime = 0;     // fade-in of the test shake, seconds
    float durationTime = 0;  // fade-out of the test shake, seconds
    engine::Vector3 MaxPositionShake{0.15f, 0.15f, 0.15f};  // default influences of new shakes
    engine::Vector3 MaxRotationShake{1, 1, 1};
    engine::Vector3 ResetPositionOffset;  // the transform's rest offsets
    engine::Vector3 ResetRotationOffset;

    Shake_t Shake(Shake_t shake);
    Shake_t ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
    Shake_t ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut, engine::Vector3 posInfluence,
                      engine::Vector3 rotInfluence);
    // Lasts until the caller fades it out.
    Shake_t StartShake(float magnitude, float roughness, float fadeIn);
    Shake_t StartShake(float magnitude, float roughness, float fadeIn, engine::Vector3 posInfluence,
                       engine::Vector3 rotInfluence);
    // The test shake of the fields above.
    Shake_t Shake();
    bool IsShaking() const { return !cameraShakeInstances.empty(); }
    std::vector<Shake_t> ShakeInstances() const { return cameraShakeInstances; }

    // The shaker registered under that object name; none, logged, when there is none.
    static CameraShaker* GetInstance(const std::string& name);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<CameraShaker>& type);

private:
    engine::Ref<engine::Animation> CamAnimations;
    bool pressed = false;
    engine::Vector3 posAddShake;
    engine::Vector3 rotAddShake;
    std::vector<Shake_t> cameraShakeInstances;
    std::string registeredName_;  // empty when this shaker was refused
    bool reportedNoController_ = false;
};

}  // namespace Vorlun::Player
