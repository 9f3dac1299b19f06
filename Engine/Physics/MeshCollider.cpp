/*
 * Answers bounds, nearest-point and containment queries for a triangle mesh by brute force. Each
 * query transforms all vertices to world space again and, apart from bounds, walks the index list
 * three at a time, skipping triangles with bad indices. ClosestPoint relies on ContainsPoint for
 * convex meshes, while a non-convex one is treated as a bare surface.
 */
#include "Engine/Physics/MeshCollider.h"

#include "Engine/Core/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Nearest point of a triangle (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    // Corner regions are tested before their edges, and the face comes last, so each later case
    // can assume the earlier ones failed.
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // Signed area term for edge ab; zero or less puts p on the outer side of it. With a (0,0,0), b
    // (1,0,0), c (0,1,0) and p (0.5,-1,0), d1 is 0.5, d3 is -0.5 and vc is -1, giving the edge's
    // midpoint.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// One index out of range rejects the whole triangle, so callers may index the vertices unchecked
// afterwards.
bool ValidTriangle(const std::vector<int>& tris, size_t i, size_t vertexCount) {
    for (size_t k = 0; k < 3; ++k)
        if (tris[i + k] < 0 || static_cast<size_t>(tris[i + k]) >= vertexCount) return false;
    return true;
}

}  // namespace

std::vector<Vector3> MeshCollider::WorldVertices() const {
    std::vector<Vector3> out;
    const auto& verts = meshVertices();
    out.reserve(verts.size());
    for (Vector3 v : verts) out.push_back(transform().TransformPoint(v));
    return out;
}

int MeshCollider::ValidTriangleCount() const {
    const auto& tris = meshTriangles();
    int n = 0;
    // Written as i + 2 so that an empty list does not wrap the unsigned size, and leftover indices
    // are ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        if (ValidTriangle(tris, i, meshVertices().size())) ++n;
    return n;
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    mesh.reset();
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // The arrays are replaced in place, so this revision bump marks the shape for rebuilding.
    MarkShapeDirty();
}

Bounds MeshCollider::bounds() const {
    std::vector<Vector3> w = WorldVertices();
    if (w.empty()) return Bounds(transform().position(), Vector3::Zero());
    // Starts from a real vertex, so the box does not take in the world origin.
    Bounds b(w[0], Vector3::Zero());
    for (Vector3 v : w) b.Encapsulate(v);
    return b;
}

Vector3 MeshCollider::ClosestPoint(Vector3 point) const {
    if (convex && ContainsPoint(point)) return point;
    std::vector<Vector3> w = WorldVertices();
    const auto& tris = meshTriangles();
    // Returned unchanged when no triangle is valid.
    Vector3 best = point;
    float bestD = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (!ValidTriangle(tris, i, w.size())) continue;
        Vector3 q = ClosestOnTriangle(point, w[size_t(tris[i])], w[size_t(tris[i + 1])], w[size_t(tris[i + 2])]);
        float d = (q - point).SqrMagnitude();
        if (d < bestD) bestD = d, best = q;
    }
    return best;
}

// Convex only: inside every face plane, each plane oriented away from the vertex centroid so
// the winding of the authored triangles does not matter.
bool MeshCollider::ContainsPoint(Vector3 point) const {
    if (!convex) return false;
    std::vector<Vector3> w = WorldVertices();
    const auto& tris = meshTriangles();
    // Four faces are the fewest that can enclose a volume.
    if (w.empty() || ValidTriangleCount() < 4) return false;
    Vector3 centroid;
    for (Vector3 v : w) centroid += v;
    centroid /= float(w.size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (!ValidTriangle(tris, i, w.size())) continue;
        Vector3 a = w[size_t(tris[i])], b = w[size_t(tris[i + 1])], c = w[size_t(tris[i + 2])];
        Vector3 n = Cross(b - a, c - a);
        // A nearly zero-area triangle has no dependable normal, so it does not get a say.
        if (n.SqrMagnitude() < 1e-12f) continue;
        if (Dot(n, centroid - a) > 0) n = -n;
        // The unit normal makes this a world distance; the small tolerance counts points on a face
        // as inside.
        if (Dot(n.Normalized(), point - a) > 1e-5f) return false;
    }
    return true;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>();
    type.Field("mesh", &MeshCollider::mesh);
    type.Field("vertices", &MeshCollider::vertices);
    type.Field("triangles", &MeshCollider::triangles);
    type.Field("convex", &MeshCollider::convex);
}

}  // namespace engine
