#pragma once

#include "Core/Base/Managers/Input/ActionBinding.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kestrane::Input {

// The records of one action map, in the map's action order.
class ActionScheme {
public:
    ActionScheme() = default;
    ActionScheme(std::string scheme, std::vector<ActionBinding> bindings)
        : SchemeName(std::move(scheme)), ActionBindings(std::move(bindings)) {}

    // The record of that action, or none.
    ActionBinding* Find(std::string_view action) {
        for (ActionBinding& b : ActionBindings)
            if (b.name == action) return &b;
        return nullptr;
    }

    std::string SchemeName;
    std::vector<ActionBinding> ActionBindings;
};

// Every map's records, in the asset's map order (the default map's position indexes it).
class ActionSchemeList {
public:
    ActionScheme* At(int position) {
        if (position < 0 || position >= static_cast<int>(list.size())) return nullptr;
        return &list[static_cast<size_t>(position)];
    }
    ActionScheme* Find(std::string_view scheme) {
        for (ActionScheme& s : list)
            if (s.SchemeName == scheme) return &s;
        return nullptr;
    }

    std::vector<ActionScheme> list;
};

}  // namespace Kestrane::Input
