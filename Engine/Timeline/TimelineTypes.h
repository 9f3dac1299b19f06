#pragma once

namespace engine {

// The sequence player and its track records.
void RegisterTimelineTypes();
// Adds the animation-stage hook that advances playing sequences (once per process).
void InstallTimeline();

}  // namespace engine
