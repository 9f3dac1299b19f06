#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {

// Text drawn in the world (a display, a sign). Its colour is its mesh renderer's material colour
// "_Color"; headless the text is state for the game, the runner and tests.
class TextMesh : public Component {
public:
    std::string text;

    static void Reflect(TypeBuilder<TextMesh>& type) { type.Field("text", &TextMesh::text); }
};

}  // namespace engine
