/*
 * Gives TextLabel the reflected fields of Text and adds none.
 */
#include "Engine/UI/TextLabel.h"

namespace engine {

void TextLabel::Reflect(TypeBuilder<TextLabel>& type) { type.Base<Text>(); }

}  // namespace engine
