#pragma once

#include <filesystem>

namespace engine {

// Puts the facilities into the frame loop: the wall clock and the ad simulator first in every frame
// (a full-screen ad takes whole frames), input poll and HTTP completion at the input stage, async
// tasks at the resumption stage and after each fixed step, application pause and focus notices to
// every component. Safe to call more than once.
void InstallFacilities();

// Makes `root` the data folder (with "Documents" and "Temp" inside it) and opens the preference
// store there. Returns false (logged) when the folders cannot be made.
bool UseDataRoot(const std::filesystem::path& root);

// The orderly end of a run: quit notices, then a bounded real-time drain of worker continuations,
// tasks and HTTP for final flushes, then the preference store is saved.
void QuitAndDrain(double maxSeconds = 2.0);

// The app going to the background and back, or losing focus: the application's flag, its
// listeners, and every component's pause or focus callback.
void SetApplicationPaused(bool paused);
void SetApplicationFocused(bool focused);

// File name of the preference store inside the data folder.
inline constexpr const char* PreferencesFileName = "Preferences.json";

}  // namespace engine
