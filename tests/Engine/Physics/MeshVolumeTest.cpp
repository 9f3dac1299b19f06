/*
 * Checks the volume computed from raw triangles and from colliders. The parameterised cases pass a
 * mesh and a scale to `MeshVolume::Of` and compare with a volume known by hand, with helpers that
 * bend a plain cube into awkward input. The collider test then covers the world scale taken from
 * an object and its parent.
 */
#include "Engine/Physics/MeshVolume.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vector3;

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

// A closed unit cube with outward winding, its corners at `min` and `min` + 1.
Mesh Cube(Vector3 min = {-0.5f, -0.5f, -0.5f}) {
    Mesh m;
    // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is thus at `min`
    // + (1, 0, 1), and the index list below relies on this order.
    for (int i = 0; i < 8; ++i) m.vertices.push_back(min + Vector3{float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    m.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

Mesh Reversed(Mesh m) {
    // Swapping two corners flips each triangle's facing and leaves its shape alone.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    return m;
}

Mesh WithBrokenTriangle(Mesh m) {
    // The cube has vertices 0 to 7, so 99 is too high and the -1 below too low. Each bad triangle
    // also has valid indices, so checking just one corner would not do.
    m.triangles.insert(m.triangles.end(), {0, 1, 99});
    m.triangles.insert(m.triangles.end(), {-1, 2, 3});
    m.triangles.push_back(0);  // a dangling index
    return m;
}

struct VolumeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Mesh mesh;
    Vector3 scale;
    float expected;
};

class MeshVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MeshVolumeTest, SumsTheSignedTetrahedraAtTheScale) {
    const VolumeCase& c = GetParam();
    EXPECT_NEAR(engine::MeshVolume::Of(c.mesh.vertices, c.mesh.triangles, c.scale), c.expected, 1e-5);
}

// Expected values are the mesh's own volume times the size of the scale's product: 2 * 3 * 0.5 = 3
// for the stretched cube, and 2 for the mirrored one, never -2. The tetrahedron has a base of 1/2
// and a height of 1, giving 1/6.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshVolumeTest,
    ::testing::Values(VolumeCase{"UnitCube", Cube(), {1, 1, 1}, 1},
                      VolumeCase{"ScaledPerAxis", Cube(), {2, 3, 0.5f}, 3},
                      VolumeCase{"AwayFromTheOrigin", Cube({4, -7, 2}), {1, 1, 1}, 1},
                      VolumeCase{"InwardWinding", Reversed(Cube()), {1, 1, 1}, 1},
                      VolumeCase{"MirroringScale", Cube(), {-2, 1, 1}, 2},
                      VolumeCase{"Tetrahedron", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}},
                                 {1, 1, 1}, 1 / 6.0f},
                      VolumeCase{"TrianglesOutOfRangeAreSkipped", WithBrokenTriangle(Cube()), {1, 1, 1}, 1},
                      VolumeCase{"NoTriangles", {{{0, 0, 0}, {1, 0, 0}}, {}}, {1, 1, 1}, 0}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

class ColliderVolumeTest : public physicstest::PhysicsTest {};

TEST_F(ColliderVolumeTest, BoxAndMeshCollidersAtTheirObjectsWorldScale) {
    engine::GameObject* parent = Spawn("Shelf");
    parent->transform().SetLocalScale({2, 1, 1});

    auto* box = Spawn("Crate", parent)->AddComponent<engine::BoxCollider>();
    box->size = {1, 2, 3};
    // The world size is 1 * 2 by 2 by 3 * 0.5, a volume of 6.
    box->transform().SetLocalScale({1, 1, 0.5f});
    EXPECT_NEAR(engine::MeshVolume::Of(*box), 2 * 2 * 1.5f, 1e-5) << "the parent's scale counts too";

    auto* mesh = Spawn("Bucket", parent)->AddComponent<engine::MeshCollider>();
    Mesh cube = Cube();
    mesh->SetMesh(cube.vertices, cube.triangles);
    // The unit cube is doubled along x by the parent alone.
    EXPECT_NEAR(engine::MeshVolume::Of(*mesh), 2, 1e-5);

    auto* ball = Spawn("Ball")->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(engine::MeshVolume::Of(*ball), 0) << "only boxes and meshes";
}

}  // namespace
