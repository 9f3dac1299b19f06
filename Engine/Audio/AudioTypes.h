#pragma once

namespace engine {

// Registers the clip, source and listener types.
void RegisterAudioTypes();
// Puts the play positions into the frame loop (start of each frame, unscaled time). Safe to call
// more than once.
void InstallAudio();

}  // namespace engine
