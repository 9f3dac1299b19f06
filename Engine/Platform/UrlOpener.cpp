/*
 * Reaches the shared opener through one service slot and decides by plain character checks which
 * addresses may open.
 */
#include "Engine/Platform/UrlOpener.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedUrlOpener.h"

#include <utility>

namespace engine {

UrlOpener& UrlOpener::Instance() { return ServiceSlot<UrlOpener, SimulatedUrlOpener>::Get(); }

void UrlOpener::Install(std::unique_ptr<UrlOpener> service) {
    ServiceSlot<UrlOpener, SimulatedUrlOpener>::Install(std::move(service));
}

}  // namespace engine

namespace engine {

bool UrlOpener::IsAllowed(std::string_view url) {
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://") && !startsWith("market://")) return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace engine
