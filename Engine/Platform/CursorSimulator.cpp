/*
 * Stores each accepted write, records it as text and logs it, while the reading side may answer
 * differently from what was stored.
 */
#include "Engine/Platform/CursorSimulator.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/Application.h"

namespace engine {

Cursor::LockMode CursorSimulator::lockState() const {
    // The stored mode is kept underneath, so switching the platform back to desktop brings it into
    // view again.
    return Application::Instance().IsPhone() ? LockMode::Locked : lock_;
}

void CursorSimulator::SetLockState(LockMode mode) {
    switch (mode) {
        case LockMode::None:
        case LockMode::Locked:
        case LockMode::Confined: break;
        // A stray cast value leaves the stored mode and the call record untouched.
        default:
            LogError("Cursor", "lockState " + std::to_string(static_cast<int>(mode)) + " is not a lock mode; ignored");
            return;
    }
    lock_ = mode;
    calls_.push_back(std::string("lockState ") + LockModeName(mode));
    Log("Cursor", calls_.back());
}

void CursorSimulator::SetVisible(bool visible) {
    visible_ = visible;
    calls_.push_back(visible ? "visible true" : "visible false");
    Log("Cursor", calls_.back());
}

}  // namespace engine
