#pragma once

#include "Root/Hints/Scripts/Models/HintTarget.h"

#include <optional>
#include <string>

namespace Root::Hints::Scripts::Models {

// One task of the task panel and, when it has one, the target its marker points at.
struct TaskDetails {
    std::string Description;
    std::optional<Models::HintTarget> HintTarget;
};

}  // namespace Root::Hints::Scripts::Models
