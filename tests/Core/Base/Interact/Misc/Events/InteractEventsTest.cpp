/*
 * Sends use messages to a lever with an InteractEvents component and counts the effects on a probe
 * and in the played sounds. The fixture binds InteractEvent to Fire and InteractBackEvent to Back
 * while the lever is inactive. A test then chooses the mode and its fields, calls Create to
 * activate the lever, and calls Use. Where a clip or a sound has to end first, time is stepped
 * explicitly between uses.
 */
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"

#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Host/CaseName.h"

namespace {

using Vorlun::Systems::InteractEvents;
using Repeat = InteractEvents::Repeat;
using Type = InteractEvents::Type;

class InteractEventsTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        lever = Spawn("Lever");
        lever->SetActive(false);
        events = lever->AddComponent<InteractEvents>();
        events->InteractSound = Clip("LeverPull", 0.5f);
        Bind(events->InteractEvent, "Fire");
        Bind(events->InteractBackEvent, "Back");
    }
    void Create() {
        lever->SetActive(true);
        Step();
    }
    // Repeated uses follow each other with no frame stepped between them, so a sound or clip
    // started by the first is still running at the next.
    void Use(int times = 1) {
        for (int i = 0; i < times; ++i) lever->SendMessage("UseObject");
    }

    engine::GameObject* lever = nullptr;
    InteractEvents* events = nullptr;
};

// The totals expected on the probe after three uses in the given repeat mode.
struct EventCase {
    const char* name;
    Repeat repeat;
    int fired;
    int back;
};

class InteractEventsRepeat : public InteractEventsTest, public ::testing::WithParamInterface<EventCase> {};

// Three uses: the events follow the repeat mode, the sound plays on every use.
TEST_P(InteractEventsRepeat, EventsFollowTheModeSoundsPlayEachTime) {
    events->InteractType = Type::Event;
    events->RepeatMode = GetParam().repeat;
    Create();
    Use(3);
    EXPECT_EQ(probe->fired, GetParam().fired);
    EXPECT_EQ(probe->back, GetParam().back);
    EXPECT_EQ(Played("LeverPull"), 3);
}

// OnOff alternates and begins with InteractEvent, so three uses give Fire, Back, Fire: two fired
// and one back. Once stops after the first use, while MoreTimes fires on all three.
INSTANTIATE_TEST_SUITE_P(Modes, InteractEventsRepeat,
                         ::testing::Values(EventCase{"Once", Repeat::Once, 1, 0},
                                           EventCase{"MoreTimes", Repeat::MoreTimes, 3, 0},
                                           EventCase{"OnOff", Repeat::OnOff, 2, 1}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InteractEventsTest, AClickInExamineModeActsAsAUse) {
    events->InteractType = Type::Event;
    Create();
    lever->SendMessage("Interact");
    EXPECT_EQ(probe->fired, 1);
}

TEST_F(InteractEventsTest, TheCallModeRelaysItsMessageToTheTargetOrItself) {
    // InteractType is not set in this test, so it relies on the call mode being the default.
    events->InteractCall = "Fire";
    events->InteractObject = &probe->gameObject();
    Create();
    Use();
    EXPECT_EQ(probe->fired, 1);

    auto* own = Spawn("Switch");
    own->SetActive(false);
    auto* relay = own->AddComponent<InteractEvents>();
    relay->InteractCall = "Fire";
    own->AddComponent<testtrig::EventProbe>();
    own->SetActive(true);
    // InteractObject was left empty, so activation has to fill it with the component's own object.
    // It is checked without a step, which means this may not wait for the first frame.
    EXPECT_EQ(relay->InteractObject.Get(), own);
    relay->UseObject();
    EXPECT_EQ(own->GetComponent<testtrig::EventProbe>()->fired, 1);
}

TEST_F(InteractEventsTest, TheAnimationModeIgnoresUsesWhileItsClipPlays) {
    engine::Animation* animation = Animated(*lever, "Pull", 1);
    events->InteractType = Type::Animation;
    events->AnimationName = "Pull";
    // At speed 2 the one-second clip lasts half a second. The use after 0.2 seconds falls inside
    // it and must not even play the sound; 0.5 seconds later the clip is over and a use counts
    // again.
    events->AnimationSpeed = 2;
    Create();
    Use();
    ASSERT_TRUE(animation->IsPlaying("Pull"));
    EXPECT_FLOAT_EQ(animation->GetState("Pull")->speed, 2);
    StepSeconds(0.2);
    Use();
    EXPECT_EQ(Played("LeverPull"), 1);
    StepSeconds(0.5);  // at speed 2 the second clip has ended
    ASSERT_FALSE(animation->isPlaying());
    Use();
    EXPECT_EQ(Played("LeverPull"), 2);
    EXPECT_TRUE(animation->IsPlaying("Pull"));
}

TEST_F(InteractEventsTest, TheAnimationModeWithOncePlaysOnlyTheFirstTime) {
    engine::Animation* animation = Animated(*lever, "Pull", 0.2f);
    events->InteractType = Type::Animation;
    events->RepeatMode = Repeat::Once;
    events->AnimationName = "Pull";
    Create();
    Use();
    StepSeconds(0.5);
    Use();
    // The 0.2 second clip had ended before the second use, so a clip playing here could only have
    // been started by that use.
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(Played("LeverPull"), 1);
    EXPECT_TRUE(events->isInteracted);
}

TEST_F(InteractEventsTest, AWaitedSoundDoesNotOverlapItself) {
    events->InteractType = Type::Event;
    events->WaitForNextSound = true;
    Create();
    // Both uses fall within the half-second LeverPull clip, so only the first is heard. The 0.7
    // seconds stepped below outlast it, and the next use plays again.
    Use(2);
    EXPECT_EQ(Played("LeverPull"), 1);
    EXPECT_TRUE(events->sound.IsValid());
    StepSeconds(0.7);
    Use();
    EXPECT_EQ(Played("LeverPull"), 2);
}

}  // namespace
