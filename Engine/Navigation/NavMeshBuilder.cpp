/*
 * Turns the colliders of a scene into navigation polygons: Collect writes each accepted collider
 * as one world-space triangle Source, and Build voxelises those sources tile by tile through
 * Recast. Slope is judged while triangles are added in SourceBuilder, so the settings given to
 * Collect and to Build or Hash have to match. Build fixes the grid, the shared configuration and
 * the source order, then BuildTile copies each tile that has polygons into plain arrays. Hash
 * reads the same Input without building anything, and Valid checks a tile's arrays against each
 * other.
 */
#include "Engine/Navigation/NavMeshBuilder.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/ConeTwistJoint.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/Terrain.h"

#include <DetourNavMesh.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace engine {

namespace {

// Cells per tile side. Big enough that the bundled scenes take a few tiles, small enough that a
// tile's heightfield stays a few megabytes.
constexpr int TileCells = 256;
// Checked in Build before any heightfield is allocated. At a cell size of 0.25 a tile is 64 units
// wide, so a square scene may take 32 x 32 tiles, or 2048 units per side.
constexpr int MaxTiles = 1024;
// Bounds of the triangles one collider may add (a huge terrain is sampled coarser).
constexpr int MaxTerrainQuads = 1 << 20;
// Goes into Hash first. The fixed numbers in Build, such as the region areas, are not hashed, so
// after changing one of them only a new value here gives unchanged input a different hash.
constexpr uint64_t HashVersion = 1;

struct Tri {
    Vector3 a, b, c;
};

// Cross product of the two edges, left unnormalised, so its length is twice the triangle's area.
// The corners (0,0,0), (0,0,1), (1,0,1) give (0,1,0), which faces up.
Vector3 RecastNormal(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 e0 = b - a, e1 = c - a;
    return {e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
}

// Collects one collider's mesh. Vertices go in first, then triangles that use the returned
// indices, then Finish once: it moves the data out, so each collider needs a new builder.
class SourceBuilder {
public:
    SourceBuilder(bool walkable, float slopeDegrees, bool solid) : walkable_(walkable), solid_(solid) {
        // The y of a unit normal is the cosine of the surface's tilt, so storing the limit as a
        // cosine saves an arccosine per triangle. A limit of 45 degrees becomes about 0.707.
        cosSlope_ = std::cos(slopeDegrees * 3.14159265358979f / 180.0f);
    }
    int Vertex(Vector3 p) {
        // Nothing is welded: equal points get separate indices, and the index returned is the
        // position of the triple just added.
        src_.verts.insert(src_.verts.end(), {p.x, p.y, p.z});
        return static_cast<int>(src_.verts.size() / 3 - 1);
    }
    // Oriented so Recast sees the outside (convex volumes) or the upper side (surfaces) as front.
    void Triangle(int i0, int i1, int i2, const Vector3* centre) {
        Vector3 a = At(i0), b = At(i1), c = At(i2);
        Vector3 n = RecastNormal(a, b, c);
        // Slivers are dropped before the division by the length below. A NaN compares false and
        // gets through here, but Finish then refuses the whole source.
        if (n.SqrMagnitude() < 1e-14f) return;
        // With a centre, a normal pointing back towards it faces inward. Without one, a normal
        // pointing down is turned up. Either way the winding the caller passes in does not matter.
        bool flip = centre ? Dot(n, (a + b + c) / 3.0f - *centre) < 0 : n.y < 0;
        if (flip) {
            // Swapping two corners reverses the winding, and n is negated with it because the
            // slope test below reads it.
            std::swap(i1, i2);
            n = -n;
        }
        src_.tris.insert(src_.tris.end(), {i0, i1, i2});
        // With a 45 degree limit, a 30 degree ramp gives 0.866 and passes, while a 60 degree one
        // gives 0.5 and fails. A failing triangle is kept with the null area, so it still blocks
        // space.
        bool flatEnough = n.y / n.Magnitude() >= cosSlope_;
        src_.areas.push_back(walkable_ && flatEnough ? RC_WALKABLE_AREA : RC_NULL_AREA);
        if (walkable_ && flatEnough) anyWalkable_ = true;
    }
    // Returns false, leaving input untouched, when no triangle survived or a coordinate is not
    // finite. Collect ignores the result, so such a collider is simply left out of the bake.
    bool Finish(NavMeshBuilder::Input& input) {
        if (src_.tris.empty()) return false;
        src_.solid = solid_;
        rcCalcBounds(src_.verts.data(), static_cast<int>(src_.verts.size() / 3), src_.bmin, src_.bmax);
        for (float v : src_.verts)
            if (!std::isfinite(v)) return false;
        // Set only after the checks, so a refused source cannot make Build believe there is ground
        // to walk on.
        input.anyWalkable = input.anyWalkable || anyWalkable_;
        input.sources.push_back(std::move(src_));
        return true;
    }

private:
    Vector3 At(int i) const {
        size_t k = static_cast<size_t>(i) * 3;
        return {src_.verts[k], src_.verts[k + 1], src_.verts[k + 2]};
    }
    NavMeshBuilder::Source src_;
    bool walkable_;
    bool solid_;
    bool anyWalkable_ = false;
    float cosSlope_ = 0;
};

void AddBox(const BoxCollider& box, SourceBuilder& out) {
    const Transform& t = box.transform();
    // A negative size describes the same box, so only its magnitude is used.
    Vector3 half{std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f, std::fabs(box.size.z) * 0.5f};
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: bit 0 is x, bit 1 is y and bit 2 is z. Corner 5 is
        // therefore +x, -y, +z.
        Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        v[i] = out.Vertex(t.TransformPoint(box.center + corner));
    }
    Vector3 centre = t.TransformPoint(box.center);
    // Each row walks around one face, whose four corners share one bit: 0, 1, 3, 2 all have bit 2
    // clear, which is the -z face. The walk order matters for the split into two triangles, but
    // its direction does not, as Triangle orients by the centre.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        out.Triangle(v[f[0]], v[f[1]], v[f[2]], &centre);
        out.Triangle(v[f[0]], v[f[2]], v[f[3]], &centre);
    }
}

