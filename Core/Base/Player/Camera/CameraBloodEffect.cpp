/*
 * Copies the blood settings into a material each time the camera's post-render hook runs, so
 * changes to the fields show up on the next pass.
 */
#include "Core/Base/Player/Camera/CameraBloodEffect.h"

#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Texture.h"

namespace Vorlun::Player {

void CameraBloodEffect::OnPostRender(engine::Camera& /*camera*/) {
    if (bloodShader.empty()) return;
    // Made once and then kept: a later change of bloodShader does not replace an existing
    // material.
    if (!material) material = engine::Material::Create("CameraBloodEffect", bloodShader);
    // An unset texture is skipped, which leaves whatever the material already holds in that slot.
    if (bloodTexture) material->SetTexture("_BloodTex", bloodTexture);
    if (bloodNormalMap) material->SetTexture("_BloodBump", bloodNormalMap);
    material->SetFloat("_Distortion", distortion);
    material->SetFloat("_BloodAmount", bloodAmount);
    // Headless there is no image to draw through the material; its properties are the output.
}

void CameraBloodEffect::Reflect(engine::TypeBuilder<CameraBloodEffect>& type) {
    type.Field("material", &CameraBloodEffect::material);
    type.Field("bloodTexture", &CameraBloodEffect::bloodTexture);
    type.Field("bloodNormalMap", &CameraBloodEffect::bloodNormalMap);
    type.Field("bloodAmount", &CameraBloodEffect::bloodAmount);
    type.Field("distortion", &CameraBloodEffect::distortion);
    type.Field("bloodShader", &CameraBloodEffect::bloodShader);
}

}  // namespace Vorlun::Player
