#pragma once

#include "Engine/Physics/CollisionMesh.h"
#include "Engine/Physics/Collider.h"

#include <memory>
#include <vector>

namespace engine {

// Triangle mesh from an asset or an inline list (the asset wins when both are set). Static
// triangle mesh unless convex; a convex mesh uses the hull of the vertices. Triangles whose
// indices are out of range are skipped with a logged error.
class MeshCollider : public Collider {
public:
    std::shared_ptr<CollisionMesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    ColliderKind kind() const override { return ColliderKind::Mesh; }
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    bool ContainsPoint(Vector3 point) const override;

    // Replaces the inline triangles; the shape is rebuilt before the next step or query.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    const std::vector<Vector3>& meshVertices() const { return mesh ? mesh->vertices : vertices; }
    const std::vector<int>& meshTriangles() const { return mesh ? mesh->triangles : triangles; }
    // Triangles whose three indices are all in range.
    int ValidTriangleCount() const;


    static void Reflect(TypeBuilder<MeshCollider>& type);

private:
    std::vector<Vector3> WorldVertices() const;
};

}  // namespace engine
