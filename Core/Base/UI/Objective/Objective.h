#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// One authored objective of a level.
struct Objective {
    std::string shortName;  // editor label
    std::string eventID;    // the scene's ObjectiveEvent run on completion; may be empty
    std::string objectiveText;
    int completeCount = 1;
    int objectiveID = 0;
    std::string localeKey;  // not read

    Objective Clone() const { return *this; }

    static void Reflect(engine::TypeBuilder<Objective>& type) {
        type.Field("shortName", &Objective::shortName);
        type.Field("eventID", &Objective::eventID);
        type.Field("objectiveText", &Objective::objectiveText);
        type.Field("completeCount", &Objective::completeCount);
        type.Field("objectiveID", &Objective::objectiveID);
        type.Field("localeKey", &Objective::localeKey);
    }
};

}  // namespace Vorlun::Systems
