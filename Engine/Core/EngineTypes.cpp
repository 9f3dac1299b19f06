#include "Engine/Core/EngineTypes.h"

#include "Engine/Core/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes() {
    // Facilities add their component types here (audio sources, colliders, cameras...).
}

}  // namespace engine
