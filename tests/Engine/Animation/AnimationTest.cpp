/*
 * Steps engine::Animation frame by frame and checks the pose it sets, which clips it reports as
 * playing and which methods its events call. Player builds an object that holds both the animation
 * and a ClipSink that records the events. Clip builds a one-second curve whose default x equals
 * the clip time, so a position can be read as a clock. Play or CrossFade starts a clip, and
 * nothing moves until Step runs frames. The last tests load clips and a template from JSON in a
 * temporary folder.
 */
#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::AnimationClip;
using engine::WrapMode;

// Receives animation events by method name and keeps them in call order, so a test can compare
// both what fired and in which sequence.
class ClipSink : public engine::Component {
public:
    std::vector<std::string> calls;
    // StopIt uses this pointer, so it has to be set before such an event fires. Player does that.
    engine::Animation* player = nullptr;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void Hit(int amount) { calls.push_back("Hit " + std::to_string(amount)); }
    // Stops the animation from inside one of its own events, while the remaining events of that
    // frame are still due.
    void StopIt() {
        calls.push_back("StopIt");
        player->Stop();
    }
    static void Reflect(engine::TypeBuilder<ClipSink>& type) {
        // An event reaches a method when its function string equals the name given here.
        type.Method("A", &ClipSink::A);
        type.Method("B", &ClipSink::B);
        type.Method("Hit", &ClipSink::Hit);
        type.Method("StopIt", &ClipSink::StopIt);
    }
};

// A negative arg means an event without a parameter, so this helper cannot pass a negative number.
engine::AnimationEvent Event(float time, std::string function, int arg = -1) {
    engine::AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    if (arg >= 0) {
        e.argType = "int";
        e.intParameter = arg;
    }
    return e;
}

// A 1 s clip whose curve moves x from `from` to `to`.
std::shared_ptr<AnimationClip> Clip(WrapMode mode = WrapMode::Default, float from = 0, float to = 1,
                                    std::vector<engine::AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->length = 1;
    c->wrapMode = mode;
    c->events = std::move(events);
    // Equal ends give a constant x, which marks the clip that set the pose. Different ends make x
    // show how far the clip has run.
    c->localPosition = {{0, {from, 0, 0}}, {1, {to, 0, 0}}};
    return c;
}

class AnimationTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAnimationTypes();
        engine::InstallAnimation();
        engine::TypeRegistry::Get().Add<ClipSink>("ClipSink");
        // An eighth is exact in binary, so sums of frames have no rounding error and a clip
        // reaches its end exactly at step 8.
        frameDelta = 0.125f;
    }
    // A later call replaces object and sink, and X then reads the new object.
    engine::Animation* Player(const char* name = "Model") {
        object = Spawn(name);
        sink = object->AddComponent<ClipSink>();
        auto* a = object->AddComponent<engine::Animation>();
        // Off, so that a clip runs only when the test starts it.
        a->playAutomatically = false;
        sink->player = a;
        return a;
    }
    float X() const { return object->transform().localPosition().x; }
    engine::GameObject* object = nullptr;
    ClipSink* sink = nullptr;
};

// One run of a one-second clip: the two wrap modes, the number of frames, and the playing state
// and x expected after them.
struct WrapCase {
    const char* name;
    WrapMode clipMode;
    WrapMode playerMode;
    int frames;  // of 0.25 s
    bool playing;
    float x;
    float speed = 1;  // the clip's own
};

