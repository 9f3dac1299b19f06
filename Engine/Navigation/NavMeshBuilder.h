#pragma once

#include "Engine/Navigation/NavMesh.h"

#include <cstdint>
#include <vector>

namespace engine {

class Scene;

// One tile's polygon mesh as the bake produced it (vertices in voxels from the tile's bmin), kept
// in plain arrays so the baked file can store and check it before the query side sees it.
struct NavTileData {
    int x = 0;
    int y = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    int nvp = 6;
    std::vector<uint16_t> verts;  // 3 per vertex
    std::vector<uint16_t> polys;  // 2 * nvp per polygon: vertices, then neighbours
    std::vector<uint16_t> flags;
    std::vector<uint8_t> areas;
    std::vector<uint32_t> detailMeshes;  // 4 per polygon
    std::vector<float> detailVerts;      // 3 per vertex
    std::vector<uint8_t> detailTris;     // 4 per triangle

    int polyCount() const { return static_cast<int>(areas.size()); }
    // Every index in range, so Detour never reads outside the arrays.
    bool Valid() const;
};

// The whole bake: the tile grid and its tiles.
struct NavBakeData {
    float origin[3] = {0, 0, 0};
    float tileWorldSize = 0;
    int tilesX = 0;
    int tilesY = 0;
    std::vector<NavTileData> tiles;  // only tiles that hold polygons
};

// Turns a scene's colliders into navigation tiles with Recast. Knows nothing of queries.
class NavMeshBuilder {
public:
    struct Source {
        std::vector<float> verts;  // world space, 3 per vertex
        std::vector<int> tris;
        std::vector<uint8_t> areas;  // per triangle: walkable or null
        bool solid = false;          // a closed convex volume: its inside is filled
        float bmin[3] = {0, 0, 0};
        float bmax[3] = {0, 0, 0};
    };
    struct Input {
        std::vector<Source> sources;
        bool anyWalkable = false;
    };
    enum class Result { Ok, NothingWalkable, TooLarge, Failed };

    // The colliders that take part, in scene order, as triangles.
    static Input Collect(const Scene& scene, const NavMeshBuildSettings& settings);
    // A hash of everything the bake reads: the same value means the same mesh.
    static uint64_t Hash(const Input& input, const NavMeshBuildSettings& settings);
    static Result Build(const Input& input, const NavMeshBuildSettings& settings, NavBakeData& out, std::string& error);
};

}  // namespace engine
