#pragma once

#include "Engine/Core/Handle.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// Weak handle to an object or component. Once the target is destroyed (at the end of the frame
// that destroyed it) it resolves to none and compares equal to nullptr. Keep Refs across frames,
// never raw pointers.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) {
        if (target) {
            auto* h = static_cast<const HandleTarget*>(target);
            slot_ = h->Slot();
            generation_ = h->Generation();
        }
    }
    Ref(const T& target) : Ref(&target) {}
    // Upcast from a handle to a derived type. Left unconstrained on purpose: a constraint would need
    // complete types, and handles are declared where their targets are not.
    template <typename U>
        requires(!std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : Ref(static_cast<const T*>(other.Get())) {}

    T* Get() const {
        HandleTarget* h = HandleTable::Get().Resolve(slot_, generation_);
        if (!h) return nullptr;
        if constexpr (std::is_same_v<T, HandleTarget>) {
            return h;
        } else {
            return dynamic_cast<T*>(h);
        }
    }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Two dead handles are both none, so they compare equal.
    bool operator==(const Ref& o) const {
        T* a = Get();
        T* b = o.Get();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return !IsValid(); }
    bool operator==(const T* p) const { return Get() == p; }

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    void Reset() { slot_ = 0, generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
