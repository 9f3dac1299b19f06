/*
 * Plays a scripted run of the whole application and checks the route from the wreck's hatch to the
 * street. A listener notes each scene as it loads and samples the door number at the moment the
 * loader comes up. The checks on the route, the number and the printed output follow once the run
 * has ended.
 */
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include "Engine/Core/Observations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::Vorlun_GameManager;

class ShipHatchRunTest : public testhost::EngineTest {};

// Use at the wreck's hatch: the loader comes up holding the hatch's door number for the street,
// then the street loads with the game state carried over.
TEST_F(ShipHatchRunTest, UseAtTheHatchGoesThroughTheLoaderToTheStreetWithDoorOne) {
    const auto run = tempRoot / "hatch.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the run reads the file.
    std::ofstream(run) << R"({"seconds": 9, "steps": [
        {"at": 1.0, "do": "ok"},
        {"at": 1.5, "do": "scene", "name": "ShipScene"},
        {"at": 3.0, "do": "place", "position": [0, 0, 1.4], "yaw": 180},
        {"at": 3.1, "do": "aim", "object": "Hatch", "seconds": 1.0},
        {"at": 3.6, "do": "tap", "control": "<Gamepad>/buttonWest", "frames": 3}]})";

    // The number is static and outlives a test, so a value left by an earlier one could pass for
    // the hatch's.
    Vorlun_GameManager::NextEnterNumber.reset();
    std::vector<std::string> scenes;
    std::optional<int> numberAtLoader;
    const int token = engine::AddObservationListener([&](engine::ObservationKind kind, const std::string& text) {
        if (kind != engine::ObservationKind::Scene || text.find(" loaded") == std::string::npos) return;
        scenes.push_back(text);
        if (text == "scene \"SceneLoader\" loaded") numberAtLoader = Vorlun_GameManager::NextEnterNumber;
    });
    std::string printed;
    const int code = apptest::RunWith(tempRoot / "run", {"--run", run.string()}, &printed);
    // The listener holds references to locals, so it is removed before the ASSERT below can return
    // from the test.
    engine::RemoveObservationListener(token);
    ASSERT_EQ(code, 0) << printed;

    const std::vector<std::string> expected = {"scene \"ShipScene\" loaded", "scene \"SceneLoader\" loaded",
                                               "scene \"StreetScene\" loaded"};
    // Other scenes may load before the scripted ones, so only the last three are compared; this
    // check keeps end() - 3 inside the vector.
    ASSERT_GE(scenes.size(), expected.size()) << printed;
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 3, scenes.end()), expected) << printed;
    ASSERT_TRUE(numberAtLoader.has_value()) << printed;
    EXPECT_EQ(*numberAtLoader, 1);
    EXPECT_NE(printed.find("info: game state carried into StreetScene"), std::string::npos) << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
