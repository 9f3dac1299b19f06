#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/PostRenderHook.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace Vorlun::Player {

// The blood overlay on the main camera: a full-screen pass whose strength the player's health
// writes into `bloodAmount` (0 is no blood).
class CameraBloodEffect : public engine::Component, public engine::PostRenderHook {
public:
    std::shared_ptr<engine::Material> material;  // made from `bloodShader` on first use
    std::shared_ptr<engine::Texture> bloodTexture;
    std::shared_ptr<engine::Texture> bloodNormalMap;
    float bloodAmount = 0;
    float distortion = 1;
    std::string bloodShader;  // the shader's name; empty: the pass draws nothing

    void OnPostRender(engine::Camera& camera) override;

    static void Reflect(engine::TypeBuilder<CameraBloodEffect>& type);
};

}  // namespace Vorlun::Player
