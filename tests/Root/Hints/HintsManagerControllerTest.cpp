/*
 * Tests how the manager turns a list of targets into markers. A target in the current scene gets a
 * marker over the label with its id; a target elsewhere gets one over a door leading to the next
 * scene on the route. The route table is tested first on its own, then labels, then doors seen
 * from the office and from the street. Calling SetCurrentTargets again with the same ids must
 * leave the existing markers alone, and several tests rely on that.
 */
#include "Root/Hints/Scripts/HintsManagerController.h"

#include "Root/Doors/Scripts/EnterDoorController.h"

#include "Engine/Core/GameObject.h"
#include "tests/Host/CaseName.h"
#include "tests/Root/Hints/HintsSceneFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Root::Hints::Scripts::HintsManagerController;
using Root::Hints::Scripts::HintTargetController;
using Root::Hints::Scripts::Models::HintTarget;

// ---- Scene graph --------------------------------------------------------------------------------

struct RouteCase {
    const char* from;
    const char* to;
    // Empty when the graph has no way from the one scene to the other, or does not know the
    // starting scene.
    std::optional<std::string> next;
};

class HintsManagerRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(HintsManagerRouteTest, GetNextSceneTakesOneStepAlongTheGraph) {
    const RouteCase& c = GetParam();
    // Only the first step is returned: from OfficeScene to ShipScene the answer is StreetScene,
    // and a second call from there gives ShipScene.
    EXPECT_EQ(HintsManagerController::GetNextScene(c.from, c.to), c.next);
}

INSTANTIATE_TEST_SUITE_P(Graph, HintsManagerRouteTest,
                         ::testing::Values(RouteCase{"ShipScene", "OfficeScene", "StreetScene"},
                                           RouteCase{"OfficeScene", "ShipScene", "StreetScene"},
                                           RouteCase{"OfficeScene", "StreetScene", "StreetScene"},
                                           RouteCase{"StreetScene", "ShipScene", "ShipScene"},
                                           RouteCase{"StreetScene", "OfficeScene", "OfficeScene"},
                                           RouteCase{"StreetScene", "ShipStartScene", std::nullopt},
                                           RouteCase{"ShipStartScene", "StreetScene", std::nullopt},
                                           RouteCase{"Nowhere", "OfficeScene", std::nullopt}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             return testhost::CaseName(info.index, std::string(info.param.from) + " to " + info.param.to);
                         });

// ---- Markers over labels ------------------------------------------------------------------------

class HintsManagerLabelTest : public HintsSceneTest {};

// Markers are compared by pointer, which tells a kept marker from a new one with the same text.
TEST_F(HintsManagerLabelTest, TheSameIdsRebuildNothingAndOneChangedIdRebuildsAll) {
    Label("recycler");
    Label("computer");
    hints->SetCurrentTargets({{"Recycler", "recycler", "StreetScene"}, {"Computer", "computer", "StreetScene"}});
    const std::vector<HintTargetController*> first = Markers();
    ASSERT_EQ(first.size(), 2u);

    // Fresh records with other texts, in another order: ids are what counts.
    hints->SetCurrentTargets({{"Computer!", "computer", "StreetScene"}, {"Recycler!", "recycler", "StreetScene"}});
    EXPECT_EQ(Markers(), first);
    // The kept marker still reads "Recycler", not "Recycler!": a new text under an unchanged id is
    // not taken over.
    EXPECT_EQ(TextOf(*first[0]), "Recycler");

    // Only one of the two ids changes, yet the recycler's marker is replaced as well, because the
    // whole set is rebuilt.
    hints->SetCurrentTargets({{"Recycler", "recycler", "StreetScene"}, {"Engine", "engine-slot-red", "StreetScene"}});
    const std::vector<HintTargetController*> second = Markers();
    ASSERT_EQ(second.size(), 1u) << "the slot has no label here";
    EXPECT_NE(second[0], first[0]);
    // Replaced markers are hidden and marked for destruction in the same call, but their objects
    // exist until a step runs, so the old pointers can still be read here.
    EXPECT_TRUE(first[0]->IsPendingDestroy());
    EXPECT_TRUE(first[1]->IsPendingDestroy());
    EXPECT_FALSE(first[0]->gameObject().activeSelf());

    hints->SetCurrentTargets({});
    EXPECT_TRUE(Markers().empty());
    // Destruction completes during the step; only then is the factory's child count back to zero.
    Step();
    EXPECT_EQ(factory->gameObject().childCount(), 0);
}

