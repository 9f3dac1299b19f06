#pragma once

#include <string>

namespace Root::Hints::Scripts {

// One edge of the fixed graph of walkable scenes: a door in SceneFrom leads to SceneTo.
struct SceneTransition {
    std::string SceneFrom;
    std::string SceneTo;
};

}  // namespace Root::Hints::Scripts
