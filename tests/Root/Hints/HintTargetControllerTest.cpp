/*
 * Tests one hint marker: where it sits on screen, what it prints, and what it does when its point,
 * the main camera or a part of its template is gone. Each test gets a marker from the fixture's
 * factory, changes the scene and steps frames before reading the marker back. Placement is
 * compared with the camera's own projection, so the cases depend on no fixed pixel values.
 */
#include "Root/Hints/Scripts/HintTargetController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "tests/Host/CaseName.h"
#include "tests/Root/Hints/HintsSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using Root::Hints::Scripts::HintTargetController;

// One marker made by the factory follows a point in front of the fixture's camera.
class HintTargetControllerTest : public HintsSceneTest {
protected:
    void SetUp() override {
        HintsSceneTest::SetUp();
        point = Spawn("Point");
        marker = factory->CreateHintTarget("Recycler", point);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the marker
        // without a null check.
        ASSERT_NE(marker, nullptr);
    }

    engine::GameObject* point = nullptr;
    HintTargetController* marker = nullptr;
};

struct PlacementCase {
    const char* name;
    engine::Vector3 world;
    bool visible;
};

class HintTargetPlacementTest : public HintTargetControllerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(HintTargetPlacementTest, SitsOverAVisiblePointAndIsParkedOffScreenOtherwise) {
    const PlacementCase& c = GetParam();
    point->transform().SetPosition(c.world);
    Step(2);
    EXPECT_EQ(marker->IsObjectVisible(c.world), c.visible);
    // For the point at z = -10 this picks OffScreen, although a point behind a camera can still
    // project to coordinates that look valid.
    const engine::Vector3 expected = c.visible ? camera->WorldToScreenPoint(c.world) : HintTargetController::OffScreen;
    const engine::Vector3 at = marker->transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-3);
    EXPECT_NEAR(at.y, expected.y, 1e-3);
    EXPECT_NEAR(at.z, expected.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, HintTargetPlacementTest,
                         ::testing::Values(PlacementCase{"ahead", {0, 0, 10}, true},
                                           PlacementCase{"ahead off centre", {2, -1, 10}, true},
                                           PlacementCase{"behind", {0, 0, -10}, false},
                                           PlacementCase{"far left", {-100, 0, 10}, false},
                                           PlacementCase{"far above", {0, 100, 10}, false}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // and "far left" holds a space, so the text goes through CaseName
                             // first.
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(HintTargetControllerTest, ShowsItsTextOnceAndStaysPutOnceTheTargetIsGone) {
    point->transform().SetPosition({1, 1, 10});
    Step(2);
    EXPECT_EQ(hud, (std::vector<std::string>{"Marker: Recycler"}));
    const engine::Vector3 last = marker->transform().position();
    // The marker outlives its point: three more frames must neither move it nor log an error.
    engine::Destroy(point);
    Step(3);
    EXPECT_EQ(marker->transform().position(), last);

    marker->Close();
    EXPECT_FALSE(marker->gameObject().activeSelf());
    // Close hides the marker at once, but its object is only expected to be gone from the factory
    // after a step.
    Step();
    EXPECT_EQ(factory->gameObject().childCount(), 0);
    EXPECT_EQ(hud.size(), 1u);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(HintTargetControllerTest, WithoutAMainCameraTheMarkerStaysAndOneErrorIsLogged) {
    point->transform().SetPosition({0, 0, 10});
    // The camera goes off before the first step, so the marker keeps the position it was created
    // with. Thirty frames without a camera may log one error, not thirty.
    camera->SetEnabled(false);
    const engine::Vector3 made = marker->transform().position();
    Step(30);
    EXPECT_EQ(marker->transform().position(), made);
    EXPECT_FALSE(marker->IsObjectVisible({0, 0, 10}));
    EXPECT_EQ(logs.Count("no main camera"), 1) << logs.Dump();
}

TEST_F(HintTargetControllerTest, ATemplateWithoutMarkerOrLabelIsReported) {
    engine::GameObject* bare = Spawn("Bare");
    bare->SetActive(false);
    factory->hintTargetPrefab = bare;
    EXPECT_EQ(factory->CreateHintTarget("Exit", point), nullptr);
    EXPECT_EQ(logs.Count("carries no HintTargetController"), 1) << logs.Dump();

    engine::GameObject* mute = Spawn("Mute");
    // This template has the marker component but no label. That is reported too, yet a marker is
    // still returned, whereas the bare template gives null.
    mute->AddComponent<HintTargetController>();
    mute->SetActive(false);
    factory->hintTargetPrefab = mute;
    EXPECT_NE(factory->CreateHintTarget("Exit", point), nullptr);
    EXPECT_EQ(logs.Count("no textLabel"), 1) << logs.Dump();
}

}  // namespace
