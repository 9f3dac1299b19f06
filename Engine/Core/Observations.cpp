/*
 * Passes each observation to the subscribed listeners, on the calling thread and in the order they
 * subscribed. Subscribing hands out a rising number, which is what removal goes by.
 */
#include "Engine/Core/Observations.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::vector<std::pair<int, ObservationListener>> listeners;
    int next = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const char* ObservationKindName(ObservationKind kind) {
    switch (kind) {
        case ObservationKind::Scene: return "scene";
        case ObservationKind::Hud: return "hud";
        case ObservationKind::Popup: return "popup";
        case ObservationKind::Sound: return "sound";
        case ObservationKind::File: return "file";
        case ObservationKind::Info: return "info";
        case ObservationKind::None: return "none";
        case ObservationKind::Text: return "text";
        case ObservationKind::Screen: return "screen";
        case ObservationKind::Light: return "light";
    }
    // Reached only by a value outside the enum, which is then named like Info.
    return "info";
}

void Observe(ObservationKind kind, std::string_view text) {
    if (kind == ObservationKind::None) return;
    std::vector<std::pair<int, ObservationListener>> listeners;
    {
        std::lock_guard lock(S().mutex);
        // The copy lets a listener subscribe, unsubscribe or observe again without blocking on the
        // mutex; such changes count from the next observation on.
        listeners = S().listeners;
    }
    std::string t(text);
    for (auto& [token, fn] : listeners) fn(kind, t);
}

int AddObservationListener(ObservationListener listener) {
    std::lock_guard lock(S().mutex);
    int token = S().next++;
    // The list is in token order because tokens rise and new entries go to the end.
    S().listeners.emplace_back(token, std::move(listener));
    return token;
}

void RemoveObservationListener(int token) {
    std::lock_guard lock(S().mutex);
    std::erase_if(S().listeners, [token](const auto& e) { return e.first == token; });
}

}  // namespace engine
