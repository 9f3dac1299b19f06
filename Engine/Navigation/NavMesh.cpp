#include "Engine/Navigation/NavMesh.h"

// Placeholder until the baked mesh lands: every point is on the mesh and every path is straight.
namespace engine {

NavMeshBuildSettings NavMesh::ReadSettings(std::string_view, std::string_view) { return {}; }
bool NavMesh::Bake(Scene&) { return true; }
void NavMesh::Clear(const Scene&) {}
bool NavMesh::HasMesh() { return true; }

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    path.corners = {from, to};
    path.status = NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::SamplePosition(Vector3 p, NavMeshHit& hit, float) {
    hit.position = p;
    hit.distance = 0;
    hit.hit = true;
    return true;
}

int NavMesh::polygonCount() { return 0; }
int NavMesh::bakeCount() { return 0; }

}  // namespace engine
