#pragma once

#include "Engine/Platform/Cursor.h"

#include <string>
#include <vector>

namespace engine {

// Keeps the written state and logs every write. On the phone platform (the application's platform
// name, read at each call, so a test can switch it) the lock state always reads Locked: a touch
// screen has no free cursor, and look and aim act only while it is locked. The desktop honours writes.
class CursorSimulator : public Cursor {
public:
    LockMode lockState() const override;
    void SetLockState(LockMode mode) override;
    bool visible() const override { return visible_; }
    void SetVisible(bool visible) override;

    // What was last written, whatever the platform reads.
    LockMode requestedLockState() const { return lock_; }
    // Every write, as "lockState Locked" or "visible false", in call order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    LockMode lock_ = LockMode::None;
    bool visible_ = true;
    std::vector<std::string> calls_;
};

}  // namespace engine
