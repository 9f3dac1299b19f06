/*
 * Tests how often a TriggerEvent volume fires its event, which the fixture binds to the probe's
 * Fire method. Passes are direct enter and exit calls; the mode and MaxTriggerCount decide how
 * many of them fire before the volume is spent. Disabling and enabling the collider arms it again,
 * and Trigger can be called without anything entering.
 */
#include "Core/Base/Triggers/Events/TriggerEvent.h"

#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Host/CaseName.h"

namespace {

using Vorlun::Systems::TriggerEvent;
using Modes = TriggerEvent::Modes;

class TriggerEventTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        volume = Volume("EventVolume");
        trigger = volume->AddComponent<TriggerEvent>();
        Bind(trigger->m_Event, "Fire");
        Step();
    }
    // One walk in and out again.
    void Pass() {
        trigger->OnTriggerEnter(*body);
        trigger->OnTriggerExit(*body);
    }
    // The frame between the two changes is needed: switched off and on within one frame, the
    // collider would look untouched to a component that checks it per frame.
    void Rearm() {
        volume->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        Step();
        volume->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    }

    engine::GameObject* volume = nullptr;
    TriggerEvent* trigger = nullptr;
};

// The limit matters to NTimes: Infinite is given a maximum of 1 and still fires on all five
// passes.
struct ModeCase {
    const char* name;
    Modes mode;
    unsigned max;
    int firedAfterFivePasses;
};

class TriggerEventModes : public TriggerEventTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TriggerEventModes, FiresOncePerEntryUpToItsLimit) {
    trigger->Mode = GetParam().mode;
    trigger->MaxTriggerCount = GetParam().max;
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_EQ(probe->fired, GetParam().firedAfterFivePasses);
}

INSTANTIATE_TEST_SUITE_P(Modes, TriggerEventModes,
                         ::testing::Values(ModeCase{"Once", Modes::Once, 1, 1}, ModeCase{"NTimes3", Modes::NTimes, 3, 3},
                                           ModeCase{"Infinite", Modes::Infinite, 1, 5}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(TriggerEventTest, StayingInsideFiresNothingMore) {
    trigger->Mode = Modes::Infinite;
    trigger->OnTriggerEnter(*body);
    trigger->OnTriggerEnter(*body);  // a second shape of the same body
    EXPECT_EQ(probe->fired, 1);
    // An exit has to come between two entries for the second to count as new.
    trigger->OnTriggerExit(*body);
    trigger->OnTriggerEnter(*body);
    EXPECT_EQ(probe->fired, 2);
}

TEST_F(TriggerEventTest, OnlyThePlayerEntersIt) {
    trigger->Mode = Modes::Infinite;
    auto* crate = Spawn("Crate")->AddComponent<engine::BoxCollider>();
    trigger->OnTriggerEnter(*crate);
    EXPECT_EQ(probe->fired, 0);
    EXPECT_FALSE(trigger->triggerEnter);
}

// NTimes counts up to at least its limit: re-armed past it, the volume fires once more and is spent.
TEST_F(TriggerEventTest, ARearmedNTimesVolumeFiresOnceMoreNotForever) {
    trigger->Mode = Modes::NTimes;
    trigger->MaxTriggerCount = 3;
    // The fourth pass exceeds the limit of 3 and is ignored.
    for (int i = 0; i < 4; ++i) Pass();
    EXPECT_EQ(probe->fired, 3);
    EXPECT_TRUE(trigger->isTriggered);

    Rearm();
    EXPECT_FALSE(trigger->isTriggered);
    // Re-arming clears isTriggered but keeps the count: the first pass takes it from 3 to 4,
    // already past the limit, so the volume is spent again and the other two passes do nothing.
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(probe->fired, 4);
    EXPECT_TRUE(trigger->isTriggered);
}

TEST_F(TriggerEventTest, DisablingTheColliderRearmsAOnceVolume) {
    Pass();
    // Already spent by the first pass, so this one fires nothing.
    Pass();
    EXPECT_EQ(probe->fired, 1);
    Rearm();
    Pass();
    EXPECT_EQ(probe->fired, 2);
}

TEST_F(TriggerEventTest, TheEditorCallObeysTheSameMode) {
    trigger->Mode = Modes::NTimes;
    trigger->MaxTriggerCount = 2;
    // No enter or exit happens here, so the count alone stops the calls after the second.
    for (int i = 0; i < 4; ++i) trigger->Trigger();
    EXPECT_EQ(probe->fired, 2);
    EXPECT_EQ(trigger->triggerCount, 2u);
}

}  // namespace
