#include "Engine/Platform/SimulatedUrlOpener.h"

#include "Engine/Core/Log.h"

namespace engine {

namespace {

// Addresses come from data and players; a log line quotes only the start of one.
std::string Quoted(std::string_view url) {
    constexpr size_t MaxShown = 200;
    std::string out = "\"" + std::string(url.substr(0, MaxShown));
    if (url.size() > MaxShown) out += "...";
    return out + "\"";
}

}  // namespace

bool SimulatedUrlOpener::OpenUrl(std::string_view url) {
    if (!IsAllowed(url)) {
        refused_.emplace_back(url);
        LogError("UrlOpener", "refused " + Quoted(url) + ": only http(s) and market:// addresses open");
        return false;
    }
    opened_.emplace_back(url);
    Log("UrlOpener", "OpenUrl(" + Quoted(url) + ")");
    return true;
}

}  // namespace engine
