#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {

// A font as far as a headless build needs it: a name to tell fonts apart. Text measuring stays the
// deterministic glyph measure whatever the font.
class Font : public Asset {
public:
    std::string family;  // empty: the asset's name

    static std::shared_ptr<Font> Create(std::string family);
    const std::string& name() const { return family.empty() ? assetName() : family; }

    static void Reflect(TypeBuilder<Font>& type) { type.Field("family", &Font::family); }
};

}  // namespace engine
