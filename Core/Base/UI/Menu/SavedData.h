#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// One listed save file: its name and the texts the file holds under "levelName", "scene" and
// "dateTime".
struct SavedData {
    std::string SaveName;
    std::string LevelName;
    std::string Scene;
    std::string SaveTime;

    static void Reflect(engine::TypeBuilder<SavedData>& type) {
        type.Field("SaveName", &SavedData::SaveName);
        type.Field("LevelName", &SavedData::LevelName);
        type.Field("Scene", &SavedData::Scene);
        type.Field("SaveTime", &SavedData::SaveTime);
    }
};

}  // namespace Vorlun::Systems
