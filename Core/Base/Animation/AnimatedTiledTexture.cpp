/*
 * Plays a sprite sheet by scaling the main texture down to one tile and moving its offset from
 * tile to tile. OnEnable checks the grid, sets the scale and starts the routine that steps the
 * offset, while OnFrame separately turns the object towards its camera. Scale and offset are both
 * written to the renderer's shared material.
 */
#include "Core/Base/Animation/AnimatedTiledTexture.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"

namespace Vorlun::Systems {

namespace {
engine::Material* SharedMaterial(const engine::GameObject& object) {
    const engine::Renderer* renderer = object.GetComponent<engine::Renderer>();
    return renderer ? renderer->sharedMaterial().get() : nullptr;
}
}  // namespace

void AnimatedTiledTexture::OnEnable() {
    if (!mainCamera.IsValid() && ScriptManager::HasReference()) mainCamera = ScriptManager::Instance()->MainCamera;
    // The tile arithmetic divides by both counts.
    if (columns < 1 || rows < 1) {
        engine::LogError("AnimatedTiledTexture", gameObject().Path() + ": columns and rows must be at least 1.");
        return;
    }
    if (engine::Material* material = SharedMaterial(gameObject()))
        material->SetTextureScale(engine::Material::MainTexture,
                                  {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)});
    StartRoutine(UpdateTiling());
}

engine::Routine AnimatedTiledTexture::UpdateTiling() {
    while (true) {
        // Steps before showing, so a 2 by 2 sheet starting at index 0 shows tiles 1, 2, 3 and then
        // 0.
        ++index;
        if (index >= columns * rows) index = 0;
        // Looked up again at each step, since the renderer may be gone or hold another material by
        // then. In a 2 by 2 sheet, index 3 gives the offset (0.5, 0.5).
        if (engine::Material* material = SharedMaterial(gameObject()))
            material->SetTextureOffset(engine::Material::MainTexture,
                                       {static_cast<float>(index % columns) / static_cast<float>(columns),
                                        static_cast<float>(index / columns) / static_cast<float>(rows)});
        if (framesPerSecond <= 0) co_return;  // holds the tile
        co_await engine::WaitForSeconds(1.0 / framesPerSecond);
    }
}

void AnimatedTiledTexture::OnFrame() {
    const engine::Camera* camera = mainCamera.Get();
    if (!faceRotation || !camera) return;
    const engine::Transform& view = camera->transform();
    const engine::Vector3 up = lookVertically ? view.up() : engine::Vector3::Up();
    // Points the object's own up axis back at the viewer, which suits a sheet lying flat in its
    // local ground plane. With the world's up the sheet stays upright while the camera tilts.
    transform().SetRotation(engine::Quaternion::LookRotation(-up, -view.forward()));
}

void AnimatedTiledTexture::Reflect(engine::TypeBuilder<AnimatedTiledTexture>& type) {
    type.Field("columns", &AnimatedTiledTexture::columns);
    type.Field("rows", &AnimatedTiledTexture::rows);
    type.Field("framesPerSecond", &AnimatedTiledTexture::framesPerSecond);
    type.Field("faceRotation", &AnimatedTiledTexture::faceRotation);
    type.Field("lookVertically", &AnimatedTiledTexture::lookVertically);
    type.Field("mainCamera", &AnimatedTiledTexture::mainCamera);
}

}  // namespace Vorlun::Systems
