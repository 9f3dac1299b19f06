/*
 * Drives a radio in a small test scene through power toggles, channel changes, needle moves, saves
 * and restores, and checks the audio source, lamp, emission colour and stored playback times after
 * each. A test adjusts the inactive radio first, then activates it with Start(), uses it through
 * the UseObject message or ChangeChannel(), and lets simulated time pass with Step or StepSeconds.
 * The helpers and member pointers refer to the radio built last, so a second Build() redirects
 * them. The parameterized part feeds OnLoad damaged blocks and compares what was restored with
 * marker values set beforehand.
 */
#include "Core/Base/Interact/Misc/Radio.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Vorlun::Systems::Radio;
using Vorlun::Systems::RadioChannel;
using Json = nlohmann::ordered_json;

// A radio with two looping 100 s channels, a needle and a lamp, built inactive so a test can
// restore it before it is created.
class RadioTest : public testhost::EngineTest {
protected:
    // Stops short of activating the radio, so a test can still change its fields or channel list
    // before the start-up code sees them.
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        Build("Radio");
    }
    // Makes a radio the fixture's subject.
    void Build(const std::string& name) {
        // Overwrites the member pointers without removing the earlier radio, which stays in the
        // scene. A test that still needs the earlier one must keep its own pointer.
        body = Spawn(name);
        // Has to come before the components are added, otherwise they would join an active object
        // and could start before their fields are set.
        body->SetActive(false);
        source = body->AddComponent<engine::AudioSource>();
        // With automatic playback off, a sound reported by Playing() was started by the radio's
        // own code.
        source->playOnAwake = false;
        renderer = body->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::Material::Create("RadioBody"));
        lamp = Spawn("Lamp", body)->AddComponent<engine::Light>();
        needle = Spawn("Needle", body);
        radio = body->AddComponent<Radio>();
        radio->radioAudioSource = source;
        radio->meshRenderer = renderer;
        radio->PowerLight = lamp;
        radio->tunerGO = needle;
        // Fast enough for the needle to reach its target within the one-second waits of the tuner
        // test.
        radio->moveSpeed = 10;
        radio->pushButton = engine::AudioClip::Create("radio-button", 0.2f);
        // The last two values are the tuner position, 0.5, and the stored playback time, 0. Both
        // channels share the position, so tests that watch the needle change it first.
        for (const char* channel : {"news", "static"})
            radio->radioChannels.push_back(RadioChannel{engine::AudioClip::Create(channel, 100), true, 0.5f, 0});
    }
    // The step after activation lets the start-up code run, so assertions that follow see the
    // started state.
    void Start() {
        body->SetActive(true);
        Step();
    }
    // Gives an empty string for a stopped or paused source and for one without a clip, so
    // comparing with "" checks for silence.
    std::string Playing() const { return source->isPlaying() && source->clip ? source->clip->name() : std::string(); }
    float NeedleX() const { return needle->transform().localPosition().x; }

    engine::GameObject* body = nullptr;
    engine::GameObject* needle = nullptr;
    engine::AudioSource* source = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Light* lamp = nullptr;
    Radio* radio = nullptr;
};

