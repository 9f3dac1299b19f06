#pragma once

#include "Engine/Math/Vector.h"

#include <vector>

namespace engine {

class Collider;
class CollisionMesh;

// The enclosed volume of a closed triangle mesh, as the sum of the signed tetrahedra its triangles
// span with the origin, after scaling the vertices per axis. The winding (and a mirroring scale)
// only flips the sign, so the result is its absolute value. Triangles with an index out of range
// are skipped; a mesh that is not closed gives a value that depends on where its origin lies.
class MeshVolume {
public:
    static float Of(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                    Vector3 scale = Vector3::One());
    static float Of(const CollisionMesh& mesh, Vector3 scale = Vector3::One());
    // A box or mesh collider's volume at its object's world scale; 0 for the other kinds.
    static float Of(const Collider& collider);
};

}  // namespace engine
