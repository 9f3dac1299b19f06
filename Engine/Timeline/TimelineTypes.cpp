/*
 * Registers the timeline's types by name and hooks the directors' advance into the animation stage
 * with that frame's delta time.
 */
#include "Engine/Timeline/TimelineTypes.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Timeline/PlayableDirector.h"

namespace engine {

void RegisterTimelineTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<TimelinePositionKey>("TimelinePositionKey");
    r.Add<TransformTrack>("TransformTrack");
    r.Add<PlayableDirector>("PlayableDirector");
}

void InstallTimeline() {
    static bool installed = false;
    // A second hook would advance each playing director twice a frame, doubling its speed.
    if (installed) return;
    installed = true;
    Runtime::Get().AddHook(Stage::Animation, [] { PlayableDirector::EvaluateAll(Time::deltaTime()); });
}

}  // namespace engine
