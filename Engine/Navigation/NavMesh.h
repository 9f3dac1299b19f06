#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Navigation/NavMeshPath.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Bake parameters, read from the scene's "navigation" settings; absent members keep these values.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;  // highest step
    float agentSlope = 45;    // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    uint32_t walkableLayers = 1u << 0;  // layers whose tops can be walked on; the rest only block
    uint32_t ignoreLayers = (1u << 9) | (1u << 11);  // neither walked on nor blocking (player, creatures)
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

// The navigation mesh of the active scene. A scene is baked when it loads (from its static
// colliders), or read from the baked file beside it when that file matches the scene. Queries are
// synchronous and cost nothing but the search; without a mesh they answer "no path".
class NavMesh {
public:
    // Parses the scene's settings text; malformed members are logged and keep their defaults.
    static NavMeshBuildSettings ReadSettings(std::string_view json, std::string_view sceneName);
    // Builds the scene's mesh now (scene load does this). False, logged, when nothing walkable.
    static bool Bake(Scene& scene);
    // Drops the mesh of that scene (its unload does this).
    static void Clear(const Scene& scene);
    static bool HasMesh();

    // False when there is no path at all (status invalid); partial paths answer true.
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    // The nearest mesh point within maxDistance of p.
    static bool SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance);

    // Bake inspection, for tests and the baked-file check.
    static int polygonCount();
    static int bakeCount();  // meshes built since start, files read not counted
    static int pathSearchCount();  // path searches run since start

    // Writes the current mesh as the scene's baked file ("<scene>.navmesh" beside its JSON, or
    // `path` when given); false, logged, without a mesh or on a write error.
    static bool WriteBakedFile(const Scene& scene, std::string_view path = {});

private:
    friend class NavMeshAgent;
    // Agent support: the nearest polygon within the box, the walk along the surface (which never
    // leaves the mesh) and a generation bumped by every bake or clear, so agents re-place.
    static bool Nearest(Vector3 p, Vector3 halfExtents, Vector3& point, uint32_t& poly);
    static bool MoveAlong(uint32_t fromPoly, Vector3 from, Vector3 to, Vector3& point, uint32_t& poly);
    static uint64_t generation();
    static Vector3 AgentExtents();
};

}  // namespace engine