TEST_F(RadioTest, StartsOffOnTheFirstChannelWithTheRedLampAndAPositionalSource) {
    // Preset to the second channel so the check for 0 proves that start-up resets the selection
    // instead of finding it at its default.
    radio->lastChannel = 1;
    Start();
    EXPECT_EQ(radio->lastChannel, 0);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_TRUE(renderer->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(lamp->enabled());
    EXPECT_EQ(lamp->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Playing(), "");
}

TEST_F(RadioTest, SwitchingOffAndOnResumesTheChannelWhereItWasPaused) {
    Start();
    // The message toggles the power: the first use switches on, the second off, the third on
    // again.
    body->SendMessage("UseObject");
    EXPECT_EQ(Playing(), "news");
    EXPECT_EQ(renderer->material()->GetColor("_EmissionColor"), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(lamp->color, engine::Color(0, 1, 0, 1));
    StepSeconds(2);
    body->SendMessage("UseObject");
    EXPECT_FALSE(radio->isOn);
    EXPECT_EQ(Playing(), "");
    // Switching off writes the source's position back to the channel. The tolerance of 0.05 s
    // allows for time advancing in whole frames.
    EXPECT_NEAR(radio->radioChannels[0].playBackTime, 2, 0.05);
    EXPECT_EQ(lamp->color, engine::Color(1, 0, 0, 1));
    StepSeconds(3);  // a paused channel does not move on
    body->SendMessage("UseObject");
    EXPECT_EQ(Playing(), "news");
    EXPECT_NEAR(source->time(), 2, 0.05);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 3u);  // the button, every use
}

TEST_F(RadioTest, ChangingWhilePlayingRemembersTheOldChannelAndComingBackResumesIt) {
    Start();
    body->SendMessage("UseObject");
    StepSeconds(2);
    radio->ChangeChannel();
    EXPECT_EQ(radio->lastChannel, 1);
    EXPECT_EQ(Playing(), "static");
    // The second channel has a stored time of 0, so it must begin there and not inherit the 2 s
    // reached by the first.
    EXPECT_NEAR(source->time(), 0, 1e-4);
    EXPECT_NEAR(radio->radioChannels[0].playBackTime, 2, 0.05);
    StepSeconds(1);
    radio->ChangeChannel();  // wraps to the first
    EXPECT_EQ(radio->lastChannel, 0);
    EXPECT_EQ(Playing(), "news");
    EXPECT_NEAR(source->time(), 2, 0.05);
    // Leaving the second channel stores its own 1 s, so the two positions are kept independently.
    EXPECT_NEAR(radio->radioChannels[1].playBackTime, 1, 0.05);
}

TEST_F(RadioTest, AChangeWhileOffOnlySelectsTheChannel) {
    Start();
    radio->ChangeChannel();
    EXPECT_EQ(radio->lastChannel, 1);
    EXPECT_EQ(Playing(), "");
    // The power-on must pick up the channel selected while silent, not the one chosen at start-up.
    body->SendMessage("UseObject");
    EXPECT_EQ(Playing(), "static");
}

TEST_F(RadioTest, TheNeedleLandsOnTheChannelAndTunerZeroPicksANewRandomSpotEachTime) {
    // A tuner position of 0 marks a channel without a fixed spot; its needle target is drawn from
    // tunerMinMax, here 1 to 2. The first channel keeps 0.5, outside that range, so the two
    // targets can't be confused.
    radio->radioChannels[1].tunerPosition = 0;
    radio->tunerMinMax = engine::Vector2(1, 2);
    Start();
    std::set<float> spots;
    for (int pass = 0; pass < 3; ++pass) {
        radio->ChangeChannel();  // to the random one
        StepSeconds(1);
        const float spot = NeedleX();
        EXPECT_GE(spot, 1);
        EXPECT_LE(spot, 2);
        spots.insert(spot);
        radio->ChangeChannel();  // back to the fixed one
        StepSeconds(1);
        EXPECT_FLOAT_EQ(NeedleX(), 0.5f);
    }
    // Three distinct values show that the spot is drawn anew on each visit. A position drawn once
    // and remembered would leave a single entry in the set.
    EXPECT_EQ(spots.size(), 3u);
}

TEST_F(RadioTest, ANewChangeReplacesARunningNeedleMove) {
    radio->radioChannels[0].tunerPosition = -1;
    radio->radioChannels[1].tunerPosition = 1;
    // Slow enough that the needle is still travelling after half a second, when the second change
    // arrives.
    radio->moveSpeed = 0.5f;
    Start();
    radio->ChangeChannel();  // toward 1
    StepSeconds(0.5);
    radio->ChangeChannel();  // toward -1 before arriving
    // Long enough for either move to finish. If the first move kept running beside the second, the
    // needle would be pulled toward 1 and not rest on -1.
    StepSeconds(10);
    EXPECT_FLOAT_EQ(NeedleX(), -1);
}

TEST_F(RadioTest, RandomChannelsNeverRepeatTwiceInARow) {
    radio->randomChannel = true;
    radio->radioChannels.push_back(RadioChannel{engine::AudioClip::Create("music", 100), true, 0.5f, 0});
    Start();
    int previous = radio->lastChannel;
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        radio->ChangeChannel();
        // Asserts instead of expects, so the loop ends at the first repeat and names the change
        // that caused it.
        ASSERT_NE(radio->lastChannel, previous) << "change " << i;
        ASSERT_GE(radio->lastChannel, 0);
        ASSERT_LT(radio->lastChannel, 3);
        seen.insert(radio->lastChannel);
        previous = radio->lastChannel;
    }
    // Sixty changes give the random choice ample room to reach the three channels; a choice that
    // merely alternated between two would fail here.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RadioTest, FewChannelsPlayWhatThereIsAndNoChannelsPlayNothing) {
    radio->randomChannel = true;
    // With one channel the no-repeat rule can't be met, so a change has to settle on index 0 again
    // and keep it playing.
    radio->radioChannels.resize(1);
    Start();
    body->SendMessage("UseObject");
    radio->ChangeChannel();
    EXPECT_EQ(radio->lastChannel, 0);
    EXPECT_EQ(Playing(), "news");

    Build("EmptyRadio");
    radio->randomChannel = true;
    radio->radioChannels.clear();
    Start();
    body->SendMessage("UseObject");
    // An empty list is tried both switched on and switched off. Power still toggles, but there is
    // no index to select and no clip to start.
    radio->ChangeChannel();
    EXPECT_TRUE(radio->isOn);
    EXPECT_FALSE(source->isPlaying());
    body->SendMessage("UseObject");
    radio->ChangeChannel();
    EXPECT_FALSE(radio->isOn);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(RadioTest, ASaveKeepsTheStoredPositionsAndTheRestoreResumesFromThem) {
    Start();
    body->SendMessage("UseObject");
    StepSeconds(2);
    radio->ChangeChannel();
    StepSeconds(1);
    radio->ChangeChannel();
    StepSeconds(5);  // playing on: not stored until paused, stopped or switched
    // Moved by hand to a spot that differs from the channels' 0.5, so the saved value must come
    // from the needle itself.
    needle->transform().SetLocalPosition(engine::Vector3(0.25f, 0, 0));
    const Json block = *radio->OnSave();
    EXPECT_EQ(block["isOn"], true);
    EXPECT_FLOAT_EQ(block["tunerPos"].get<float>(), 0.25f);
    EXPECT_EQ(block["lastChannel"], 0);
    ASSERT_EQ(block["playbackTimes"].size(), 2u);
    // The first channel has played on for 5 s since it was resumed at 2 s, yet the block holds 2,
    // not 7.
    EXPECT_NEAR(block["playbackTimes"][0].get<float>(), 2, 0.05);
    EXPECT_NEAR(block["playbackTimes"][1].get<float>(), 1, 0.05);

    // Into a fresh radio, restored before it starts: the start does not reset the channel.
    Build("Radio2");
    Radio* fresh = radio;
    Json moved = block;
    // The saved channel is 0, which a start-up reset would also give. Changing it to 1 makes a
    // lost restore visible.
    moved["lastChannel"] = 1;
    fresh->OnLoad(moved);
    body->SetActive(true);
    Step();
    EXPECT_TRUE(fresh->isOn);
    EXPECT_EQ(fresh->lastChannel, 1);
    EXPECT_EQ(Playing(), "static");
    EXPECT_NEAR(source->time(), 1, 0.05);
    EXPECT_EQ(lamp->color, engine::Color(0, 1, 0, 1));
    // The restored needle position holds even though the selected channel's own tuner position is
    // 0.5.
    EXPECT_FLOAT_EQ(NeedleX(), 0.25f);
    EXPECT_NEAR(fresh->radioChannels[0].playBackTime, 2, 0.05);
}

TEST_F(RadioTest, RestoringOffSilencesAPlayingRadio) {
    Start();
    body->SendMessage("UseObject");
    // The inner braces become a JSON array, since an object would need key and value pairs. The
    // second channel is selected with 4 s stored, which the next power-on must use.
    radio->OnLoad(Json{{"isOn", false}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {3, 4}}});
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(lamp->color, engine::Color(1, 0, 0, 1));
    body->SendMessage("UseObject");
    EXPECT_EQ(Playing(), "static");
    EXPECT_NEAR(source->time(), 4, 1e-4);
}

