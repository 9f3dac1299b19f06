#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Timeline/PlayableDirector.h"

#include <string>

// One authored cutscene of a level: its name, how it ends and the sequence that plays it.
class Cutscene {
public:
    // Stored in data as an int: only append.
    enum class CutsceneTime { Duration = 0, Manual = 1 };

    std::string Name;
    // Duration: ends after the sequence's length; Manual: plays until skipped.
    CutsceneTime Time = CutsceneTime::Manual;
    engine::Ref<engine::PlayableDirector> Director;  // required

    static void Reflect(engine::TypeBuilder<Cutscene>& type) {
        type.Field("Name", &Cutscene::Name);
        type.Field("Time", &Cutscene::Time);
        type.Field("Director", &Cutscene::Director);
    }
};
