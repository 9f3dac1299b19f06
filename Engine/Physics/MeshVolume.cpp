/*
 * Computes volumes for meshes and colliders. The collider overload picks its case by dynamic type
 * and reads the world scale once: a box is the product of its scaled edges, and a mesh goes on to
 * the vertex and index overload, as the CollisionMesh overload does. Results that overflow or are
 * not a number come back as 0.
 */
#include "Engine/Physics/MeshVolume.h"

#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CollisionMesh.h"
#include "Engine/Physics/MeshCollider.h"

#include <cmath>
#include <cstddef>

namespace engine {

float MeshVolume::Of(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 scale) {
    const auto count = static_cast<long long>(vertices.size());
    auto valid = [count](int i) { return i >= 0 && i < count; };
    // Summed in double: large meshes of small triangles lose too much in float.
    double sum = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        if (!valid(ia) || !valid(ib) || !valid(ic)) continue;
        Vector3 a = Scale(vertices[static_cast<size_t>(ia)], scale);
        Vector3 b = Scale(vertices[static_cast<size_t>(ib)], scale);
        Vector3 c = Scale(vertices[static_cast<size_t>(ic)], scale);
        // a · (b × c) / 6, widened before the products. For the corner tetrahedron with unit
        // edges, the three faces through the origin add 0 and the far face adds 1/6.
        sum += (static_cast<double>(a.x) * (static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y) +
                static_cast<double>(a.y) * (static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z) +
                static_cast<double>(a.z) * (static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x)) /
               6.0;
    }
    float volume = static_cast<float>(std::fabs(sum));
    return std::isfinite(volume) ? volume : 0.0f;
}

float MeshVolume::Of(const CollisionMesh& mesh, Vector3 scale) { return Of(mesh.vertices, mesh.triangles, scale); }

float MeshVolume::Of(const Collider& collider) {
    const Vector3 scale = collider.transform().lossyScale();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vector3 s = Scale(box->size, scale);
        // A mirroring scale makes the product negative: size (2, 1, 1) at scale (-1, 1, 3) gives
        // -6, so 6.
        float volume = std::fabs(s.x * s.y * s.z);
        return std::isfinite(volume) ? volume : 0.0f;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        return Of(mesh->meshVertices(), mesh->meshTriangles(), scale);
    }
    return 0.0f;
}

}  // namespace engine