class AnimationWrapTest : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, TimePastTheEndFollowsTheWrapMode) {
    const WrapCase& c = GetParam();
    // Replaces the fixture's 0.125 s, because the frame counts in the cases are based on quarter
    // seconds.
    frameDelta = 0.25f;
    auto* a = Player();
    a->wrapMode = c.playerMode;
    a->AddClip(Clip(c.clipMode), "Bob");
    (*a)["Bob"]->speed = c.speed;
    ASSERT_TRUE(a->Play("Bob"));
    Step(c.frames);
    EXPECT_EQ(a->IsPlaying("Bob"), c.playing);
    EXPECT_EQ(a->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(X(), c.x);
}

// Clip time is frames times 0.25 times speed. Five frames give 1.25: a loop wraps to 0.25, a
// ping-pong runs back to 2 - 1.25 = 0.75. Nine frames give 2.25, a third pass at 0.25. Backwards,
// one frame gives -0.25, which a loop wraps to 0.75, while a once clip ends with x at 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimationWrapTest,
    ::testing::Values(WrapCase{"OnceMidway", WrapMode::Once, WrapMode::Default, 2, true, 0.5f},
                      WrapCase{"OnceEndsInTheFrameItReachesItsLength", WrapMode::Once, WrapMode::Default, 4, false, 1},
                      WrapCase{"DefaultEverywhereIsOnce", WrapMode::Default, WrapMode::Default, 4, false, 1},
                      WrapCase{"LoopWraps", WrapMode::Loop, WrapMode::Default, 5, true, 0.25f},
                      WrapCase{"DefaultFollowsThePlayer", WrapMode::Default, WrapMode::Loop, 5, true, 0.25f},
                      WrapCase{"ClipModeWinsOverThePlayer", WrapMode::Once, WrapMode::Loop, 5, false, 1},
                      WrapCase{"PingPongRunsBack", WrapMode::PingPong, WrapMode::Default, 5, true, 0.75f},
                      WrapCase{"PingPongTurnsAgain", WrapMode::PingPong, WrapMode::Default, 9, true, 0.25f},
                      WrapCase{"ClampForeverHoldsAndPlays", WrapMode::ClampForever, WrapMode::Default, 7, true, 1},
                      WrapCase{"OnceAtHalfSpeedIsStillMidway", WrapMode::Once, WrapMode::Default, 4, true, 0.5f, 0.5f},
                      WrapCase{"OnceAtDoubleSpeedEndsEarly", WrapMode::Once, WrapMode::Default, 2, false, 1, 2},
                      WrapCase{"OnceBackwardsEndsAtOnce", WrapMode::Once, WrapMode::Default, 1, false, 0, -1},
                      WrapCase{"LoopAtDoubleSpeed", WrapMode::Loop, WrapMode::Default, 3, true, 0.5f, 2},
                      WrapCase{"LoopBackwardsWrapsToTheEnd", WrapMode::Loop, WrapMode::Default, 1, true, 0.75f, -1},
                      WrapCase{"PingPongAtDoubleSpeed", WrapMode::PingPong, WrapMode::Default, 3, true, 0.5f, 2},
                      WrapCase{"ClampForeverAtDoubleSpeed", WrapMode::ClampForever, WrapMode::Default, 3, true, 1, 2}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, SettingThePlayersWrapModeSetsEveryClip) {
    auto* a = Player();
    a->AddClip(Clip(WrapMode::Once), "Walk");
    // Overwrites the Once that the clip brought along. Assigning the player's wrapMode field, as
    // the wrap cases do, leaves a clip's own mode in force.
    a->SetWrapMode(WrapMode::Loop);
    EXPECT_EQ(a->GetState("Walk")->wrapMode, WrapMode::Loop);
    a->Play("Walk");
    Step(10);
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ(a->GetState("Walk")->time(), 1.25f) << "a looping clip's time is not wrapped";
    EXPECT_FLOAT_EQ(a->GetState("Walk")->normalizedTime(), 1.25f);
}

TEST_F(AnimationTest, EventsFireOncePerPassInTimeOrderEvenWhenAFrameSkipsThem) {
    auto* a = Player();
    // Listed out of order on purpose.
    a->AddClip(Clip(WrapMode::Once, 0, 1, {Event(1, "B"), Event(0.3f, "Hit", 7), Event(0, "A")}), "Swing");
    a->Play("Swing");
    Step(8);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"A", "Hit 7", "B"})) << "the event at the end of a once clip fires";
    EXPECT_FALSE(a->isPlaying());

    // 1.25 s of clip per frame: every pass of a loop fires its events.
    sink->calls.clear();
    a->AddClip(Clip(WrapMode::Loop, 0, 1, {Event(0.5f, "B"), Event(0, "A")}), "Spin");
    a->GetState("Spin")->speed = 10;
    a->Play("Spin");
    // The frame runs from 0 to 1.25, so it meets A at 0, B at 0.5 and A again at 1.
    Step();
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"A", "B", "A"}));
    // From 1.25 to 2.5: B at 1.5, A at 2 and B at 2.5. An event exactly at the end of the frame's
    // span fires in that frame.
    Step();
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"A", "B", "A", "B", "A", "B"}));

    // A ping-pong pass that runs back meets the events in reverse order.
    sink->calls.clear();
    a->AddClip(Clip(WrapMode::PingPong, 0, 1, {Event(0.75f, "B"), Event(0.25f, "A")}), "Sway");
    // At 8 times 0.125 s each frame is one whole pass. The first meets 0.25 and then 0.75, the
    // second runs back and meets them at 1.25 and 1.75 in the other order.
    a->GetState("Sway")->speed = 8;
    a->Play("Sway");
    Step(2);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"A", "B", "B", "A"}));
}

