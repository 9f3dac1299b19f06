#include "Engine/Platform/Clipboard.h"

#include "Engine/Platform/SimulatedClipboard.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<Clipboard>& Current() {
    static std::unique_ptr<Clipboard> current = std::make_unique<SimulatedClipboard>();
    return current;
}

}  // namespace

Clipboard& Clipboard::Instance() { return *Current(); }

void Clipboard::Install(std::unique_ptr<Clipboard> service) {
    Current() = service ? std::move(service) : std::make_unique<SimulatedClipboard>();
}

}  // namespace engine
