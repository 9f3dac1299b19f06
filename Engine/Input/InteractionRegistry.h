#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Input/InputInteraction.h"

namespace engine {

// Custom interactions by the name interaction lists use. Game code registers its own; actions
// look names up on first use, so registering before the first poll is enough.
class InteractionRegistry {
public:
    using Factory = std::function<std::unique_ptr<InputInteraction>()>;

    // A second registration under the same name replaces the first.
    void Register(std::string name, Factory factory);
    void Unregister(std::string_view name);
    bool Has(std::string_view name) const;
    // None for an unknown name.
    std::unique_ptr<InputInteraction> Create(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// The process's registry.
InteractionRegistry& Interactions();

}  // namespace engine
