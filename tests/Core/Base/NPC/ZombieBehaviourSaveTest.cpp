/*
 * Checks that a zombie's state survives the trip through its JSON save block. Most tests take a
 * block from Saved(), in places damaged by hand, give it to OnLoad on a second zombie that has
 * already run a step, then compare fields and logged errors. The block is handed over in memory
 * and is not turned into text on the way. Both zombies live in the same scene, and every
 * MakeZombie call points the fixture's zombie, agent and health at the newest one.
 */
#include "tests/Core/Base/NPC/ZombieBehaviourFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using testzombie::Zombie;
using testzombie::ZombieTest;
using Sleep = Zombie::StartingSleep;
using Json = nlohmann::ordered_json;

class ZombieSaveTest : public ZombieTest {
protected:
    // Builds the zombie whose block gets saved. The fields are written after the step, so nothing
    // that creation or the first frame does to them can end up in the block. The three times
    // differ from one another, so a swapped pair would show.
    Zombie* Saved() {
        Zombie* z = MakeZombie([](Zombie& s) { s.sleepBehaviour = Sleep::Idle; }, {4, 0, -3});
        Step();
        z->transform().SetEulerAngles({0, 135, 0});
        z->sleepBehaviour = Sleep::StandUpFront;
        z->setAgonyTime = false;
        z->setHungerTime = false;
        z->canScream = true;
        z->isNPCAwake = true;
        z->isIdle = true;
        z->screamTime = 12.5f;
        z->agonyTime = 7.25f;
        z->behaviourSettings.hungerTime = 3.5f;
        z->lastWaypointPos = {1, 0, 2};
        return z;
    }
};

TEST_F(ZombieSaveTest, TheBlockHasItsKeysInOrderWithTheirTypes) {
    const Json block = Saved()->OnSave().value();
    // The order can be compared because ordered_json keeps insertion order, where plain
    // nlohmann::json would sort the keys. The types hold for a block in memory: parsed back from
    // text, a non-negative whole number would be number_unsigned, not number_integer.
    const std::vector<std::pair<std::string, Json::value_t>> expected = {
        {"position", Json::value_t::object},        {"rotation_y", Json::value_t::number_float},
        {"sleep_behaviour", Json::value_t::number_integer}, {"agony_set", Json::value_t::boolean},
        {"hunger_set", Json::value_t::boolean},     {"scream", Json::value_t::boolean},
        {"awake", Json::value_t::boolean},          {"idle", Json::value_t::boolean},
        {"npc_dead", Json::value_t::boolean},       {"scream_time", Json::value_t::number_float},
        {"agony_time", Json::value_t::number_float}, {"hunger_time", Json::value_t::number_float},
        {"last_waypoint", Json::value_t::object}};
    // Must end the test on a mismatch, because the loop indexes expected by the block's own items.
    ASSERT_EQ(block.size(), expected.size()) << block.dump();
    size_t i = 0;
    for (const auto& [key, value] : block.items()) {
        EXPECT_EQ(key, expected[i].first);
        EXPECT_EQ(value.type(), expected[i].second) << key;
        ++i;
    }
    // On the mesh, which lies within a millimetre of the floor's top.
    EXPECT_FLOAT_EQ(block["position"]["x"].get<float>(), 4);
    EXPECT_NEAR(block["position"]["y"].get<float>(), 0, 0.01f);
    EXPECT_FLOAT_EQ(block["position"]["z"].get<float>(), -3);
    EXPECT_NEAR(block["rotation_y"].get<float>(), 135, 1e-3f);
    // StandUpFront is stored as its number, so renumbering StartingSleep would change the meaning
    // of blocks already saved.
    EXPECT_EQ(block["sleep_behaviour"], 1);
}