// A capsule from a to b (a sphere when they meet), as rings of latitude around the axis.
void AddCapsule(Vector3 a, Vector3 b, float radius, SourceBuilder& out) {
    // The vertices lie on the true surface, so the flat sides between them cut inside it, down to
    // about 0.92 of the radius midway between two segments.
    constexpr int Segments = 8;
    Vector3 axis = b - a;
    // A sphere passes the same point twice and has no axis to normalise, so up stands in for it.
    axis = axis.SqrMagnitude() > 1e-12f ? axis.Normalized() : Vector3::Up();
    // The helper vector must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero. Up is used until the axis comes within about 26 degrees of vertical, then
    // right.
    Vector3 u = std::fabs(axis.y) < 0.9f ? Cross(axis, Vector3::Up()).Normalized() : Cross(axis, Vector3::Right()).Normalized();
    Vector3 w = Cross(axis, u).Normalized();
    // Latitude 0 appears twice, once around a and once around b, and the band between the two
    // rings is the cylinder's side. For a sphere these rings coincide, and Triangle drops the
    // zero-area band.
    const float lats[] = {-90, -45, 0, 0, 45, 90};
    std::vector<std::vector<int>> rings;
    for (int r = 0; r < 6; ++r) {
        Vector3 c = r < 3 ? a : b;
        float lat = lats[r] * 3.14159265358979f / 180.0f;
        std::vector<int> ring;
        // At a pole all segments would fall on one point, so it gets a single vertex. The exact
        // comparison works because the values are the literals above.
        int count = std::fabs(lats[r]) == 90 ? 1 : Segments;
        for (int s = 0; s < count; ++s) {
            float lon = 2.0f * 3.14159265358979f * float(s) / float(Segments);
            Vector3 dir = axis * std::sin(lat) + (u * std::cos(lon) + w * std::sin(lon)) * std::cos(lat);
            ring.push_back(out.Vertex(c + dir * radius));
        }
        rings.push_back(std::move(ring));
    }
    Vector3 centre = (a + b) * 0.5f;
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& lo = rings[r];
        const auto& hi = rings[r + 1];
        for (int s = 0; s < Segments; ++s) {
            int s1 = (s + 1) % Segments;
            // A pole ring has one entry that serves every segment. One of the two triangles then
            // has a repeated corner and is dropped, so a capsule of ordinary size ends with 8 + 16
            // + 16 + 16 + 8 = 64 triangles.
            int l0 = lo[lo.size() == 1 ? 0 : size_t(s)], l1 = lo[lo.size() == 1 ? 0 : size_t(s1)];
            int h0 = hi[hi.size() == 1 ? 0 : size_t(s)], h1 = hi[hi.size() == 1 ? 0 : size_t(s1)];
            out.Triangle(l0, l1, h1, &centre);
            out.Triangle(l0, h1, h0, &centre);
        }
    }
}