TEST_F(HintsManagerLabelTest, ADuplicateIdGivesOneMarkerWithTheFirstText) {
    auto* label = Label("train-1");
    engine::GameObject* pile = Spawn("Pile");
    // With a target set, the marker follows the pile and not the label's own object.
    label->target = pile;
    Label("train-1");  // a second label with the id: the first found wins
    // Both records carry the id "train-1", so they collapse into one marker, and the first record
    // supplies its text.
    hints->SetCurrentTargets({{"Take scrap", "train-1", "StreetScene"}, {"Other text", "train-1", "StreetScene"}});
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(TextOf(*markers[0]), "Take scrap");
    EXPECT_EQ(markers[0]->_target.Get(), pile);
    Step();
    EXPECT_EQ(hud, (std::vector<std::string>{"Marker: Take scrap"}));
}

TEST_F(HintsManagerLabelTest, AnInactiveLabelIsFoundAndWithoutTargetItsOwnObjectIsFollowed) {
    auto* label = Label("computer");
    // A label on an inactive object must still be found, and its marker must be active all the
    // same.
    label->gameObject().SetActive(false);
    hints->SetCurrentTargets({{"Computer", "computer", "StreetScene"}});
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->_target.Get(), &label->gameObject());
    EXPECT_EQ(markers[0]->gameObject().parent(), &factory->gameObject());
    EXPECT_TRUE(markers[0]->gameObject().activeSelf());
}

TEST_F(HintsManagerLabelTest, AMissingLabelIsOneSceneDataErrorAndTheOtherMarkersAreMade) {
    Label("recycler");
    const std::vector<HintTarget> targets{{"Take engine", "train-engine", "StreetScene"},
                                          {"Recycler", "recycler", "StreetScene"}};
    hints->SetCurrentTargets(targets);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(TextOf(*Markers()[0]), "Recycler");
    // The error names both the scene and the id, so that the faulty scene data can be located.
    EXPECT_EQ(logs.Count("StreetScene: no HintTargetLabel with the id \"train-engine\""), 1) << logs.Dump();
    // The ids count as unchanged even though one of them has no marker. Comparing with the markers
    // made would rebuild, and log the error, on each pass.
    hints->SetCurrentTargets(targets);  // the next second's pass: no rebuild, no second line
    EXPECT_EQ(logs.Count("train-engine"), 1);
}

TEST_F(HintsManagerLabelTest, WithoutAFactoryOneErrorAndNoMarker) {
    Label("recycler");
    // Clears the reference the fixture has set; the label is present, so the factory is the only
    // thing lacking.
    hints->hintsManagerUIController = {};
    hints->SetCurrentTargets({{"Recycler", "recycler", "StreetScene"}});
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(logs.Count("no hintsManagerUIController"), 1) << logs.Dump();
}

// ---- Markers over doors -------------------------------------------------------------------------

class HintsManagerDoorTest : public HintsSceneTest {
protected:
    // The fixture reads this in SetUp, when virtual calls already reach the override, so the scene
    // is opened under this name.
    std::string SceneName() const override { return "OfficeScene"; }

    // Builds a door leading to the scene `next`. Its marker point is a separate child object, so a
    // test can tell whether a marker follows the point or the door itself.
    EnterDoorController* Door(const std::string& name, const std::string& next, int number, bool active = true) {
        engine::GameObject* object = Spawn(name);
        auto* door = object->AddComponent<EnterDoorController>();
        door->nextSceneName = next;
        door->enterNumber = number;
        door->hintDoorTransform = Spawn(name + " marker point", object);
        object->SetActive(active);
        return door;
    }
};

