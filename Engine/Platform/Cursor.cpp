/*
 * Reaches the installed cursor through one shared slot and names the lock modes for log lines.
 * Install with null puts a fresh CursorSimulator back.
 */
#include "Engine/Platform/Cursor.h"

#include "Engine/Platform/CursorSimulator.h"
#include "Engine/Platform/ServiceSlot.h"

#include <utility>

namespace engine {

Cursor& Cursor::Instance() { return ServiceSlot<Cursor, CursorSimulator>::Get(); }

void Cursor::Install(std::unique_ptr<Cursor> cursor) {
    ServiceSlot<Cursor, CursorSimulator>::Install(std::move(cursor));
}

const char* LockModeName(Cursor::LockMode mode) {
    switch (mode) {
        case Cursor::LockMode::None: return "None";
        case Cursor::LockMode::Locked: return "Locked";
        case Cursor::LockMode::Confined: return "Confined";
    }
    // Reached only when an int outside the three modes was cast to LockMode.
    return "?";
}

}  // namespace engine
