#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Kestrane::Input {

// An editor-set reference to one action by map and name.
struct InputActionRef {
    static void Reflect(engine::TypeBuilder<InputActionRef>& type) {
        type.Field("ActionMap", &InputActionRef::ActionMap);
        type.Field("ActionName", &InputActionRef::ActionName);
    }

    std::string ActionMap;
    std::string ActionName;
};

}  // namespace Kestrane::Input
