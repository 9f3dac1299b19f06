#pragma once

#include "Core/Base/UI/Menu/OptionObject.h"

#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <vector>

// A named group of options; the name is the group's element in the settings file, so it must be
// a valid XML element name.
struct OptionSection {
    std::string Section;
    std::vector<OptionObject> OptionObjects;

    static void Reflect(engine::TypeBuilder<OptionSection>& type);
};
