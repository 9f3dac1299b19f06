#pragma once

#include "Core/Base/Managers/Json/SerializationPath.h"

#include <optional>
#include <string>

namespace Kestrane::Helpers {

class SerializationTool {
public:
    // The folder of a kind, always ending in "/"; none for a value outside the enumeration.
    // Creates nothing on disk: writers create their folder themselves.
    static std::optional<std::string> GetSerializationPath(SerializationPath path);
};

}  // namespace Kestrane::Helpers
