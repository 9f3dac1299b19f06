#pragma once

#include <string>

namespace Root::Hints::Scripts::Models {

// What a task's marker points at: a hint label's id in a scene, and the marker's text.
struct HintTarget {
    std::string Text;
    std::string HintTargetId;
    std::string Scene;
};

}  // namespace Root::Hints::Scripts::Models
