/*
 * Makes JsonHandler known to the type registry under the name "JsonHandler".
 */
#include "Core/Base/Managers/Json/JsonTypes.h"

#include "Core/Base/Managers/Json/JsonHandler.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterJsonTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Kestrane::Json::JsonHandler>("JsonHandler");
}