struct FaultCase {
    const char* name;
    Json block;
    bool isOn;         // expected after the restore
    int lastChannel;   // expected after the restore
    float firstTime;   // the first channel's restored position
    float secondTime;  // the second channel's restored position
    size_t errors = 1;
};

// Joins the radio fixture with the case parameter, so each case runs on a newly built radio.
class RadioRestoreFault : public RadioTest, public ::testing::WithParamInterface<FaultCase> {};

// A bad value loses only itself: the rest of the block restores and one error names the key.
TEST_P(RadioRestoreFault, RestoresTheRestAndLogsTheBadKey) {
    const FaultCase& c = GetParam();
    Start();
    // Channel 0 and the times 7 and 8 occur in none of the blocks as valid values, so finding them
    // afterwards shows that an entry was left untouched.
    radio->lastChannel = 0;
    radio->radioChannels[0].playBackTime = 7;
    radio->radioChannels[1].playBackTime = 8;
    // Drops what start-up may have logged, so the error count belongs to the restore alone.
    logs.Clear();
    radio->OnLoad(c.block);
    EXPECT_EQ(radio->isOn, c.isOn);
    EXPECT_EQ(radio->lastChannel, c.lastChannel);
    EXPECT_FLOAT_EQ(radio->radioChannels[0].playBackTime, c.firstTime);
    EXPECT_FLOAT_EQ(radio->radioChannels[1].playBackTime, c.secondTime);
    EXPECT_EQ(logs.Errors().size(), c.errors) << logs.Dump();
    if (c.isOn) {
        EXPECT_FALSE(Playing().empty());
    }
}

