/*
 * Registers the six device components with the engine's type registry, each under a text name, so
 * that one call makes them all known to it.
 */
#include "Core/Base/Interact/Misc/DeviceTypes.h"

#include "Core/Base/Interact/Misc/CCTV.h"
#include "Core/Base/Interact/Misc/Lights/Electricity.h"
#include "Core/Base/Interact/Misc/Lights/InteractiveLight.h"
#include "Core/Base/Interact/Misc/Lights/SimpleLight.h"
#include "Core/Base/Interact/Misc/Radio.h"
#include "Core/Base/Interact/Misc/RadioChannel.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterDeviceTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // The quoted name is separate from the C++ identifier: renaming the class alone leaves its
    // registered name unchanged.
    registry.Add<Vorlun::Systems::RadioChannel>("RadioChannel");
    registry.Add<Vorlun::Systems::Radio>("Radio");
    registry.Add<Vorlun::Systems::CCTV>("CCTV");
    // The power source first: the lights refer to it.
    registry.Add<Vorlun::Systems::Electricity>("Electricity");
    registry.Add<Vorlun::Systems::InteractiveLight>("InteractiveLight");
    registry.Add<Vorlun::Systems::SimpleLight>("SimpleLight");
}
