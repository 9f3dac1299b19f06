/*
 * Reads the water height from a transform on every call, so nothing is cached and the point is
 * ignored.
 */
#include "Engine/Physics/WaterVolume.h"

#include "Engine/Core/Transform.h"

namespace engine {

float WaterVolume::GetWaterLevel(Vector3) const {
    const Transform* surface = &transform();
    if (levelFromParent && surface->parent()) surface = surface->parent();
    return surface->position().y;
}

Vector3 WaterVolume::GetSurfaceNormal(Vector3) const { return Vector3::Up(); }

}  // namespace engine
