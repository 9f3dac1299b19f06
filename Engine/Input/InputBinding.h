#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One binding of an action. `index` is its position in the action's binding list, composite
// heads included; overrides and rebinding address bindings by it.
struct InputBinding {
    std::string path;                         // default path "<Device>/control[/sub]"
    std::optional<std::string> overridePath;  // set by the player's rebinding
    std::string name;                         // "2DVector(mode=1)" on a composite head, "up" on a part
    std::string groups;                       // ";"-separated binding groups
    std::string interactions;
    bool isComposite = false;
    bool isPartOfComposite = false;
    int index = 0;

    const std::string& EffectivePath() const { return overridePath ? *overridePath : path; }
    // "null" and "" bind nothing.
    bool IsBound() const { return !EffectivePath().empty() && EffectivePath() != "null"; }
    // Split at ";", empty entries kept ("PC;;Xbox" gives three entries).
    std::vector<std::string> GroupList() const;
    bool HasGroup(std::string_view group) const;
    // The name without its parameters: "2DVector", "up".
    std::string NameWithoutParameters() const;
};

}  // namespace engine
