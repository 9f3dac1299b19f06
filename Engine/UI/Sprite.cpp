/*
 * Binds sprite data keys to fields; the key "rect" fills textureRect.
 */
#include "Engine/UI/Sprite.h"

namespace engine {

void Sprite::Reflect(TypeBuilder<Sprite>& type) {
    type.Field("texture", &Sprite::texture);
    type.Field("rect", &Sprite::textureRect);
    type.Field("pivot", &Sprite::pivot);
}

}  // namespace engine
