/*
 * Holds a level's authored objectives as an engine asset and registers its fields by name with the
 * type registry. Progress is not kept here; it lives in ObjectiveModel, one per authored record.
 */
#pragma once

#include "Core/Base/UI/Objective/Objective.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace Vorlun::Systems {

// A level's objectives, in authored order.
class ObjectivesScriptable : public engine::Asset {
public:
    std::vector<Objective> Objectives;
    bool enableLocalization = false;  // not read

    static void Reflect(engine::TypeBuilder<ObjectivesScriptable>& type) {
        type.Field("Objectives", &ObjectivesScriptable::Objectives);
        type.Field("enableLocalization", &ObjectivesScriptable::enableLocalization);
    }
};

}  // namespace Vorlun::Systems
