#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Light;
class Material;
class MeshRenderer;
class RenderTexture;
}  // namespace engine

namespace Vorlun::Systems {

// A security monitor showing one of several scene cameras. Only the selected camera renders,
// into the monitor's one texture; bound events switch it and step through the cameras.
class CCTV : public engine::Component, public ISaveable {
public:
    std::vector<engine::Ref<engine::Camera>> Cameras;
    engine::Vector2 renderTextureSize = engine::Vector2(512, 512);  // whole pixels
    int channel = 0;
    float antiSpam = 1;  // seconds between accepted channel changes

    // ---- Look and sound
    engine::Ref<engine::MeshRenderer> PowerButton;
    engine::Ref<engine::MeshRenderer> Display;
    engine::Ref<engine::Light> PowerLight;
    std::shared_ptr<engine::Material> OffMaterial;
    std::shared_ptr<engine::Material> RenderMaterial;
    std::shared_ptr<engine::AudioClip> OnSound;
    std::shared_ptr<engine::AudioClip> OffSound;
    std::shared_ptr<engine::AudioClip> ChangeChannelSound;
    engine::Ref<engine::AudioSource> audioSource;

    // ---- State
    bool isOn = false;  // saved
    bool canChange = true;
    engine::Ref<engine::Camera> renderCamera;
    std::shared_ptr<engine::RenderTexture> currentRender;

    void TurnOnOff();
    void ChangeChannel();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<CCTV>& type);

private:
    void StopAllCameras();
    engine::Routine AntiSpam();

    // The screen's own copy of RenderMaterial, showing the render texture.
    std::shared_ptr<engine::Material> screen_;
    // The frame of the last restore; -1 before any.
    std::int64_t restoredFrame_ = -1;
};

}  // namespace Vorlun::Systems
