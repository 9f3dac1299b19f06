#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace engine {

// A body of still water, placed on the trigger that holds it. The surface is level: its height is
// the world y of this object, or of its parent when `levelFromParent` is set (a trigger under the
// surface object), so moving that object raises or lowers the water.
class WaterVolume : public Component {
public:
    // Authored
    float density = 1;             // relative to the props' own densities
    bool levelFromParent = false;  // without a parent the object's own y is used

    // The surface height above `point`; the same everywhere on a level surface.
    float GetWaterLevel(Vector3 point) const;
    // The surface's normal at `point`: straight up on a level surface.
    Vector3 GetSurfaceNormal(Vector3 point) const;

    static void Reflect(TypeBuilder<WaterVolume>& type) {
        type.Field("density", &WaterVolume::density);
        type.Field("levelFromParent", &WaterVolume::levelFromParent);
    }
};

}  // namespace engine
