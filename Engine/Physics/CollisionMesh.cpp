/*
 * Registers a collision mesh's vertex and index arrays as reflected fields.
 */
#include "Engine/Physics/CollisionMesh.h"

namespace engine {

void CollisionMesh::Reflect(TypeBuilder<CollisionMesh>& type) {
    type.Field("vertices", &CollisionMesh::vertices);
    type.Field("triangles", &CollisionMesh::triangles);
}

}  // namespace engine
