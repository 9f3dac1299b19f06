#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Root::Input {

// The mobile HUD's use and shoot buttons; the game manager only holds a reference to it. So far
// only the reasons for showing the use button are kept, one entry per reason.
class InGameInterfaceController : public engine::Component {
public:
    std::vector<std::string> useReasons;

    void AddUseReason(const std::string& reason) {
        if (std::find(useReasons.begin(), useReasons.end(), reason) == useReasons.end()) useReasons.push_back(reason);
    }
    void RemoveUseReason(const std::string& reason) { std::erase(useReasons, reason); }

    static void Reflect(engine::TypeBuilder<InGameInterfaceController>& /*type*/) {}
};

}  // namespace Root::Input
