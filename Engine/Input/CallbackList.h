#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners keyed by a token. Safe against adds and removals made by a listener while the list is
// being invoked: a removed listener is skipped at once, an added one first runs on the next Invoke.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        entries_.push_back({nextToken_, std::move(callback), true});
        return nextToken_++;
    }
    void Remove(int token) {
        for (auto& e : entries_) {
            if (e.token == token) e.alive = false;
        }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.alive = false;
        if (depth_ == 0) Compact();
    }
    bool Empty() const {
        for (const auto& e : entries_) {
            if (e.alive) return false;
        }
        return true;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].alive) continue;
            Callback callback = entries_[i].callback;  // a copy: the vector may grow inside the call
            callback(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        int token;
        Callback callback;
        bool alive;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }

    std::vector<Entry> entries_;
    int nextToken_ = 1;
    int depth_ = 0;
};

}  // namespace engine
