#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"

#include <vector>

namespace engine {

// Delivers a UI event to the active, enabled components of an object that implement handler H.
// A throwing handler is logged with its object and type; the others still run.
class ExecuteEvents {
public:
    template <typename H, typename Fn>
    static bool Execute(GameObject* target, const char* what, Fn&& fn) {
        if (!target || !target->activeInHierarchy()) return false;
        std::vector<std::pair<Component*, H*>> handlers;
        for (const auto& c : target->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->enabled()) handlers.emplace_back(c.get(), h);
        for (auto& [c, h] : handlers) Runtime::Get().SafeCall(*c, what, [&] { fn(*h); });
        return !handlers.empty();
    }

    template <typename H>
    static bool CanHandle(const GameObject& target) {
        if (!target.activeInHierarchy()) return false;
        for (const auto& c : target.components())
            if (dynamic_cast<H*>(c.get()) && c->enabled()) return true;
        return false;
    }

    // The object itself or its nearest ancestor that handles H.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->parent())
            if (CanHandle<H>(*o)) return o;
        return nullptr;
    }

    // Executes on the first handler of H from `start` upwards; returns the object that handled it.
    template <typename H, typename Fn>
    static GameObject* ExecuteHierarchy(GameObject* start, const char* what, Fn&& fn) {
        GameObject* handler = GetEventHandler<H>(start);
        if (handler) Execute<H>(handler, what, fn);
        return handler;
    }
};

}  // namespace engine
