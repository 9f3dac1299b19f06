#include "Engine/Platform/Cursor.h"

#include "Engine/Platform/CursorSimulator.h"

#include <utility>

namespace engine {

namespace {
std::unique_ptr<Cursor>& Current() {
    static std::unique_ptr<Cursor> current = std::make_unique<CursorSimulator>();
    return current;
}
}  // namespace

Cursor& Cursor::Instance() { return *Current(); }

void Cursor::Install(std::unique_ptr<Cursor> cursor) {
    Current() = cursor ? std::move(cursor) : std::make_unique<CursorSimulator>();
}

const char* LockModeName(Cursor::LockMode mode) {
    switch (mode) {
        case Cursor::LockMode::None: return "None";
        case Cursor::LockMode::Locked: return "Locked";
        case Cursor::LockMode::Confined: return "Confined";
    }
    return "?";
}

}  // namespace engine
