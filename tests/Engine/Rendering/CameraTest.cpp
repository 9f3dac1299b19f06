/*
 * Checks the camera's projections, its frustum planes and the choice of the main camera. The
 * fixture spawns one tagged camera at the origin looking along +z, and tests compare hand-computed
 * points with the camera's answers in screen, viewport and world space. Poses, screen size and
 * projection mode are changed on the live camera, so the results must follow its current state
 * rather than values kept from an earlier call.
 */
#include "Engine/Math/Geometry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

class CameraTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderingTypes();
        auto* o = Spawn("Eye");
        o->SetTag("MainCamera");
        camera = o->AddComponent<engine::Camera>();
    }
    engine::Camera* camera = nullptr;
};

// Takes a label because it is called in a loop and several times per test, where a bare number
// would not tell which point failed.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, WorldToScreenPointsAheadBehindAndAtTheEdges) {
    const float tanV = std::tan(30.0f * engine::Mathf::Deg2Rad);  // default 60 degrees
    const float aspect = 1920.0f / 1080.0f;
    // Screen coordinates start at the bottom left, and z is the distance ahead of the camera. At
    // depth d the view reaches d * tanV up and d * tanV * aspect to the right: at depth 10 a point
    // about 5.77 up lies on the top edge, y = 1080.
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"centre", {0, 0, 10}, {960, 540, 10}},
        {"top edge", {0, tanV * 10, 10}, {960, 1080, 10}},
        {"bottom-left corner", {-tanV * aspect * 4, -tanV * 4, 4}, {0, 0, 4}},
        {"right edge", {tanV * aspect * 2, 0, 2}, {1920, 540, 2}},
        {"behind: negative depth", {0, 0, -5}, {960, 540, -5}},
    };
    for (const Case& c : cases) ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 0.05f, c.what);

    // A point in the camera's own plane stays finite.
    Vector3 flat = camera->WorldToScreenPoint({1, 0, 0});
    // The depth is 0 here, so a plain perspective division would divide by zero. No particular
    // position is expected, just finite numbers.
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));
}

TEST_F(CameraTest, ProjectionsFollowThePoseTheScreenAndOrthographicMode) {
    camera->transform().SetPosition({5, 1, 0});
    camera->transform().SetEulerAngles({0, 90, 0});  // looking along +x
    // The camera stands at x = 5 and looks along +x, so a point at x = 15 is in the middle of the
    // view at depth 10.
    ExpectNear(camera->WorldToViewportPoint({15, 1, 0}), {0.5f, 0.5f, 10}, 1e-4f, "turned camera");
    // +z is to the camera's left when it looks along +x in a left-handed frame.
    EXPECT_LT(camera->WorldToViewportPoint({15, 1, 3}).x, 0.5f);

    auto& app = dynamic_cast<engine::SimulatedApplication&>(engine::Application::Instance());
    // Changed after the camera was created: the aspect must come from the application's current
    // size.
    app.Configure().screenWidth = 800;
    app.Configure().screenHeight = 600;
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
    ExpectNear(camera->WorldToScreenPoint({15, 1, 0}), {400, 300, 10}, 1e-3f, "smaller screen");
    // 200 of 800 is 0.25 and 450 of 600 is 0.75, while the depth passes through unscaled.
    ExpectNear(camera->ScreenToViewportPoint({200, 450, 3}), {0.25f, 0.75f, 3}, 1e-6f, "screen to viewport");

    Vector3 world(12, 2.5f, -1.5f);
    // This works because the screen point keeps its depth, here 12 - 5 = 7. Without it a pixel
    // would stand for a whole ray and not for one point.
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world, 1e-3f, "round trip");

    engine::Ray ray = camera->ScreenPointToRay({400, 300, 0});
    ExpectNear(ray.direction, {1, 0, 0}, 1e-5f, "centre ray direction");
    // The origin is 0.3 ahead of the camera's x = 5, at the default near distance.
    ExpectNear(ray.origin, {5.3f, 1, 0}, 1e-4f, "ray starts on the near plane");

    camera->orthographic = true;
    // The size is half the height of the view: from y = 1 the top edge is at 3, and the right edge
    // lies 2 * 800 / 600, about 2.67, to the side. Depth no longer affects either.
    camera->orthographicSize = 2;
    // Top right corner: size up, size * aspect right (right is -z here).
    ExpectNear(camera->WorldToViewportPoint({8, 3, -2 * 800.0f / 600.0f}), {1, 1, 3}, 1e-4f, "orthographic corner");
    ExpectNear(camera->ViewportPointToRay({0.5f, 0.5f, 0}).direction, {1, 0, 0}, 1e-5f, "orthographic ray");
}

TEST_F(CameraTest, FrustumPlanesAcceptBoxesInsideAndRejectBoxesOutside) {
    camera->farClipPlane = 50;
    // The order is left, right, bottom, top, near, far, and each normal points into the view. A
    // box is outside as soon as it lies wholly behind one plane.
    auto planes = camera->FrustumPlanes();
    EXPECT_GT(planes[0].normal.x, 0) << "left plane faces right";
    EXPECT_LT(planes[1].normal.x, 0) << "right plane faces left";
    EXPECT_GT(planes[2].normal.y, 0) << "bottom plane faces up";
    EXPECT_LT(planes[3].normal.y, 0) << "top plane faces down";
    EXPECT_GT(planes[4].normal.z, 0);
    EXPECT_LT(planes[5].normal.z, 0);

    // At depth 10 the right edge is at about 10.26 (5.77 * 16 / 9), so a box centred at x = 10
    // crosses it and still counts as inside.
    struct Case {
        const char* what;
        engine::Bounds box;
        bool inside;
    } cases[] = {
        {"ahead", {{0, 0, 10}, {1, 1, 1}}, true},
        {"straddling the right edge", {{10, 0, 10}, {4, 1, 1}}, true},
        {"behind", {{0, 0, -5}, {1, 1, 1}}, false},
        {"beyond far", {{0, 0, 60}, {1, 1, 1}}, false},
        {"far to the left", {{-40, 0, 10}, {1, 1, 1}}, false},
        {"above", {{0, 30, 10}, {1, 1, 1}}, false},
        {"before near", {{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::TestPlanesAABB(planes, c.box), c.inside) << c.what;

    camera->transform().SetEulerAngles({0, 180, 0});
    // The planes are fetched again because the array taken earlier describes the pose before the
    // turn.
    EXPECT_TRUE(engine::TestPlanesAABB(camera->FrustumPlanes(), {{0, 0, -10}, {1, 1, 1}})) << "turned around";
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedCamera) {
    auto* second = Spawn("Second");
    second->SetTag("MainCamera");
    auto* other = second->AddComponent<engine::Camera>();
    Spawn("Untagged")->AddComponent<engine::Camera>();

    // Both this camera and the second one carry the tag, and the one from SetUp was created first.
    EXPECT_EQ(engine::Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), other);
    second->SetActive(false);
    // With both tagged cameras out of use the answer is null. The untagged camera is still enabled
    // but is no fallback.
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // The untagged camera alone is left: the list drops a disabled camera as well as one on an
    // inactive object.
    EXPECT_EQ(engine::Camera::allCameras().size(), 1u);
}

}  // namespace
