#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What a player would see or hear happen: scene changes, HUD texts, pop-ups, sounds, files written,
// world texts, what monitors show and lights switched in play.
// Facilities report here; the headless runner prints each with the game time, tests can listen.
// `None` is for texts that a summary line reports instead (a grid's amounts): nothing goes out.
// Stored in data as an int: only append.
enum class ObservationKind { Scene, Hud, Popup, Sound, File, Info, None, Text, Screen, Light };

const char* ObservationKindName(ObservationKind kind);
void Observe(ObservationKind kind, std::string_view text);

using ObservationListener = std::function<void(ObservationKind, const std::string&)>;
int AddObservationListener(ObservationListener listener);
void RemoveObservationListener(int token);

}  // namespace engine
