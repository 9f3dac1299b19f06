#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// A template the save game can re-create by its GUID; `Object` is the template's path.
struct ObjectReference {
    std::string GUID;
    std::string Object;

    static void Reflect(engine::TypeBuilder<ObjectReference>& type) {
        type.Field("GUID", &ObjectReference::GUID);
        type.Field("Object", &ObjectReference::Object);
    }
};

}  // namespace Vorlun::Systems