TEST_F(AnimationTest, AnEventThatStopsItsClipEndsThatClipsEvents) {
    auto* a = Player();
    // The curve holds x at 5, so the 0 checked below proves that no pose was written.
    a->AddClip(Clip(WrapMode::Once, 5, 5, {Event(0.25f, "StopIt"), Event(0.5f, "B")}), "Draw");
    // The whole clip passes in one frame, which makes both events due together. The stop at 0.25
    // must drop the one at 0.5.
    a->GetState("Draw")->speed = 8;
    a->Play("Draw");
    Step();
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"StopIt"}));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(X(), 0) << "a stopped clip sets no pose";
}

TEST_F(AnimationTest, EventsWithoutAReceiverAreLoggedOnce) {
    auto* a = Player();
    a->AddClip(Clip(WrapMode::Loop, 0, 1, {Event(0.5f, "Nobody")}), "Idle");
    a->Play("Idle");
    // Twenty frames are 2.5 s, so the event comes due at 0.5, 1.5 and 2.5 and still gives a single
    // log line.
    Step(20);
    EXPECT_EQ(logs.Count("animation event \"Nobody\" has no receiver"), 1) << logs.Dump();
}

TEST_F(AnimationTest, CrossFadeStartsAtOnceAndStopsTheOthersWhenTheFadeEnds) {
    auto* a = Player();
    // Constant positions of 1 and 10 would expose a blend, which would land somewhere between
    // them.
    a->AddClip(Clip(WrapMode::Loop, 1, 1), "Idle");
    a->AddClip(Clip(WrapMode::Loop, 10, 10), "Walk");
    a->Play("Idle");
    Step();
    a->CrossFade("Walk", 0.5f);
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_TRUE(a->IsPlaying("Idle"));
    Step(3);
    EXPECT_TRUE(a->IsPlaying("Idle")) << "0.375 s of a 0.5 s fade";
    EXPECT_FLOAT_EQ(X(), 10) << "the clip faded to sets the pose; nothing is blended";
    // The fourth frame brings the fade to 0.5 s, and only then is the old clip stopped.
    Step();
    EXPECT_FALSE(a->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(a->GetState("Idle")->time(), 0) << "stopping rewinds";
    EXPECT_TRUE(a->IsPlaying("Walk"));

    // A fade of no length is a Play.
    a->CrossFade("Idle", 0);
    EXPECT_FALSE(a->IsPlaying("Walk"));
    Step();
    EXPECT_FLOAT_EQ(X(), 1);
}

TEST_F(AnimationTest, PlayStopSpeedAndTime) {
    auto* a = Player();
    a->AddClip(Clip(WrapMode::Once), "Draw");
    a->AddClip(Clip(WrapMode::Once), "Hide");
    a->Play("Draw");
    Step(2);
    EXPECT_TRUE(a->Play("Draw"));
    EXPECT_FLOAT_EQ(a->GetState("Draw")->time(), 0.25f) << "playing a clip that plays keeps its time";

    a->Play("Hide");
    EXPECT_FALSE(a->IsPlaying("Draw")) << "Play stops the others";
    (*a)["Hide"]->speed = 2;
    Step();
    EXPECT_FLOAT_EQ(a->GetState("Hide")->time(), 0.25f);
    // Half of the one-second clip is 0.5 s. The next frame adds 0.125 s at speed 2, which gives
    // the 0.75 checked below.
    a->GetState("Hide")->SetNormalizedTime(0.5f);
    Step();
    EXPECT_FLOAT_EQ(X(), 0.75f);

    engine::Time::SetTimeScale(0);
    Step(5);
    EXPECT_FLOAT_EQ(a->GetState("Hide")->time(), 0.75f) << "scaled time";
    engine::Time::SetTimeScale(1);

    a->SetEnabled(false);
    // A disabled player keeps both its time and its playing state, so it can carry on when it is
    // enabled again.
    Step(5);
    EXPECT_FLOAT_EQ(a->GetState("Hide")->time(), 0.75f) << "disabled is frozen";
    EXPECT_TRUE(a->IsPlaying("Hide"));
    a->SetEnabled(true);

    a->Stop("Draw");
    EXPECT_TRUE(a->IsPlaying("Hide")) << "stopping one clip leaves the others";
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->GetState("Hide")->time(), 0);
}

