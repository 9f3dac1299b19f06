#pragma once

#include "Engine/Rendering/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Camera;

// A picture a camera renders into. Headless nothing is drawn: what a screen shows is the enabled
// camera that targets the texture, so tests and the runner can read it.
class RenderTexture : public Texture {
public:
    int depth = 0;  // depth buffer bits: 0, 16, 24 or 32

    static std::shared_ptr<RenderTexture> New(std::string name, int width, int height, int depth);

    // Allocates the picture; false for a size below 1 pixel.
    bool Create();
    // Frees the picture; a camera that still targets it draws nothing until it is created again.
    void Release();
    bool IsCreated() const { return created_; }

    // The enabled camera on an active object that renders into this texture, or none; the first
    // in creation order when several do.
    Camera* Source() const;

private:
    bool created_ = false;
};

}  // namespace engine
