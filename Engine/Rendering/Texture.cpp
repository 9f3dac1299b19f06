/*
 * Builds a texture object in memory from a name, size and kind, stored as given.
 */
#include "Engine/Rendering/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, Kind kind) {
    auto t = std::make_shared<Texture>();
    t->name_ = std::move(name);
    t->width = width;
    t->height = height;
    t->kind = kind;
    return t;
}

}  // namespace engine
