/*
 * Builds render textures and tracks a created flag in place of real pixels; the search for the
 * camera behind a texture needs that flag set.
 */
#include "Engine/Rendering/RenderTexture.h"

#include "Engine/Rendering/Camera.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::New(std::string name, int width, int height, int depth) {
    auto t = std::make_shared<RenderTexture>();
    t->SetName(std::move(name));
    t->width = width;
    t->height = height;
    t->depth = depth;
    // The inherited default is Texture2D, so without this line Is2D() would be true.
    t->kind = Kind::RenderTexture;
    return t;
}

bool RenderTexture::Create() {
    if (width < 1 || height < 1) return false;
    created_ = true;
    return true;
}

void RenderTexture::Release() { created_ = false; }

Camera* RenderTexture::Source() const {
    if (!created_) return nullptr;
    for (Camera* camera : Camera::allCameras())
        if (camera->targetTexture.get() == this) return camera;
    return nullptr;
}

}  // namespace engine
