#pragma once

#include <string>
#include <utility>

namespace Vorlun::Systems {

// What the screen shows of a world container and whether it takes items.
struct ContainerInfo {
    std::string ContainerName;
    int ContainerSpace = 0;  // the most entries
    bool IsStoreable = false;

    ContainerInfo(std::string name, int space, bool canStore)
        : ContainerName(std::move(name)), ContainerSpace(space), IsStoreable(canStore) {}
};

}  // namespace Vorlun::Systems
