/*
 * Drives tweens and sequences with fixed frame steps and compares values, callback order and the
 * active count with results worked out by hand. A tween created through Tweens joins a shared list
 * that moves on once per frame, so nothing changes until Step runs, and options such as ease,
 * delay and loops are set before that. A tween appended to a sequence leaves the list and is
 * driven by the sequence instead. The fixture's Track sends the value and the callbacks of a tween
 * into two members which many tests read. Later tests use the same machinery on transforms, images
 * and texts.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// Steps of 0.1 s keep the arithmetic of the expectations plain.
class TweenTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        frameDelta = 0.1f;
    }

    // A float tween whose value and callbacks go to `value` and `events`.
    std::shared_ptr<engine::FloatTween> Track(float from, float to, float duration) {
        // The setter stores the value before the update callback runs, so the logged text shows
        // the new value of the same step.
        auto t = Tweens::To(from, to, duration, [this](float v) { value = v; });
        t->OnUpdate([this] { events.push_back("update " + std::to_string(value)); })
            .OnComplete([this] { events.push_back("complete"); })
            .OnKill([this] { events.push_back("kill"); });
        return t;
    }

    // Lies outside the ranges the tests tween over, so a value still at -1 means the setter was
    // not called.
    float value = -1;
    std::vector<std::string> events;
};

TEST_F(TweenTest, CompletesInTheFirstFrameWhereElapsedReachesDurationWithTheExactEndValue) {
    auto t = Track(0.1f, 0.7f, 0.3f);
    t->SetEase(Ease::Linear);
    EXPECT_EQ(value, -1) << "nothing happens before the first advance";
    Step(2);
    // Two of three steps: 0.1 + 0.6 * 2 / 3 = 0.5.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(t->IsComplete());
    // Drops the updates of the first two steps, so the list compared below holds the final frame
    // alone.
    events.clear();
    Step();
    EXPECT_EQ(value, 0.7f) << "the end value is set exactly";
    // Completing also ends the tween, which is why the kill callback follows the complete
    // callback.
    EXPECT_EQ(events, (std::vector<std::string>{"update " + std::to_string(0.7f), "complete", "kill"}));
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    Step(3);
    EXPECT_EQ(events.size(), 3u) << "a completed tween is out of the list";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, OneSecondOfSixtiethsCompletesOnTheSixtiethFrame) {
    // 1/60 has no exact binary form, so a sum of sixty such steps can miss 1 by a rounding error.
    // Completion must still fall on frame 60, neither one earlier nor one later.
    frameDelta = 1.0f / 60.0f;
    auto t = Track(0, 1, 1);
    Step(59);
    EXPECT_TRUE(t->IsActive());
    Step();
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    auto t = Track(0, 1, 1);
    EXPECT_EQ(t->ease(), Ease::OutQuad);
    Step(5);
    // Out-quad at half time: 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, ADurationOfZeroOrLessCompletesAtTheNextAdvance) {
    // A negative duration behaves like zero: creating the tween sets nothing, and one step does
    // the update, the completion and the kill.
    for (float duration : {0.0f, -1.0f}) {
        events.clear();
        value = -1;
        auto t = Track(2, 5, duration);
        EXPECT_EQ(value, -1);
        EXPECT_TRUE(t->IsActive());
        Step();
        EXPECT_EQ(value, 5.0f) << duration;
        EXPECT_EQ(events, (std::vector<std::string>{"update " + std::to_string(5.0f), "complete", "kill"})) << duration;
    }
    // Endless loops of nothing would never end: they complete too.
    auto endless = Track(0, 1, 0);
    endless->SetLoops(Tween::Endless);
    Step();
    EXPECT_TRUE(endless->IsComplete());
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItHasPassed) {
    auto t = Track(0, 1, 0.4f);
    // The delay comes on top of the duration, so completion is due after 0.2 + 0.4 = 0.6 s, which
    // is six steps.
    t->SetDelay(0.2f).SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(value, -1) << "the setter is not called during the delay";
    Step();
    EXPECT_EQ(value, 0.0f) << "the start value once the delay has passed";
    Step();
    // One step past the delay: 0.1 / 0.4 = 0.25.
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    Step(2);
    EXPECT_FALSE(t->IsComplete());
    Step();
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(value, 1.0f);
}

struct LoopCase {
    const char* name;
    Tween::LoopType type;
    // Counts all plays including the first, so 2 loops of 0.2 s take four steps. Tween::Endless
    // sets no limit.
    int loops;
    std::vector<float> values;  // after each step of 0.1 s, tween 0 → 1 over 0.2 s linear
    bool completes;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysItsLoops) {
    const LoopCase& c = GetParam();
    auto t = Track(0, 1, 0.2f);
    t->SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        Step();
        EXPECT_NEAR(value, c.values[i], 1e-5f) << "step " << i + 1;
    }
    EXPECT_EQ(t->IsComplete(), c.completes);
    if (c.completes) {
        // The callback belongs to the whole tween and does not run at the end of each loop.
        EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 1);
    }
}

// A step that lands on the border between two loops shows the start of the next one: Restart reads
// 0 after 0.2 s, and 1 only after the last loop. Yoyo turns round at 1 and ends its second loop at
// 0. Incremental starts each loop where the one before ended, so three loops climb to 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, TweenLoopTest,
    ::testing::Values(LoopCase{"restart", Tween::LoopType::Restart, 2, {0.5f, 0, 0.5f, 1}, true},
                      LoopCase{"yoyo", Tween::LoopType::Yoyo, 2, {0.5f, 1, 0.5f, 0}, true},
                      LoopCase{"incremental", Tween::LoopType::Incremental, 3, {0.5f, 1, 1.5f, 2, 2.5f, 3}, true},
                      LoopCase{"endless_yoyo", Tween::LoopType::Yoyo, Tween::Endless,
                               {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f}, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct EaseCase {
    Ease ease;
    const char* name;
    float half;  // value at t = 0.5
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase& c = GetParam();
    // Both ends are compared exactly, because a tween that has finished must not be off by a
    // rounding error.
    EXPECT_EQ(engine::EaseValue(c.ease, 0), 0.0f);
    EXPECT_EQ(engine::EaseValue(c.ease, 1), 1.0f);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.half, 1e-5f);
}

// The midpoints follow from the formulas, such as 0.5 cubed = 0.125 for in-cubic and 1 - cos(45
// degrees) = 0.2929 for in-sine. Out-back passes 1 before it settles, so an eased value can lie
// outside 0 to 1.
INSTANTIATE_TEST_SUITE_P(Curves, EaseCurveTest,
                         ::testing::Values(EaseCase{Ease::Linear, "linear", 0.5f}, EaseCase{Ease::InQuad, "in_quad", 0.25f},
                                           EaseCase{Ease::OutQuad, "out_quad", 0.75f},
                                           EaseCase{Ease::InOutQuad, "in_out_quad", 0.5f},
                                           EaseCase{Ease::InCubic, "in_cubic", 0.125f},
                                           EaseCase{Ease::OutCubic, "out_cubic", 0.875f},
                                           EaseCase{Ease::InOutCubic, "in_out_cubic", 0.5f},
                                           EaseCase{Ease::InSine, "in_sine", 0.29289322f},
                                           EaseCase{Ease::OutSine, "out_sine", 0.70710678f},
                                           EaseCase{Ease::InOutSine, "in_out_sine", 0.5f},
                                           EaseCase{Ease::OutBack, "out_back", 1.0876975f}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(TweenTest, RelativeTweensCountFromTheValueWhenTheyBegin) {
    float x = 10;
    // This form takes a getter in place of a fixed start value, which lets the tween read x at the
    // moment it begins.
    auto t = Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, 5, 0.2f);
    t->SetRelative().SetEase(Ease::Linear).SetDelay(0.1f);
    x = 20;  // changed before the tween begins: the start is read when the delay has passed
    Step(2);
    // After 0.2 s the delay of 0.1 s is over and half of the 0.2 s has run: 20 + 5 * 0.5 = 22.5. A
    // start read at creation would give 12.5.
    EXPECT_NEAR(x, 22.5f, 1e-4f);
    Step();
    EXPECT_EQ(x, 25.0f);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesGoOn) {
    float scaled = 0, unscaled = 0;
    auto a = Tweens::To(0, 1, 0.4f, [&](float v) { scaled = v; });
    auto b = Tweens::To(0, 1, 0.4f, [&](float v) { unscaled = v; });
    a->SetEase(Ease::Linear);
    b->SetEase(Ease::Linear).SetUnscaled();
    Step();
    engine::Time::SetTimeScale(0);
    // Ten more real steps finish the unscaled tween, while the scaled one stays at 0.1 / 0.4 =
    // 0.25. The three steps after the scale is restored supply its other 0.3 s.
    Step(10);
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(b->IsComplete());
    EXPECT_EQ(unscaled, 1.0f);
    engine::Time::SetTimeScale(1);
    Step(3);
    EXPECT_TRUE(a->IsComplete());
}

TEST_F(TweenTest, KillEndsWithOrWithoutCompleting) {
    auto plain = Track(0, 1, 1);
    Step(2);
    float held = value;
    events.clear();
    // A plain kill leaves the value where it is and skips the complete callback.
    plain->Kill();
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
    EXPECT_FALSE(plain->IsActive());
    EXPECT_FALSE(plain->IsComplete());
    Step(20);
    EXPECT_EQ(value, held) << "a killed tween sets nothing more";
    // The request to complete is ignored too, so the value does not jump to 1 after the fact.
    plain->Kill(true);
    EXPECT_EQ(events, std::vector<std::string>{"kill"}) << "killing twice does nothing";

    auto completing = Track(0, 3, 1);
    Step();
    events.clear();
    // All of this happens inside the call, with no step in between: the end value is set, then
    // update, complete and kill run in that order.
    completing->Kill(true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"update " + std::to_string(3.0f), "complete", "kill"}));

    // An endless tween completes onto the end of its current loop.
    events.clear();
    auto endless = Track(0, 1, 0.2f);
    endless->SetLoops(Tween::Endless, Tween::LoopType::Incremental).SetEase(Ease::Linear);
    Step(3);
    // After 0.3 s the second loop is half way, at 1.5. That loop ends at 2, and this is where the
    // kill puts the value.
    endless->Kill(true);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(events.back(), "kill");
}

TEST_F(TweenTest, ATweenBoundToADestroyedObjectEndsWithoutAnyCallback) {
    engine::GameObject* o = Spawn("Panel");
    auto t = Track(0, 1, 1);
    // The tween knows nothing but a setter function, so this binding is what ties its life to the
    // object.
    t->SetTarget(*o);
    Step(2);
    engine::Destroy(o);
    Step();  // destroyed at the end of this frame; the tween still runs in it
    events.clear();
    Step(20);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t->IsActive());
    t->Kill(true);
    EXPECT_TRUE(events.empty()) << "a kill after the target died reaches nothing";
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // Bound to a component: removing the component is enough.
    engine::GameObject* p = Spawn("Label");
    auto* text = p->AddComponent<engine::Text>();
    // Fade binds the tween to the component it changes, so no SetTarget is needed here.
    auto fade = Tweens::Fade(*text, 0, 1);
    fade->OnUpdate([this] { events.push_back("fade"); });
    Step();
    engine::Destroy(text);
    Step();
    events.clear();
    Step(3);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(fade->IsActive());
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatObjectsTweens) {
    engine::GameObject* a = Spawn("A");
    engine::GameObject* b = Spawn("B");
    auto ta = Tweens::Scale(a->transform(), {2, 2, 2}, 1);
    auto tb = Tweens::Scale(b->transform(), {2, 2, 2}, 1);
    // Returns the number of tweens it ended. The flag asks for completion, so the scale is at its
    // end value as soon as the call returns.
    EXPECT_EQ(Tweens::Kill(*a, true), 1);
    EXPECT_EQ(a->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(ta->IsActive());
    EXPECT_TRUE(tb->IsActive());
}

TEST_F(TweenTest, FadesTheAlphaOfImagesAndTexts) {
    engine::GameObject* o = Spawn("Icon");
    auto* image = o->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    auto t = Tweens::Fade(*image, 0, 0.2f);
    t->SetEase(Ease::Linear);
    Step();
    // One of two steps takes the alpha half way from 1 to 0.
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    EXPECT_EQ(image->color.r, 0.2f) << "red, green and blue stay";
    Step();
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(TweenTest, MovesScalesAndRotatesTransforms) {
    engine::GameObject* parent = Spawn("Parent");
    // The offset parent makes world and local positions differ, so mixing up Move and LocalMove
    // would show.
    parent->transform().SetPosition({10, 0, 0});
    engine::GameObject* o = Spawn("Box", parent);
    Tweens::Move(o->transform(), {20, 4, 0}, 0.2f)->SetEase(Ease::Linear);
    Tweens::Scale(o->transform(), {3, 3, 3}, 0.2f)->SetEase(Ease::Linear);
    Step();
    // Both tweens run on one transform without disturbing each other. Half way from (10, 0, 0) to
    // (20, 4, 0) is (15, 2, 0) in world space.
    EXPECT_EQ(o->transform().position(), Vector3(15, 2, 0));
    EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
    Step();
    EXPECT_EQ(o->transform().position(), Vector3(20, 4, 0));

    // World x 20 below a parent at 10 is local x 10, and the relative move adds 1. The ease is
    // left at its default because one step covers the whole duration and lands on the end.
    Tweens::LocalMove(o->transform(), {1, 0, 0}, 0.1f)->SetRelative();
    Step();
    EXPECT_EQ(o->transform().localPosition(), Vector3(11, 4, 0));

    Tweens::LocalRotate(o->transform(), {0, 90, 0}, 0.2f)->SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(o->transform().localRotation(), engine::Quaternion::Euler(0, 45, 0));
    Step();
    EXPECT_EQ(o->transform().localRotation(), engine::Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenTest, BeyondThreeSixtyModeSpinsAWholeTurnWhereTheShortWayStays) {
    engine::GameObject* spinner = Spawn("Spinner");
    engine::GameObject* still = Spawn("Still");
    using Mode = engine::RotationTween::Mode;
    // This mode turns through the angles as given, 90 degrees per step. The default mode takes the
    // shortest way, and as -360 degrees is the same orientation as 0, that object does not turn.
    auto spin = Tweens::Rotate(spinner->transform(), {0, 0, -360}, 0.4f, Mode::FastBeyond360);
    spin->SetRelative().SetEase(Ease::Linear).SetLoops(Tween::Endless, Tween::LoopType::Incremental);
    Tweens::Rotate(still->transform(), {0, 0, -360}, 0.4f)->SetRelative().SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(spinner->transform().rotation(), engine::Quaternion::Euler(0, 0, -90));
    EXPECT_EQ(still->transform().rotation(), engine::Quaternion::Identity());
    Step();
    EXPECT_EQ(spinner->transform().rotation(), engine::Quaternion::Euler(0, 0, -180));
    Step(4);  // into the second turn
    // Six steps are 0.6 s, or one and a half turns: -540 degrees, the same pose as -180.
    EXPECT_EQ(spinner->transform().rotation(), engine::Quaternion::Euler(0, 0, -180));
    EXPECT_TRUE(spin->IsActive());
}

TEST_F(TweenTest, ASequencePlaysAppendedInsertedIntervalsAndCallbacksInTimeOrder) {
    float a = 0, b = 0;
    auto seq = Tweens::NewSequence();
    auto ta = Tweens::To(0, 1, 0.2f, [&](float v) { a = v; });
    auto tb = Tweens::To(0, 1, 0.2f, [&](float v) { b = v; });
    ta->SetEase(Ease::Linear).OnComplete([this] { events.push_back("a done"); });
    tb->SetEase(Ease::Linear);
    // Laid out in time: the first child from 0 to 0.2, its callback at 0.2, a gap until 0.3, the
    // second child until 0.5. The inserted callback sits at 0.1 although it is added last, and
    // does not lengthen the sequence.
    seq->Append(ta).AppendCallback([this] { events.push_back("after a"); }).AppendInterval(0.1f).Append(tb);
    seq->InsertCallback(0.1f, [this] { events.push_back("at 0.1"); });
    seq->OnComplete([this] { events.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "the children are driven by the sequence only";
    Step();
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(events, std::vector<std::string>{"at 0.1"});
    Step();
    EXPECT_EQ(a, 1.0f);
    // At 0.2 s two events fall together: the child's own completion runs before the callback
    // appended after it.
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.1", "a done", "after a"}));
    Step();
    EXPECT_EQ(b, 0.0f) << "the interval";
    Step();
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    Step();
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events.back(), "sequence done");
    EXPECT_FALSE(seq->IsActive());
    // A child cannot be used on its own afterwards; it has ended along with its sequence.
    EXPECT_FALSE(ta->IsActive());
}

TEST_F(TweenTest, AnEndlessSequencePulsesBackAndForth) {
    // An overlay's alpha: 0.7 to 1 in half a second, back in the other half, for ever.
    float alpha = 0.7f;
    auto seq = Tweens::NewSequence();
    auto up = Tweens::To(0.7f, 1.0f, 0.5f, [&](float v) { alpha = v; });
    auto down = Tweens::To(1.0f, 0.7f, 0.5f, [&](float v) { alpha = v; });
    up->SetEase(Ease::Linear);
    down->SetEase(Ease::Linear);
    // The second child ends where the first one starts, so the plain restart after 1 s makes no
    // visible jump.
    seq->Append(up).Append(down).SetLoops(Tween::Endless);
    std::vector<float> seen;
    for (int i = 0; i < 25; ++i) {
        Step();
        // Entry i is taken after (i + 1) * 0.1 s, so index 4 stands for 0.5 s.
        seen.push_back(alpha);
    }
    for (int i : {4, 14, 24}) EXPECT_NEAR(seen[i], 1.0f, 1e-5f) << i;   // 0.5 s, 1.5 s, 2.5 s
    for (int i : {9, 19}) EXPECT_NEAR(seen[i], 0.7f, 1e-5f) << i;       // 1 s, 2 s
    // 0.2 s of a 0.5 s rise: 0.7 + 0.3 * 0.4 = 0.82.
    for (int i : {1, 11, 21}) EXPECT_NEAR(seen[i], 0.82f, 1e-5f) << i;  // 0.2 s into each pulse
    EXPECT_TRUE(seq->IsActive());
}

TEST_F(TweenTest, AYoyoSequenceReturnsToItsStart) {
    float x = 0;
    auto seq = Tweens::NewSequence();
    auto a = Tweens::To(0, 1, 0.2f, [&](float v) { x = v; });
    auto b = Tweens::To(1, 3, 0.2f, [&](float v) { x = v; });
    a->SetEase(Ease::Linear);
    b->SetEase(Ease::Linear);
    // The second loop plays the whole sequence backwards, children included: first 3 down to 1,
    // then 1 down to 0. Two loops of 0.4 s take the eight steps below.
    seq->Append(a).Append(b).SetLoops(2, Tween::LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Step();
        seen.push_back(x);
    }
    std::vector<float> expected{0.5f, 1, 2, 3, 2, 1, 0.5f, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(TweenTest, ASequenceRefusesStartedTweensAndPlaysEndlessChildrenOnce) {
    auto started = Track(0, 1, 1);
    Step();
    auto seq = Tweens::NewSequence();
    // A tween that has already advanced is turned away with a log message, and the sequence stays
    // empty.
    seq->Append(started);
    EXPECT_EQ(seq->size(), 0u);
    EXPECT_TRUE(logs.Contains("cannot join"));
    auto endless = Tweens::To(0, 1, 0.1f, [](float) {});
    // An endless child would give the sequence no finite length, so it counts as a single play of
    // 0.1 s.
    endless->SetLoops(Tween::Endless);
    seq->Append(endless);
    EXPECT_FLOAT_EQ(seq->Duration(), 0.1f);
    Step(2);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    expectExceptions = true;
    auto t = Track(0, 1, 0.2f);
    t->OnUpdate([] { throw std::runtime_error("broken label"); });
    // The exception is caught around the callback, so the tween still reaches its end and runs the
    // kill callback.
    Step(2);
    EXPECT_TRUE(logs.Contains("[Tween] on-update threw: broken label"));
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(events.back(), "kill");

    // A setter that throws is handled more strictly than a callback: the error is logged and the
    // tween ends at that first advance.
    auto setter = Tweens::To(0, 1, 1, [](float) { throw std::runtime_error("gone"); });
    Step();
    EXPECT_TRUE(logs.Contains("setter threw: gone"));
    EXPECT_FALSE(setter->IsActive()) << "a setter that throws would throw every frame";
}

// Takes one sample of a float per frame from inside a routine, which shows what a routine sees
// relative to the tween step. The source must be set before the routine first resumes, because
// Watch reads through the pointer without a check.
class Sampler : public engine::Component {
public:
    const float* source = nullptr;
    std::vector<float> seen;
    engine::Routine Watch() {
        for (;;) {
            // Waiting comes before reading, so starting the routine takes no sample and two frames
            // give exactly two.
            co_await engine::NextFrame();
            seen.push_back(*source);
        }
    }
};

TEST_F(TweenTest, AdvancesAfterRoutinesInTheResumptionStage) {
    auto* sampler = Spawn("Sampler")->AddComponent<Sampler>();
    sampler->source = &value;
    value = 0;
    sampler->StartRoutine(sampler->Watch());
    auto t = Tweens::To(0, 1, 0.2f, [this](float v) { value = v; });
    t->SetEase(Ease::Linear);
    Step(2);
    // The routine resumes before the tween's step of the same frame.
    ASSERT_EQ(sampler->seen.size(), 2u);
    EXPECT_EQ(sampler->seen[0], 0.0f);
    // The sample trails the tween by one step: in the second frame the routine still reads 0.5,
    // and the tween then sets 1.
    EXPECT_NEAR(sampler->seen[1], 0.5f, 1e-5f);
}

}  // namespace

namespace {

TEST_F(TweenTest, ATweenStartedByAnotherOnesCompletionTakesItsFirstStepNextFrame) {
    std::shared_ptr<engine::FloatTween> second;
    auto first = Tweens::To(0, 1, 0.1f, [](float) {});
    first->OnComplete([&] {
        // Created in the middle of the advance that completes the first tween. The new tween must
        // wait for the next frame, or it would use up 0.1 s in which it did not yet exist.
        second = Tweens::To(0, 1, 0.2f, [this](float v) { value = v; });
        second->SetEase(Ease::Linear);
    });
    Step();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(value, -1) << "not advanced in the frame that made it";
    Step();
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

}  // namespace

namespace {

// The uses of the progression layer: a part eased onto its target pose, a spinner turning for
// ever, an overlay pulsing between two alphas.
TEST_F(TweenTest, MoveRotateAndScaleLandOnTheTargetPoseOverTwoSecondsThenComplete) {
    engine::GameObject* part = Spawn("Engine");
    part->transform().SetPosition({1, 0, 0});
    int completed = 0;
    auto done = [&completed] { ++completed; };
    // The three tweens share one counter through their copies of the lambda, so a count of 3 means
    // each has completed once. With 0.1 s frames, 2 s take 20 steps.
    Tweens::Move(part->transform(), {1, 0, 4}, 2)->OnComplete(done);
    Tweens::Rotate(part->transform(), {0, 90, 0}, 2)->OnComplete(done);
    Tweens::Scale(part->transform(), {3, 3, 3}, 2)->OnComplete(done);
    Step(10);  // half the time, three quarters of the way (out-quad)
    // Three quarters of each way: 4 * 0.75 = 3, 1 + 2 * 0.75 = 2.5 and 90 * 0.75 = 67.5.
    EXPECT_EQ(part->transform().position(), Vector3(1, 0, 3));
    EXPECT_EQ(part->transform().localScale(), Vector3(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(part->transform().rotation(), engine::Quaternion::Euler(0, 67.5f, 0));
    EXPECT_EQ(completed, 0);
    Step(10);
    EXPECT_EQ(part->transform().position(), Vector3(1, 0, 4));
    EXPECT_EQ(part->transform().localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(part->transform().rotation(), engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, ASpinnerTurnsWholeTurnsForEverUntilKilled) {
    auto* image = Spawn("AdSpinner")->AddComponent<engine::Image>();
    engine::Transform& t = image->transform();
    auto spin = Tweens::Rotate(t, {0, 0, -360}, 2, engine::RotationTween::Mode::FastBeyond360);
    // Incremental loops carry the angle on from turn to turn. The end angle is absolute here,
    // which comes to the same as a relative one because the image starts unrotated.
    spin->SetEase(Ease::Linear).SetLoops(Tween::Endless, Tween::LoopType::Incremental);
    Step(5);
    EXPECT_EQ(t.rotation(), engine::Quaternion::Euler(0, 0, -90));
    Step(20);  // 2.5 s: into the second turn
    // 2.5 s are one and a quarter turns, -450 degrees, which is the pose at -90.
    EXPECT_EQ(t.rotation(), engine::Quaternion::Euler(0, 0, -90));
    Step(50);  // 7.5 s
    // 7.5 s are three and three quarter turns, -1350 degrees, which is the pose at -270.
    EXPECT_EQ(t.rotation(), engine::Quaternion::Euler(0, 0, -270));
    EXPECT_TRUE(spin->IsActive());
    spin->Kill();
    // Read after the kill, so the check covers later frames; the kill itself may leave the spinner
    // in mid-turn.
    const engine::Quaternion held = t.rotation();
    Step(7);
    EXPECT_EQ(t.rotation(), held);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ATwoFadePulseRepeatsUntilKilledAndThenCallsNothing) {
    auto* overlay = Spawn("RedBackground")->AddComponent<engine::Image>();
    int calls = 0;
    int childKills = 0;
    auto seq = Tweens::NewSequence();
    auto dim = Tweens::Fade(*overlay, 0.7f, 1);
    auto brighten = Tweens::Fade(*overlay, 1, 1);
    dim->OnComplete([&] { ++calls; }).OnKill([&] { ++childKills; });
    brighten->OnUpdate([&] { ++calls; });
    // Both fades write the same alpha and take turns. The second reads its start when its part
    // begins, so it rises from the 0.7 the first one left.
    seq->Append(dim).Append(brighten).AppendCallback([&] { ++calls; }).SetLoops(Tween::Endless);
    Step(10);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.7f);
    Step(10);
    EXPECT_FLOAT_EQ(overlay->color.a, 1.0f);
    Step(45);  // 6.5 s: half-way down in the fourth pulse
    // Three pulses of 2 s are over and the fourth is 0.5 s into its first fade. Out-quad at half
    // time gives 0.75, so 1 - 0.3 * 0.75 = 0.775.
    EXPECT_NEAR(overlay->color.a, 0.775f, 1e-5f);
    EXPECT_TRUE(seq->IsActive());

    seq->Kill();
    // The first fade has completed in several pulses by now, yet the count is 1: inside a
    // sequence, the end of a child's play does not run its kill callback, while the end of the
    // sequence does.
    EXPECT_EQ(childKills, 1) << "the children end with their sequence";
    // Taken after the kill, so the comparison covers the frames that follow it.
    const int before = calls;
    const float alpha = overlay->color.a;
    Step(40);
    EXPECT_EQ(calls, before) << "no callback after the kill";
    EXPECT_EQ(overlay->color.a, alpha);
    EXPECT_FALSE(dim->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
