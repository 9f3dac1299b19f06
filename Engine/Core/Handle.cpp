#include "Engine/Core/Handle.h"

namespace engine {

HandleTable& HandleTable::Get() {
    // Never destroyed: a handle target freed by another static's destructor at exit still needs it.
    static HandleTable* const table = new HandleTable();
    return *table;
}

HandleTarget::HandleTarget() {
    HandleTable& t = HandleTable::Get();
    id_ = t.nextId_++;
    if (!t.free_.empty()) {
        slot_ = t.free_.back();
        t.free_.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.entries_.size());
        t.entries_.push_back({});
    }
    auto& e = t.entries_[slot_];
    e.target = this;
    generation_ = e.generation;
}

HandleTarget::~HandleTarget() {
    HandleTable& t = HandleTable::Get();
    auto& e = t.entries_[slot_];
    e.target = nullptr;
    ++e.generation;
    t.free_.push_back(slot_);
}

}  // namespace engine
