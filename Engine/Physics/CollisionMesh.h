#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace engine {

// Triangle data for mesh colliders: vertices and three indices per triangle.
class CollisionMesh : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    static void Reflect(TypeBuilder<CollisionMesh>& type);
};

}  // namespace engine