TEST_F(HintsManagerDoorTest, AStreetTargetPutsExitOverTheLowestNumberedActiveDoor) {
    // The active doors to the street are numbered 3, 2 and 2, so 2 wins and the earlier of the
    // equals is kept. The boarded door has the lowest number, 1, but is inactive and does not
    // count.
    Door("Side door", "StreetScene", 3);
    EnterDoorController* main = Door("Main entrance", "StreetScene", 2);
    Door("Other main", "StreetScene", 2);  // equal number: the first found stays
    Door("Boarded door", "StreetScene", 1, false);
    Label("recycler");  // a label of the same id in this scene does not matter: the target lies elsewhere
    hints->SetCurrentTargets({{"Recycler", "recycler", "StreetScene"}, {"Return engine", "engine-slot-red", "StreetScene"}});
    const auto markers = Markers();
    // Two targets share the street as their next scene, so they share one door marker.
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(TextOf(*markers[0]), "Exit");
    EXPECT_EQ(markers[0]->_target.Get(), main->hintDoorTransform.Get());
    Step();
    EXPECT_EQ(hud, (std::vector<std::string>{"Marker: Exit"}));
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(HintsManagerDoorTest, AShipTargetRoutesThroughTheStreetAndAnUnreachableOneGetsNone) {
    Door("Main entrance", "StreetScene", 2);
    // ShipScene is reached by way of StreetScene, so the street door is marked. ShipStartScene has
    // no route from here, which gives neither a marker nor an error.
    hints->SetCurrentTargets({{"Launch ship", "launch-ship", "ShipStartScene"}, {"Engine", "engine-slot", "ShipScene"}});
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(TextOf(*markers[0]), "Exit");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(HintsManagerDoorTest, AMissingRouteDoorIsOneSceneDataErrorNamingTheTarget) {
    Door("To the ship", "ShipScene", 1);  // leads elsewhere
    Label("computer");
    const std::vector<HintTarget> targets{{"Recycler", "recycler", "StreetScene"}, {"Computer", "computer", "OfficeScene"}};
    // The recycler needs a door to the street and there is none, but the computer in this scene
    // must still get its marker.
    hints->SetCurrentTargets(targets);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(TextOf(*Markers()[0]), "Computer");
    EXPECT_EQ(logs.Count("OfficeScene: no active EnterDoorController leads to StreetScene"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("\"recycler\""), 1);
    // A repeated call with the same ids logs nothing more, as with a missing label.
    hints->SetCurrentTargets(targets);
    EXPECT_EQ(logs.Count("leads to StreetScene"), 1);
}

class HintsManagerStreetDoorTest : public HintsManagerDoorTest {
protected:
    // Same door helper, seen from the street, where both the ship and the office are one step
    // away.
    std::string SceneName() const override { return "StreetScene"; }
};

TEST_F(HintsManagerStreetDoorTest, AShipTargetReadsShipEntranceAndADoorWithoutPointStaysPut) {
    EnterDoorController* hatch = Door("Hatch", "ShipScene", 1);
    Door("Base", "OfficeScene", 2);
    // Without a marker point the marker is still made and labelled, but it has no target and keeps
    // the position it was created with.
    hatch->hintDoorTransform = {};
    hints->SetCurrentTargets({{"Engine", "engine-slot-red", "ShipScene"}});
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    // The marker's text depends on where the door leads: "Ship Entrance" for the ship, "Exit" for
    // the street.
    EXPECT_EQ(TextOf(*markers[0]), "Ship Entrance");
    EXPECT_EQ(markers[0]->_target.Get(), nullptr);
    EXPECT_EQ(logs.Count("has no hintDoorTransform"), 1) << logs.Dump();
    const engine::Vector3 made = markers[0]->transform().position();
    Step(3);
    EXPECT_EQ(markers[0]->transform().position(), made);
}

}  // namespace
