/*
 * Maps names to factories that build custom interactions, with one registry shared by the process
 * and built on first use.
 */
#include "Engine/Input/InteractionRegistry.h"

namespace engine {

// Registering a name again replaces its factory.
void InteractionRegistry::Register(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

void InteractionRegistry::Unregister(std::string_view name) {
    if (const auto it = factories_.find(name); it != factories_.end()) factories_.erase(it);
}

bool InteractionRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::unique_ptr<InputInteraction> InteractionRegistry::Create(std::string_view name) const {
    const auto it = factories_.find(name);
    // An unknown name and an empty factory both give null, so callers must check the result.
    if (it == factories_.end() || !it->second) return nullptr;
    return it->second();
}

InteractionRegistry& Interactions() {
    static InteractionRegistry registry;
    return registry;
}

}  // namespace engine
