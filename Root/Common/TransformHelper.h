#pragma once

#include "Engine/Core/Transform.h"

#include <string_view>

namespace Root::Common::Helpers {

class TransformHelper {
public:
    // The nearest ancestor (never the child itself) whose tag equals `neededTag`, or none.
    static engine::Transform* GetParentWithTag(std::string_view neededTag, const engine::Transform& childTransform);
};

}  // namespace Root::Common::Helpers
