#pragma once

#include "Engine/Core/Event.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/PersistentCall.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A widget event: editor-bound persistent calls from data run first, in order, then run-time
// listeners in subscription order. Copies (Instantiate) take only the persistent calls, since
// run-time listeners belong to whoever subscribed to the original.
template <typename... Args>
class UIEvent {
public:
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one argument");

    UIEvent() = default;
    UIEvent(const UIEvent& o) : persistentCalls(o.persistentCalls) {}
    UIEvent& operator=(const UIEvent& o) {
        if (this != &o) persistentCalls = o.persistentCalls;
        return *this;
    }

    std::vector<PersistentCall> persistentCalls;

    int AddListener(std::function<void(Args...)> listener) { return listeners_.Subscribe(std::move(listener)); }
    // Dropped once `owner` is destroyed.
    int AddListener(const HandleTarget& owner, std::function<void(Args...)> listener) {
        return listeners_.Subscribe(owner, std::move(listener));
    }
    void RemoveListener(int token) { listeners_.Unsubscribe(token); }
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) {
        Variant arg;
        if constexpr (sizeof...(Args) == 1) arg = ToArg(args...);
        for (const PersistentCall& call : persistentCalls) call.Invoke(arg);
        listeners_.Invoke(args...);
    }

    static void Reflect(TypeBuilder<UIEvent>& type) { type.Field("persistentCalls", &UIEvent::persistentCalls); }

private:
    template <typename A>
    static Variant ToArg(const A& a) {
        if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                      std::is_same_v<A, std::string>) {
            return a;
        } else {
            return {};
        }
    }
    Event<Args...> listeners_;
};

}  // namespace engine
