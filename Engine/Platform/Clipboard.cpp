/*
 * Both functions must name the same template pair, because each pair of ServiceSlot arguments owns
 * a separate static slot.
 */
#include "Engine/Platform/Clipboard.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedClipboard.h"

#include <utility>

namespace engine {

Clipboard& Clipboard::Instance() { return ServiceSlot<Clipboard, SimulatedClipboard>::Get(); }

void Clipboard::Install(std::unique_ptr<Clipboard> service) {
    ServiceSlot<Clipboard, SimulatedClipboard>::Install(std::move(service));
}

}  // namespace engine
