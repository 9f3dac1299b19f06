#pragma once

#include "Engine/UI/Text.h"

namespace engine {

// The styled text label: a Text that reads rich-text tags by default. Code that looks for a Text
// finds labels too.
class TextLabel : public Text {
public:
    TextLabel() { richText = true; }

    static void Reflect(TypeBuilder<TextLabel>& type);
};

}  // namespace engine
