#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Base of everything a weak handle can point at (objects and components). The slot table below
// is what lets a destroyed target read as "none" everywhere without dangling pointers.
class HandleTarget {
public:
    HandleTarget();
    virtual ~HandleTarget();
    HandleTarget(const HandleTarget&) = delete;
    HandleTarget& operator=(const HandleTarget&) = delete;

    // Unique for the process and never reused.
    uint64_t Id() const { return id_; }
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

private:
    uint64_t id_;
    uint32_t slot_;
    uint32_t generation_;
};

// Slot table: index + generation. A slot's generation is bumped when its target dies, so an old
// handle with the same index reads as empty.
class HandleTable {
public:
    static HandleTable& Get();
    HandleTarget* Resolve(uint32_t slot, uint32_t generation) const {
        if (slot == 0 || slot >= entries_.size()) return nullptr;
        const Entry& e = entries_[slot];
        return e.generation == generation ? e.target : nullptr;
    }

private:
    friend class HandleTarget;
    struct Entry {
        HandleTarget* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Entry> entries_{Entry{}};  // slot 0 is "none"
    std::vector<uint32_t> free_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
