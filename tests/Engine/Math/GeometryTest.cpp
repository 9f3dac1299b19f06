/*
 * Checks planes, rays, boxes and rectangles, then the test of a box against a set of planes, which
 * builds on the first and third. What matters most is which edges count as inside: box faces do, a
 * rectangle's maximum edges do not, and a point on a plane is not on its positive side.
 */
#include "Engine/Math/Geometry.h"

#include "Engine/Math/Bounds.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Rect.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

TEST(GeometryTest, PlaneSignedDistanceAndSide) {
    // Built from a normal and a point. If the normal kept its length of 3, the first case would
    // give 9 instead of 3.
    Plane floor(Vector3::Up() * 3, Vector3(0, 2, 0));  // y = 2, normal normalised
    struct Case {
        Vector3 point;
        float distance;
        bool side;
    };
    const Case cases[] = {{{5, 5, -1}, 3, true}, {{0, 2, 0}, 0, false}, {{1, -1, 1}, -3, false}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(floor.SignedDistance(c.point), c.distance);
        EXPECT_EQ(floor.Side(c.point), c.side);
    }
    EXPECT_EQ(floor.ClosestPoint({4, 9, 4}), Vector3(4, 2, 4));
    EXPECT_FLOAT_EQ(floor.Flipped().SignedDistance({0, 5, 0}), -3.0f);
    // The other constructor takes the offset added to the dot product: 5 + (-2) = 3, so this is
    // again the plane y = 2.
    EXPECT_FLOAT_EQ(Plane(Vector3::Up(), -2.0f).SignedDistance({0, 5, 0}), 3.0f);
}

TEST(GeometryTest, RayDirectionIsUnit) {
    Ray ray({1, 0, 0}, {0, 0, 5});
    EXPECT_EQ(ray.direction, Vector3::Forward());
    // The direction was made unit length, so the parameter is a distance: 2 gives z = 2, where the
    // raw (0, 0, 5) would give 10.
    EXPECT_EQ(ray.GetPoint(2), Vector3(1, 0, 2));
}

TEST(GeometryTest, BoundsContainIntersectEncapsulateAndClosestPoint) {
    // Built from centre and full size, so it reaches half the size each way: 1, 2 and 3.
    Bounds box({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(box.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(box.Max(), Vector3(1, 2, 3));
    EXPECT_TRUE(box.Contains({1, 2, 3}));  // faces are inside
    EXPECT_TRUE(box.Contains({0, 0, 0}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));

    struct Case {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {Bounds({2, 0, 0}, {2, 2, 2}), true},      // touching faces
        {Bounds({2.1f, 0, 0}, {2, 2, 2}), false},
        {Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f}), true},  // inside
        {Bounds({0, 0, 0}, {10, 10, 10}), true},   // around
        {Bounds({0, 0, 5}, {1, 1, 1}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Intersects(c.other), c.intersects);
        // Tested both ways round, since the answer must not depend on which box asks.
        EXPECT_EQ(c.other.Intersects(box), c.intersects);
    }

    Bounds grown = box;
    grown.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(grown.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(grown.Max(), Vector3(5, 2, 3));
    // Centre y -10 and size 1 put the lower face at -10.5; the other sides already lie within the
    // grown box and must not shrink.
    grown.Encapsulate(Bounds({0, -10, 0}, {1, 1, 1}));
    EXPECT_EQ(grown.Min(), Vector3(-1, -10.5f, -3));
    EXPECT_EQ(Bounds::MinMax({0, 0, 0}, {2, 2, 2}).center, Vector3(1, 1, 1));

    EXPECT_EQ(box.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    // Each axis is clamped by itself: 10 to 1, -10 to -2, and 1 stays. A point inside comes back
    // unchanged.
    EXPECT_EQ(box.ClosestPoint({10, -10, 1}), Vector3(1, -2, 1));
}

TEST(GeometryTest, RectContainsHalfOpenAndOverlaps) {
    // Position, then size: the far corner is (1 + 3, 2 + 4) = (4, 6).
    Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.XMax(), 4.0f);
    EXPECT_EQ(r.YMax(), 6.0f);
    EXPECT_EQ(r.Center(), Vector2(2.5f, 4.0f));
    EXPECT_TRUE(r.Contains({1, 2}));
    // Leaving out the maximum edges means a point on a shared border belongs to just one of two
    // adjoining rectangles. Overlaps follows the same idea and ignores a common edge.
    EXPECT_FALSE(r.Contains({4, 3}));  // max edge belongs to the neighbour
    EXPECT_FALSE(r.Contains({2, 6}));
    EXPECT_TRUE(r.Overlaps(Rect(3, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(4, 2, 1, 1)));  // shared edge only
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
}

TEST(GeometryTest, PlaneBoxTestAgainstAFrustum) {
    // Inward planes of the box -5..5 on x and y, 1..100 on z: a crude frustum.
    const std::array<Plane, 6> planes{
        Plane(Vector3::Right(), 5.0f), Plane(Vector3::Left(), 5.0f), Plane(Vector3::Up(), 5.0f),
        Plane(Vector3::Down(), 5.0f),  Plane(Vector3::Forward(), -1.0f), Plane(Vector3::Back(), 100.0f),
    };
    struct Case {
        Bounds box;
        bool visible;
    };
    // A box is rejected when it lies wholly behind one plane. With x centre 5.4 it starts at 4.9,
    // inside the side at 5; with centre 6 it starts at 5.5, outside. The huge box shows that
    // testing only whether corners are inside the frustum would be wrong: all its corners are
    // outside, yet it is visible.
    const Case cases[] = {
        {Bounds({0, 0, 10}, {1, 1, 1}), true},      // inside
        {Bounds({5.4f, 0, 10}, {1, 1, 1}), true},   // straddles a side
        {Bounds({6, 0, 10}, {1, 1, 1}), false},     // just outside a side
        {Bounds({0, 0, 1.2f}, {1, 1, 1}), true},    // straddles the near plane
        {Bounds({0, 0, -5}, {1, 1, 1}), false},     // behind
        {Bounds({0, 0, 101}, {2, 2, 2}), true},     // touches the far plane
        {Bounds({0, 0, 50}, {500, 500, 500}), true},  // encloses everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestPlanesAABB(planes, c.box), c.visible) << c.box.center.x << "," << c.box.center.z;
    }
    // A plane tilted 45°: the box corner decides.
    const Plane tilted(Vector3(1, 1, 0), 0.0f);
    // The corner furthest along the normal counts. Here it is (-0.4, 1), whose sum 0.6 is in
    // front; in the next line it is (-0.6, 0.5), whose sum -0.1 is behind.
    EXPECT_TRUE(TestPlanesAABB(std::span(&tilted, 1), Bounds({-1.4f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(TestPlanesAABB(std::span(&tilted, 1), Bounds({-1.6f, -0.5f, 0}, {2, 2, 2})));
}

}  // namespace
}  // namespace engine
