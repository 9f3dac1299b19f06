#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What a player would see or hear happen: scene changes, HUD texts, pop-ups, sounds, files written.
// Facilities report here; the headless runner prints each with the game time, tests can listen.
enum class ObservationKind { Scene, Hud, Popup, Sound, File, Info };

const char* ObservationKindName(ObservationKind kind);
void Observe(ObservationKind kind, std::string_view text);

using ObservationListener = std::function<void(ObservationKind, const std::string&)>;
int AddObservationListener(ObservationListener listener);
void RemoveObservationListener(int token);

}  // namespace engine
