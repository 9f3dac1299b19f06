#pragma once

#include <memory>

namespace engine {

// The system cursor's lock and visibility. Game code reads and writes it exactly as on a device; the
// only implementation here is CursorSimulator.
class Cursor {
public:
    // Stored as an int by callers that keep it: only append.
    enum class LockMode { None = 0, Locked = 1, Confined = 2 };

    virtual ~Cursor() = default;

    static Cursor& Instance();  // a CursorSimulator until the app installs one
    static void Install(std::unique_ptr<Cursor> cursor);

    virtual LockMode lockState() const = 0;
    virtual void SetLockState(LockMode mode) = 0;
    virtual bool visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

const char* LockModeName(Cursor::LockMode mode);

}  // namespace engine
