/*
 * Makes a shared font and moves the given family name into it.
 */
#include "Engine/UIDocument/Font.h"

namespace engine {

std::shared_ptr<Font> Font::Create(std::string family) {
    auto font = std::make_shared<Font>();
    font->family = std::move(family);
    return font;
}

}  // namespace engine
