#include "Core/Base/DynamicObjects/DynamicObjectTypes.h"

#include "Core/Base/DynamicObjects/DynamicKey.h"
#include "Core/Base/DynamicObjects/DynamicObjectPlank.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterDynamicObjectTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // DynamicObject itself is registered with the electricity types, before the charger that refers to it.
    registry.Add<Vorlun::Systems::DynamicObjectPlank>("DynamicObjectPlank");
    registry.Add<Vorlun::Systems::DynamicKey>("DynamicKey");
}