// A rejected entry keeps its marker while its neighbour is restored: {"1", 2} gives 7 and 2. A
// list that is too short is accepted without an error, so {1} gives 1 and 8, while a surplus third
// time is logged and the first two are used. A rejected channel leaves 0 selected.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RadioRestoreFault,
    ::testing::Values(
        FaultCase{"channel past the end", {{"isOn", true}, {"tunerPos", 0}, {"lastChannel", 2}, {"playbackTimes", {1, 2}}}, true, 0, 1, 2},
        FaultCase{"negative channel", {{"isOn", true}, {"tunerPos", 0}, {"lastChannel", -1}, {"playbackTimes", {1, 2}}}, true, 0, 1, 2},
        FaultCase{"channel as text", {{"isOn", true}, {"tunerPos", 0}, {"lastChannel", "1"}, {"playbackTimes", {1, 2}}}, true, 0, 1, 2},
        FaultCase{"more times than channels", {{"isOn", false}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {1, 2, 3}}}, false, 1, 1, 2},
        FaultCase{"fewer times than channels", {{"isOn", false}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {1}}}, false, 1, 1, 8, 0},
        FaultCase{"times not a list", {{"isOn", false}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", 5}}, false, 1, 7, 8},
        FaultCase{"a time as text", {{"isOn", false}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {"1", 2}}}, false, 1, 7, 2},
        FaultCase{"a negative time", {{"isOn", false}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {-1, 2}}}, false, 1, 7, 2},
        FaultCase{"power missing", {{"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {1, 2}}}, false, 1, 1, 2},
        FaultCase{"power as a number", {{"isOn", 1}, {"tunerPos", 0}, {"lastChannel", 1}, {"playbackTimes", {1, 2}}}, false, 1, 1, 2},
        FaultCase{"needle as text", {{"isOn", true}, {"tunerPos", "left"}, {"lastChannel", 1}, {"playbackTimes", {1, 2}}}, true, 1, 1, 2}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(RadioTest, ABlockThatIsNoObjectChangesNothing) {
    Start();
    // An array is valid JSON but has no keys to look up, so the whole block is refused with one
    // error instead of one per key.
    radio->OnLoad(Json::array({1, 2}));
    EXPECT_FALSE(radio->isOn);
    EXPECT_EQ(logs.Errors().size(), 1u);
}

}  // namespace