TEST_F(AnimationTest, UnknownNamesAreRefusedAndLoggedOnce) {
    auto* a = Player();
    a->AddClip(Clip(), "Draw");
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_EQ((*a)["Missing"], nullptr);
    // CrossFade refuses an unknown name too, and no clip is started by it.
    a->CrossFade("Missing", 0.2f);
    EXPECT_FALSE(a->IsPlaying("Missing"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(logs.Count("Play: no clip \"Missing\""), 1) << logs.Dump();
    EXPECT_FALSE(a->Play()) << "no default clip";
}

TEST_F(AnimationTest, TheDefaultClipPlaysAutomatically) {
    object = Spawn("Lamp");
    auto* a = object->AddComponent<engine::Animation>();
    // Assigning the field is enough: by the end of the first frame the clip has joined the list
    // and is playing.
    a->clip = Clip(WrapMode::Loop);
    Step();
    EXPECT_EQ(a->GetClipCount(), 1);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(a->IsPlaying("default")) << "an unnamed clip asset is called default";
}

TEST_F(AnimationTest, ClipsFromDataMoveAndTurnTheirObject) {
    engine::Assets::SetRoot(tempRoot);
    // The position keys are written last one first, to show that loading sorts them. Unsorted keys
    // would spoil the half-way position checked below.
    std::ofstream(tempRoot / "Open.json") << R"({"type": "AnimationClip", "fields": {
        "length": 1, "wrapMode": 1,
        "localPosition": [{"time": 1, "value": [0, 2, 0]}, {"time": 0, "value": [0, 0, 0]}],
        "localEulerAngles": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}],
        "events": [{"time": 0.5, "function": "A"}]}})";
    auto clip = engine::Assets::Load<AnimationClip>("Open");
    ASSERT_NE(clip, nullptr) << logs.Dump();
    auto* a = Player("Door");
    // With an empty name the player uses the name of the clip's asset, here "Open".
    a->AddClip(clip, "");
    ASSERT_EQ(a->GetClipCount(), 1);
    ASSERT_TRUE(a->Play("Open")) << "named after the asset";
    // Four frames are 0.5 s, half of the clip: y is half of 2 and the turn is half of 90 degrees.
    Step(4);
    EXPECT_NEAR(object->transform().localPosition().y, 1, 1e-5) << "keys are sorted by time";
    EXPECT_NEAR(object->transform().localEulerAngles().y, 45, 1e-3);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"A"}));
    // The clip ends in the last of these frames, and that frame still sets the final pose.
    Step(4);
    EXPECT_NEAR(object->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, APlayerFromATemplateNamesItsClipsAndPlaysItsDefault) {
    engine::Assets::SetRoot(tempRoot);
    std::filesystem::create_directories(tempRoot / "Templates");
    // No wrapMode is given, so the clip follows the player's mode, which the template sets to
    // looping.
    std::ofstream(tempRoot / "Bob.json") << R"({"type": "AnimationClip", "fields": {"length": 0.5,
        "localPosition": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}})";
    // The default clip and both list entries refer to the same asset. The default is therefore
    // matched to an existing entry and not added as a third.
    std::ofstream(tempRoot / "Templates" / "Arms.json") << R"({"id": 1, "name": "Arms",
        "components": [{"type": "Animation", "fields": {"clip": {"$asset": "Bob"}, "wrapMode": 2,
            "clips": [{"name": "ArmsWalk", "clip": {"$asset": "Bob"}}, {"name": "ArmsRun", "clip": {"$asset": "Bob"}}]}}]})";
    NewScene();
    auto* arms = engine::SceneLoader::InstantiateTemplate("Templates/Arms");
    ASSERT_NE(arms, nullptr) << logs.Dump();
    auto* a = arms->GetComponent<engine::Animation>();
    // Six frames are 0.75 s. In a looping clip of 0.5 s that is 0.25 s into the second pass, half
    // of the way up.
    Step(6);
    EXPECT_EQ(a->GetClipCount(), 2) << "the default clip is listed already";
    EXPECT_TRUE(a->IsPlaying("ArmsWalk")) << "the first entry of the default clip";
    EXPECT_FALSE(a->IsPlaying("ArmsRun"));
    EXPECT_NEAR(arms->transform().localPosition().y, 0.5f, 1e-5) << "looping: 0.75 s into a 0.5 s clip";
}

}  // namespace