void AddMesh(const MeshCollider& mesh, SourceBuilder& out) {
    const auto& verts = mesh.meshVertices();
    const auto& tris = mesh.meshTriangles();
    int base = -1;
    Vector3 centroid;
    for (Vector3 v : verts) {
        Vector3 w = mesh.transform().TransformPoint(v);
        int i = out.Vertex(w);
        // Mesh indices count from the mesh's own first vertex, so they are shifted by the index
        // that vertex received in the builder.
        if (base < 0) base = i;
        centroid += w;
    }
    // Leaves before the division by the vertex count. With no triangles added, Finish refuses the
    // source.
    if (verts.empty()) return;
    centroid /= float(verts.size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        bool ok = true;
        // A triangle with an index out of range is skipped on its own and the rest of the mesh is
        // kept. The loop condition likewise ignores an incomplete triple at the end.
        for (size_t k = 0; k < 3; ++k) ok = ok && tris[i + k] >= 0 && size_t(tris[i + k]) < verts.size();
        if (!ok) continue;
        // The average of a convex mesh's vertices lies inside it, so it can tell outside from
        // inside. An open or concave mesh has no such point, and its triangles are turned upward
        // instead.
        out.Triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], mesh.convex ? &centroid : nullptr);
    }
}

void AddTerrain(const Terrain& terrain, float cellSize, SourceBuilder& out) {
    if (!terrain.HeightsError().empty()) return;
    const int res = terrain.heightmapResolution;
    // Only the position is read: rotation and scale of the transform have no effect on the
    // terrain's triangles.
    Vector3 origin = terrain.transform().position();
    // There are res samples but only res - 1 gaps between them: 513 samples over 1000 units are
    // about 1.95 apart.
    float dx = terrain.size.x / float(res - 1), dz = terrain.size.z / float(res - 1);
    // Samples finer than a voxel add nothing, so several are skipped: spacing 0.125 with cells of
    // 0.5 gives step 4. The loop below then doubles the step until the grid fits the cap: from
    // step 1, 4097 samples go through 2049 and 1025 per side and stop at 513, since 1025 squared
    // is still above 1 << 20.
    int step = std::max(1, int(cellSize / std::max(1e-6f, std::min(dx, dz))));
    while (int64_t((res - 1) / step + 1) * int64_t((res - 1) / step + 1) > MaxTerrainQuads) step *= 2;
    std::vector<int> columns;
    for (int x = 0; x < res; x += step) columns.push_back(x);
    // The last sample is added when the step misses it, or the terrain would end short of its
    // edge. With res 10 and step 4 the columns are 0, 4, 8, 9. The same list serves x and z.
    if (columns.back() != res - 1) columns.push_back(res - 1);
    const int n = static_cast<int>(columns.size());
    std::vector<int> ids(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int x = columns[size_t(i)], z = columns[size_t(j)];
            float h = terrain.heights[size_t(z) * size_t(res) + size_t(x)] * terrain.size.y;
            ids[size_t(j) * size_t(n) + size_t(i)] = out.Vertex({origin.x + float(x) * dx, origin.y + h, origin.z + float(z) * dz});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            int p00 = ids[size_t(j) * size_t(n) + size_t(i)], p10 = ids[size_t(j) * size_t(n) + size_t(i + 1)];
            int p01 = ids[size_t(j + 1) * size_t(n) + size_t(i)], p11 = ids[size_t(j + 1) * size_t(n) + size_t(i + 1)];
            // Both triangles share the diagonal from p00 to p11, so a grid cell has no gap or
            // overlap.
            out.Triangle(p00, p01, p11, nullptr);
            out.Triangle(p00, p11, p10, nullptr);
        }
}