TEST_F(ZombieSaveTest, ARestoreBringsTheStateBackAndWalksToTheLastPoint) {
    const Json block = Saved()->OnSave().value();
    Zombie* restored = MakeZombie();
    Step();
    // Raised by hand, so the check below shows that OnLoad clears it.
    restored->secondaryPending = true;
    restored->OnLoad(block);
    EXPECT_NEAR(restored->transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(restored->transform().position().z, -3, 1e-3f);
    EXPECT_NEAR(restored->transform().eulerAngles().y, 135, 1e-2f);
    EXPECT_EQ(restored->sleepBehaviour, Sleep::StandUpFront);
    EXPECT_FALSE(restored->setAgonyTime);
    EXPECT_FALSE(restored->setHungerTime);
    EXPECT_TRUE(restored->canScream);
    EXPECT_TRUE(restored->isNPCAwake);
    EXPECT_TRUE(restored->isIdle);
    EXPECT_FALSE(restored->isDead);
    EXPECT_FLOAT_EQ(restored->screamTime, 12.5f);
    EXPECT_FLOAT_EQ(restored->agonyTime, 7.25f);
    EXPECT_FLOAT_EQ(restored->behaviourSettings.hungerTime, 3.5f);
    EXPECT_FLOAT_EQ(restored->lastWaypointPos.z, 2);
    EXPECT_TRUE(restored->goToLastWaypoint);
    EXPECT_FALSE(restored->secondaryPending);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(ZombieSaveTest, ADeadZombieStaysDeadAndInactive) {
    Zombie* saved = Saved();
    saved->OnDeath();
    const Json block = saved->OnSave().value();
    EXPECT_TRUE(block["npc_dead"].get<bool>());
    Zombie* restored = MakeZombie();
    Step();
    restored->OnLoad(block);
    EXPECT_TRUE(restored->isDead);
    EXPECT_FALSE(restored->gameObject().activeSelf());
    // The block still carries StandUpFront from Saved(), so the value found here can only be the
    // new zombie's own.
    EXPECT_EQ(restored->sleepBehaviour, Sleep::StandUpBack) << "the rest of a dead zombie's block is not read";
}

TEST_F(ZombieSaveTest, AMissingOrMistypedKeyIsReportedAndTheRestRestores) {
    Json block = Saved()->OnSave().value();
    // Three kinds of bad entry: a string where a boolean belongs, a key that is gone, and an
    // integer that matches no StartingSleep value. Each costs one error and leaves its own field
    // alone, while the other keys still load.
    block["scream"] = "yes";
    block.erase("agony_time");
    block["sleep_behaviour"] = 9;
    Zombie* restored = MakeZombie([](Zombie& z) {
        z.agonyTime = 1;
        z.behaviourSettings.enableScream = false;  // so canScream starts false
    });
    Step();
    restored->OnLoad(block);
    EXPECT_EQ(logs.Errors().size(), 3u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("\"scream\""));
    EXPECT_TRUE(logs.Contains("\"agony_time\""));
    EXPECT_TRUE(logs.Contains("\"sleep_behaviour\""));
    EXPECT_FALSE(restored->canScream) << "kept";
    EXPECT_FLOAT_EQ(restored->agonyTime, 1) << "kept";
    EXPECT_EQ(restored->sleepBehaviour, Sleep::StandUpBack) << "kept";
    EXPECT_FLOAT_EQ(restored->screamTime, 12.5f);
    EXPECT_TRUE(restored->isNPCAwake);
    EXPECT_NEAR(restored->transform().position().x, 4, 1e-3f);
}

TEST_F(ZombieSaveTest, ABlockThatIsNoObjectChangesNothing) {
    Zombie* restored = MakeZombie();
    Step();
    restored->OnLoad(Json::array({1, 2}));
    // One error for the whole block, not one for each absent key.
    EXPECT_EQ(logs.Errors().size(), 1u);
    EXPECT_FALSE(restored->goToLastWaypoint);
    EXPECT_FALSE(restored->isDead);
}

// Needs the real mesh: the placeholder puts every point on it.
TEST_F(ZombieSaveTest, ARestoreOffTheMeshLandsOnTheNearestMeshPoint) {
    Json block = Saved()->OnSave().value();
    block["position"] = {{"x", 104.0f}, {"y", 0.0f}, {"z", 0.0f}};  // the floor ends at x = 100
    Zombie* restored = MakeZombie();
    Step();
    restored->OnLoad(block);
    // The saved x lies 4 past the floor's edge. The range from 95 to 100 leaves room for a mesh
    // border set in from that edge.
    EXPECT_LT(restored->transform().position().x, 100.0f);
    EXPECT_GT(restored->transform().position().x, 95.0f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(logs.Count("off the navigation mesh"), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("(104.000000, 0.000000, 0.000000)"));
    EXPECT_FLOAT_EQ(restored->screamTime, 12.5f) << "the rest restores";
}

}  // namespace
