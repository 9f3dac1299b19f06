#include "Engine/Platform/SimulatedUrlOpener.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"

namespace engine {

namespace {

// Addresses come from data and players; a line shows only the start of one.
constexpr size_t MaxShown = 200;

std::string Quoted(std::string_view url) {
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
    // The player sees the browser or the store come up. An allowed address has no blanks or control
    // characters, so it prints as it is, cut like the log line.
    Observe(ObservationKind::Info, "opened " + ShortenForLog(url, MaxShown));
    return true;
}

}  // namespace engine
