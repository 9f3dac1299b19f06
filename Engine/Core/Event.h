#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Ref.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Process-wide multicast event. Dispatch goes in subscription order; subscriptions added or removed
// during a dispatch take effect after it. A subscription bound to an owner drops itself once the
// owner is destroyed, so listeners of an unloaded scene are never called.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) { return Add(Ref<HandleTarget>(), false, std::move(handler)); }
    int Subscribe(const HandleTarget& owner, Handler handler) {
        return Add(Ref<HandleTarget>(&owner), true, std::move(handler));
    }
    void Unsubscribe(int token) {
        if (dispatching_ > 0) {
            pendingRemovals_.push_back(token);
            return;
        }
        for (auto& e : entries_)
            if (e.token == token) e.removed = true;
        Compact();
    }
    void Clear() {
        if (dispatching_ > 0) {
            for (auto& e : entries_) pendingRemovals_.push_back(e.token);
            return;
        }
        entries_.clear();
    }
    int Count() const {
        int n = 0;
        for (const auto& e : entries_)
            if (!e.removed && (!e.bound || e.owner.IsValid())) ++n;
        return n;
    }

    void Invoke(Args... args) {
        // Snapshot the count: entries added during dispatch wait for the next one.
        size_t count = entries_.size();
        ++dispatching_;
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            if (entries_[i].bound && !entries_[i].owner.IsValid()) {
                entries_[i].removed = true;
                continue;
            }
            Handler h = entries_[i].handler;  // the list may grow during the call
            h(args...);
        }
        --dispatching_;
        if (dispatching_ == 0) {
            for (int token : pendingRemovals_)
                for (auto& e : entries_)
                    if (e.token == token) e.removed = true;
            pendingRemovals_.clear();
            Compact();
        }
    }

private:
    struct Entry {
        int token;
        Ref<HandleTarget> owner;
        bool bound;
        bool removed;
        Handler handler;
    };
    int Add(Ref<HandleTarget> owner, bool bound, Handler handler) {
        int token = nextToken_++;
        entries_.push_back(Entry{token, owner, bound, false, std::move(handler)});
        return token;
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed || (e.bound && !e.owner.IsValid()); });
    }

    std::vector<Entry> entries_;
    std::vector<int> pendingRemovals_;
    int nextToken_ = 1;
    int dispatching_ = 0;
};

}  // namespace engine