bool HasJoint(const GameObject& o) { return o.GetComponent<HingeJoint>() || o.GetComponent<ConeTwistJoint>(); }

// Fills the inside of a closed convex volume, so a tall box is solid rather than a shell whose
// inside would be a walkable island.
void FillSolid(rcContext& ctx, const NavMeshBuilder::Source& s, rcHeightfield& hf, int mergeThreshold) {
    // For each column of cells, the lowest and highest points where the source's triangles cross
    // the cell's centre become one span. A single run per column is enough because a convex volume
    // has no gaps.
    const float cs = hf.cs, ch = hf.ch;
    // The range is clipped to this tile's heightfield, since a source may reach far beyond it.
    int x0 = std::max(0, int(std::floor((s.bmin[0] - hf.bmin[0]) / cs)));
    int z0 = std::max(0, int(std::floor((s.bmin[2] - hf.bmin[2]) / cs)));
    int x1 = std::min(hf.width - 1, int(std::floor((s.bmax[0] - hf.bmin[0]) / cs)));
    int z1 = std::min(hf.height - 1, int(std::floor((s.bmax[2] - hf.bmin[2]) / cs)));
    if (x0 > x1 || z0 > z1) return;
    const int nx = x1 - x0 + 1, nz = z1 - z0 + 1;
    // Starting at opposite infinities lets min and max work without a first-hit flag, and marks
    // columns no triangle reaches, where lo stays above hi.
    std::vector<float> lo(size_t(nx) * size_t(nz), std::numeric_limits<float>::infinity());
    std::vector<float> hi(lo.size(), -std::numeric_limits<float>::infinity());
    for (size_t t = 0; t + 2 < s.tris.size(); t += 3) {
        const float* a = &s.verts[size_t(s.tris[t]) * 3];
        const float* b = &s.verts[size_t(s.tris[t + 1]) * 3];
        const float* c = &s.verts[size_t(s.tris[t + 2]) * 3];
        float det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
        if (std::fabs(det) < 1e-9f) continue;  // vertical: the other faces cover its columns
        float minX = std::min({a[0], b[0], c[0]}), maxX = std::max({a[0], b[0], c[0]});
        float minZ = std::min({a[2], b[2], c[2]}), maxZ = std::max({a[2], b[2], c[2]});
        // Picks only cells whose centre lies within the triangle's extent. With cells of 0.5 and
        // an extent from 1.0 to 3.0 past bmin, the range is ceil(1.5) = 2 to floor(5.5) = 5, with
        // centres from 1.25 to 2.75.
        int cx0 = std::max(x0, int(std::ceil((minX - hf.bmin[0]) / cs - 0.5f)));
        int cx1 = std::min(x1, int(std::floor((maxX - hf.bmin[0]) / cs - 0.5f)));
        int cz0 = std::max(z0, int(std::ceil((minZ - hf.bmin[2]) / cs - 0.5f)));
        int cz1 = std::min(z1, int(std::floor((maxZ - hf.bmin[2]) / cs - 0.5f)));
        for (int z = cz0; z <= cz1; ++z)
            for (int x = cx0; x <= cx1; ++x) {
                float px = hf.bmin[0] + (float(x) + 0.5f) * cs, pz = hf.bmin[2] + (float(z) + 0.5f) * cs;
                // Barycentric weights of the cell centre in the xz plane. They add up to 1, and a
                // clearly negative one puts the centre outside the triangle.
                float l1 = ((b[2] - c[2]) * (px - c[0]) + (c[0] - b[0]) * (pz - c[2])) / det;
                float l2 = ((c[2] - a[2]) * (px - c[0]) + (a[0] - c[0]) * (pz - c[2])) / det;
                float l3 = 1 - l1 - l2;
                // The small tolerance keeps a centre lying right on an edge shared by two
                // triangles from being rejected by both through rounding.
                constexpr float Eps = -1e-5f;
                if (l1 < Eps || l2 < Eps || l3 < Eps) continue;
                float y = l1 * a[1] + l2 * b[1] + l3 * c[1];
                size_t k = size_t(z - z0) * size_t(nx) + size_t(x - x0);
                lo[k] = std::min(lo[k], y);
                hi[k] = std::max(hi[k], y);
            }
    }
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            size_t k = size_t(z) * size_t(nx) + size_t(x);
            // False for columns that were never hit and for those with no thickness.
            if (!(lo[k] < hi[k])) continue;
            // Rounding outward fills partly covered voxels too: with voxels of 0.2 starting at 0,
            // the run 0.3 to 1.1 becomes 1 to 6. The clamp must come before the narrowing to
            // unsigned short.
            int smin = std::clamp(int(std::floor((lo[k] - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
            int smax = std::clamp(int(std::ceil((hi[k] - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
            if (smin >= smax) continue;
            // Where the tops lie within the merge threshold, Recast keeps the higher area value,
            // so this null span does not erase the walkable top rasterised just before it.
            rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      RC_NULL_AREA, mergeThreshold);
        }
}

// Owns one Recast object and frees it with the matching function on every return from BuildTile.
// Copying is deleted because two owners would free it twice. A failed allocation is held as null,
// so p is tested before use.
template <typename T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    RcPtr(T* value) : p(value) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

// Compares x and z only, since a tile covers the scene's full height. Boxes that merely touch
// count as overlapping.
bool Overlaps(const NavMeshBuilder::Source& s, const float* bmin, const float* bmax) {
    return s.bmin[0] <= bmax[0] && s.bmax[0] >= bmin[0] && s.bmin[2] <= bmax[2] && s.bmax[2] >= bmin[2];
}

// One tile through the Recast pipeline. False only on a library failure; an empty tile is true.
bool BuildTile(const NavMeshBuilder::Input& input, const std::vector<size_t>& order, rcConfig cfg, int tx, int ty,
               float tileWorld, const float* origin, NavTileData& out, bool& empty) {
    // Stays true until the arrays have been copied, so each early return of true below means there
    // is nothing to store and out was not written.
    empty = true;
    rcContext ctx(false);
    // The tile is built with a margin so that erosion and regions near its edge see the
    // neighbouring geometry and adjacent tiles meet. With a border of 5 cells of 0.25 the margin
    // is 1.25 on each side and the grid is 266 cells wide. cfg is a copy, so none of this carries
    // over to the next tile.
    const float pad = float(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = origin[0] + float(tx) * tileWorld - pad;
    cfg.bmin[2] = origin[2] + float(ty) * tileWorld - pad;
    cfg.bmax[0] = origin[0] + float(tx + 1) * tileWorld + pad;
    cfg.bmax[2] = origin[2] + float(ty + 1) * tileWorld + pad;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    RcPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    bool any = false;
    for (size_t index : order) {
        const auto& s = input.sources[index];
        if (!Overlaps(s, cfg.bmin, cfg.bmax)) continue;
        any = true;
        if (!rcRasterizeTriangles(&ctx, s.verts.data(), static_cast<int>(s.verts.size() / 3), s.tris.data(), s.areas.data(),
                                  static_cast<int>(s.areas.size()), *hf, cfg.walkableClimb))
            return false;
        // Filling follows the source's own rasterisation, so its surface areas are already there
        // to merge with.
        if (s.solid) FillSolid(ctx, s, *hf, cfg.walkableClimb);
    }
    if (!any) return true;
    // The order matters: this filter can turn a low obstacle's top walkable, and the next two then
    // remove ledges and places without headroom from the result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
    // Only walkable spans are counted, so zero means nothing in this tile can be stood on.
    if (chf->spanCount == 0) return true;
    // Pulls the walkable area back from walls and edges by the agent's radius, so that its centre
    // may follow the mesh border. This must precede the regions, which are grown from the distance
    // field built next.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    if (cset->nconts == 0) return true;
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    if (pmesh->npolys == 0) return true;
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;

    const int nvp = pmesh->nvp;
    out = NavTileData{};
    out.x = tx;
    out.y = ty;
    // Recast has already taken the border off these bounds when building contours. They describe
    // the tile itself, and the vertices count voxels from this bmin.
    std::memcpy(out.bmin, pmesh->bmin, sizeof out.bmin);
    std::memcpy(out.bmax, pmesh->bmax, sizeof out.bmax);
    out.nvp = nvp;
    out.verts.assign(pmesh->verts, pmesh->verts + size_t(pmesh->nverts) * 3);
    // Each polygon takes 2 * nvp entries, 12 when nvp is 6: its vertices, then one neighbour per
    // edge. Everything is copied because the Recast objects are freed on return.
    out.polys.assign(pmesh->polys, pmesh->polys + size_t(pmesh->npolys) * 2 * size_t(nvp));
    out.areas.assign(pmesh->areas, pmesh->areas + pmesh->npolys);
    out.flags.resize(size_t(pmesh->npolys));
    for (int i = 0; i < pmesh->npolys; ++i) out.flags[size_t(i)] = out.areas[size_t(i)] == RC_WALKABLE_AREA ? 1 : 0;
    out.detailMeshes.assign(dmesh->meshes, dmesh->meshes + size_t(dmesh->nmeshes) * 4);
    out.detailVerts.assign(dmesh->verts, dmesh->verts + size_t(dmesh->nverts) * 3);
    out.detailTris.assign(dmesh->tris, dmesh->tris + size_t(dmesh->ntris) * 4);
    empty = false;
    return true;
}

// An FNV-1a step per byte. h carries over between calls, so the result depends on the order of the
// calls, and the unsigned multiplication wraps by design.
void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// Hashes the raw bytes, so T must be free of padding, whose content is undefined. It also means
// 0.0 and -0.0 count as different values.
template <typename T>
void MixValue(uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}

}  // namespace

bool NavTileData::Valid() const {
    if (nvp < 3 || nvp > DT_VERTS_PER_POLYGON) return false;
    const size_t polys_ = areas.size();
    // The count stays below 0xffff because that value as an index means "no vertex".
    if (polys_ == 0 || verts.size() % 3 != 0 || verts.size() / 3 < 3 || verts.size() / 3 >= 0xffff) return false;
    const size_t nverts = verts.size() / 3;
    // The array sizes are settled before the loops below, which index by polygon number without
    // further checks.
    if (polys.size() != polys_ * 2 * size_t(nvp) || flags.size() != polys_ || detailMeshes.size() != polys_ * 4) return false;
    if (detailVerts.size() % 3 != 0 || detailTris.size() % 4 != 0) return false;
    for (float v : bmin)
        if (!std::isfinite(v)) return false;
    for (float v : bmax)
        if (!std::isfinite(v)) return false;
    for (float v : detailVerts)
        if (!std::isfinite(v)) return false;
    const size_t ndverts = detailVerts.size() / 3, ndtris = detailTris.size() / 4;
    for (size_t p = 0; p < polys_; ++p) {
        if (areas[p] > RC_WALKABLE_AREA) return false;
        const uint16_t* poly = &polys[p * 2 * size_t(nvp)];
        size_t count = 0;
        for (size_t k = 0; k < size_t(nvp); ++k) {
            if (poly[k] == RC_MESH_NULL_IDX) break;
            if (poly[k] >= nverts) return false;
            ++count;
        }
        if (count < 3) return false;
        // After the first null index the rest must be null too: 4, 7, 9, null, null, null passes,
        // while 4, 7, 9, null, 2, null is refused.
        for (size_t k = count; k < size_t(nvp); ++k)
            if (poly[k] != RC_MESH_NULL_IDX) return false;
        for (size_t k = 0; k < size_t(nvp); ++k) {
            uint16_t n = poly[size_t(nvp) + k];
            // Null means an edge without a neighbour, and the high bit marks an edge on the tile's
            // border. Neither is a polygon index, so only the other values are range-checked.
            if (n == RC_MESH_NULL_IDX || (n & 0x8000)) continue;
            if (n >= polys_) return false;
        }
        const uint32_t* d = &detailMeshes[p * 4];
        // Start plus count is added in 64 bits, as in 32 bits 0xffffffff + 1 would wrap to 0 and
        // pass.
        if (uint64_t(d[0]) + d[1] > ndverts || uint64_t(d[2]) + d[3] > ndtris) return false;
        for (uint32_t t = 0; t < d[3]; ++t) {
            const uint8_t* tri = &detailTris[(size_t(d[2]) + t) * 4];
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= count + d[1]) return false;
        }
    }
    return true;
}

NavMeshBuilder::Input NavMeshBuilder::Collect(const Scene& scene, const NavMeshBuildSettings& settings) {
    Input input;
    for (const auto& owned : scene.objects()) {
        const GameObject& o = *owned;
        if (!o.activeInHierarchy() || o.IsPendingDestroy()) continue;
        // Comes before the shift, which is undefined for a negative or too large amount. Layer 3
        // gives bit 8.
        if (o.layer() < 0 || o.layer() > 31) continue;
        const uint32_t bit = 1u << o.layer();
        if (settings.ignoreLayers & bit) continue;
        // A layer that is not walkable still adds its triangles, all with the null area, so it
        // acts as an obstacle. An ignored layer adds nothing, even if it is marked walkable as
        // well.
        const bool walkable = (settings.walkableLayers & bit) != 0;
        for (const auto& c : o.components()) {
            auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->isActiveAndEnabled() || collider->IsPendingDestroy() || collider->isTrigger) continue;
            // Loose props move; a hinged door or a ragdoll bone stays where its joint holds it.
            if (const Rigidbody* rb = collider->attachedRigidbody(); rb && !rb->isKinematic && !HasJoint(rb->gameObject()))
                continue;
            switch (collider->kind()) {
                case ColliderKind::Box: {
                    SourceBuilder b(walkable, settings.agentSlope, true);
                    AddBox(static_cast<const BoxCollider&>(*collider), b);
                    b.Finish(input);
                    break;
                }
                case ColliderKind::Sphere: {
                    const auto& s = static_cast<const SphereCollider&>(*collider);
                    SourceBuilder b(walkable, settings.agentSlope, true);
                    AddCapsule(s.worldCenter(), s.worldCenter(), s.worldRadius(), b);
                    b.Finish(input);
                    break;
                }
                case ColliderKind::Capsule: {
                    Vector3 a, e;
                    float r = 0;
                    static_cast<const CapsuleCollider&>(*collider).WorldSegment(a, e, r);
                    SourceBuilder b(walkable, settings.agentSlope, true);
                    AddCapsule(a, e, r, b);
                    b.Finish(input);
                    break;
                }
                case ColliderKind::Mesh: {
                    const auto& m = static_cast<const MeshCollider&>(*collider);
                    // Only a convex mesh is filled. Filling between the lowest and highest surface
                    // of a concave one, such as a house, would close its rooms.
                    SourceBuilder b(walkable, settings.agentSlope, m.convex);
                    AddMesh(m, b);
                    b.Finish(input);
                    break;
                }
                case ColliderKind::Terrain: {
                    SourceBuilder b(walkable, settings.agentSlope, false);
                    AddTerrain(static_cast<const Terrain&>(*collider), settings.cellSize, b);
                    b.Finish(input);
                    break;
                }
                case ColliderKind::Character: break;  // the player's capsule walks on its own
            }
        }
    }
    return input;
}

uint64_t NavMeshBuilder::Hash(const Input& input, const NavMeshBuildSettings& s) {
    uint64_t h = 14695981039346656037ull;
    MixValue(h, HashVersion);
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) MixValue(h, v);
    MixValue(h, s.walkableLayers);
    MixValue(h, s.ignoreLayers);
    MixValue(h, input.sources.size());
    // Bounds and anyWalkable are left out because they follow from the vertices and areas. The
    // order of the sources counts, so the same colliders in another scene order give another hash.
    for (const Source& src : input.sources) {
        // Lengths go in ahead of the data, so numbers moving from one array to the next change the
        // hash. The areas need no length, as there is one per three indices.
        MixValue(h, src.verts.size());
        Mix(h, src.verts.data(), src.verts.size() * sizeof(float));
        MixValue(h, src.tris.size());
        Mix(h, src.tris.data(), src.tris.size() * sizeof(int));
        Mix(h, src.areas.data(), src.areas.size());
        MixValue(h, src.solid);
    }
    return h;
}

// out is complete only when the result is Ok. error is written for TooLarge and Failed and left
// alone otherwise.
NavMeshBuilder::Result NavMeshBuilder::Build(const Input& input, const NavMeshBuildSettings& s, NavBakeData& out,
                                             std::string& error) {
    out = NavBakeData{};
    // Also guarantees at least one source, without which the bounds below would keep their
    // starting extremes.
    if (!input.anyWalkable) return Result::NothingWalkable;
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    for (const Source& src : input.sources)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], src.bmin[k]);
            bmax[k] = std::max(bmax[k], src.bmax[k]);
        }
    // With ch 0.2 and the lowest floor at 0, bmin[1] below becomes -0.198. The floor then sits
    // 0.99 voxels up, rounds to 1 and comes back as 0.002.
    const float cs = s.cellSize, ch = s.cellHeight;
    // Floors lie a hair above a voxel boundary, so the mesh comes out at their height rather than
    // one voxel above it.
    bmin[1] = (std::floor(bmin[1] / ch) - 1.0f) * ch + 0.01f * ch;
    bmax[1] += ch;
    // Counted in double so that a huge scene is refused below before any value is narrowed to int.
    // 100 units at cell size 0.25 are 400 cells, hence 2 tiles. tilesY runs along z.
    const double cellsX = std::ceil((double(bmax[0]) - bmin[0]) / cs), cellsZ = std::ceil((double(bmax[2]) - bmin[2]) / cs);
    const double tilesX = std::max(1.0, std::ceil(cellsX / TileCells)), tilesY = std::max(1.0, std::ceil(cellsZ / TileCells));
    if (tilesX * tilesY > MaxTiles || (double(bmax[1]) - bmin[1]) / ch > RC_SPAN_MAX_HEIGHT) {
        error = "the scene spans " + std::to_string(int(bmax[0] - bmin[0])) + " x " + std::to_string(int(bmax[2] - bmin[2])) +
                " m, more than one mesh can hold at this cell size";
        return Result::TooLarge;
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxels never grant more than the agent
    // can do. Height 2 and climb 0.5 with ch 0.3 become 7 and 1; radius 0.5 with cs 0.2 becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = int(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: at cell size 0.25, an isolated region under 64 cells, or 4 square units,
    // is dropped. Regions under 400 cells are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = TileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // Only the height range is shared by all tiles; BuildTile sets x and z for each one.
    cfg.bmin[1] = bmin[1];
    cfg.bmax[1] = bmax[1];

    // Walkable sources first: an obstacle rasterised later keeps its own top unwalkable.
    std::vector<size_t> order;
    // The first pass takes sources with at least one walkable triangle, the second the rest, each
    // in scene order. For a floor, a crate that is all null and a ramp, the order is 0, 2, 1.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < input.sources.size(); ++i) {
            const auto& areas = input.sources[i].areas;
            bool walk = std::find(areas.begin(), areas.end(), RC_WALKABLE_AREA) != areas.end();
            if (walk == (pass == 0)) order.push_back(i);
        }

    out.origin[0] = bmin[0];
    out.origin[1] = bmin[1];
    out.origin[2] = bmin[2];
    out.tileWorldSize = float(TileCells) * cs;
    out.tilesX = int(tilesX);
    out.tilesY = int(tilesY);
    for (int ty = 0; ty < out.tilesY; ++ty)
        for (int tx = 0; tx < out.tilesX; ++tx) {
            NavTileData tile;
            bool empty = true;
            if (!BuildTile(input, order, cfg, tx, ty, out.tileWorldSize, out.origin, tile, empty)) {
                error = "Recast failed on tile " + std::to_string(tx) + "," + std::to_string(ty);
                return Result::Failed;
            }
            // Empty tiles are left out, so a tile's place in the list does not give its grid
            // position; its x and y do.
            if (!empty) out.tiles.push_back(std::move(tile));
        }
    // Walkable triangles may still yield no polygons, for example when erosion consumes a surface
    // narrower than the agent.
    if (out.tiles.empty()) return Result::NothingWalkable;
    return Result::Ok;
}

}  // namespace engine
