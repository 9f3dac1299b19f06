/*
 * Follows one looping AudioSource as ambience zones take it over: the old clip fades out, the
 * zone's clip replaces it, and the volume rises to the zone's target. Zones made by the fixture
 * all share that source, so entering a second one has to cancel the first. Tests call
 * OnTriggerEnter directly and then step frames, reading progress from the zone's triggerEnter,
 * fadedOut and fadedIn flags.
 */
#include "Core/Base/Triggers/Audio/AmbienceZone.h"

#include "Engine/Audio/AudioSource.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"

#include <algorithm>

namespace {

using Vorlun::Systems::AmbienceZone;

class AmbienceZoneTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        auto* ambienceObject = Spawn("Ambience");
        // Inactive while clip, loop and volume are set, so that activation starts the street clip;
        // the assertion at the end of SetUp relies on it.
        ambienceObject->SetActive(false);
        source = ambienceObject->AddComponent<engine::AudioSource>();
        source->clip = street;
        source->loop = true;
        source->volume = 1;
        ambienceObject->SetActive(true);
        hold = Zone("HoldZone", holdClip, 0.8f, 1);
        Step();
        ASSERT_TRUE(source->isPlaying());
    }

    AmbienceZone* Zone(const std::string& name, std::shared_ptr<engine::AudioClip> clip, float target, float speed) {
        auto* zone = Volume(name)->AddComponent<AmbienceZone>();
        zone->AmbienceSource = source;
        zone->Ambience = std::move(clip);
        zone->TargetVolume = target;
        zone->FadeSpeed = speed;
        return zone;
    }

    // Frames until the zone has faded in, the highest volume seen on the way; -1 frames when it
    // never finishes within the limit.
    std::pair<int, float> FadeIn(const AmbienceZone& zone, int limit) {
        float highest = 0;
        // Samples the volume after each frame, so an overshoot that is corrected before the fade
        // ends still shows in the returned peak.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            highest = std::max(highest, source->volume);
            if (zone.fadedIn) return {frame, highest};
        }
        return {-1, highest};
    }

    std::shared_ptr<engine::AudioClip> street = Clip("Street", 30);
    std::shared_ptr<engine::AudioClip> holdClip = Clip("Hold", 30);
    engine::AudioSource* source = nullptr;
    AmbienceZone* hold = nullptr;
};

TEST_F(AmbienceZoneTest, FadesOutThenSwitchesAndFadesInToTheTarget) {
    hold->OnTriggerEnter(*body);
    StepSeconds(0.5);
    // At speed 1 the volume drops from 1 to about 0.5 in half a second, and the clip must not
    // change while it is still audible.
    EXPECT_LT(source->volume, 0.6f);
    EXPECT_EQ(source->clip, street);
    // Now 1.1 s in, past the full second the fade-out needs, so the clip has been swapped and the
    // fade-in is under way.
    StepSeconds(0.6);
    EXPECT_TRUE(hold->fadedOut);
    EXPECT_EQ(source->clip, holdClip);
    const auto [frames, highest] = FadeIn(*hold, 120);
    ASSERT_GT(frames, 0);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    EXPECT_LE(highest, 0.8f);
    EXPECT_TRUE(source->isPlaying());
}

// A target at the top of the range is reached and the fade ends there, without overshooting.
TEST_F(AmbienceZoneTest, AFadeInToFullVolumeEnds) {
    hold->TargetVolume = 1;
    hold->OnTriggerEnter(*body);
    StepSeconds(1.1);
    ASSERT_TRUE(hold->fadedOut);
    const auto [frames, highest] = FadeIn(*hold, 120);
    ASSERT_GT(frames, 0) << "the fade-in never ended";
    EXPECT_FLOAT_EQ(source->volume, 1);
    EXPECT_LE(highest, 1.0f);
}

TEST_F(AmbienceZoneTest, AZeroFadeSpeedSwitchesAtOnce) {
    hold->FadeSpeed = 0;
    hold->OnTriggerEnter(*body);
    // A single frame has to complete both fades; a speed of zero must not mean a volume that
    // stands still.
    Step();
    EXPECT_TRUE(hold->fadedOut);
    EXPECT_TRUE(hold->fadedIn);
    EXPECT_EQ(source->clip, holdClip);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AmbienceZoneTest, ASecondZoneEnteredMidFadeTakesOver) {
    auto engineRoom = Clip("EngineRoom", 30);
    AmbienceZone* second = Zone("EngineZone", engineRoom, 0.5f, 2);
    hold->OnTriggerEnter(*body);
    StepSeconds(0.3);
    second->OnTriggerEnter(*body);
    // The takeover shows at once, with no frame stepped between the second entry and this check.
    EXPECT_FALSE(hold->triggerEnter);
    EXPECT_TRUE(second->triggerEnter);
    // Ample time at speed 2: the remaining volume of about 0.7 is gone in 0.35 s, and the rise to
    // 0.5 takes another 0.25 s.
    StepSeconds(3);
    EXPECT_TRUE(second->fadedIn);
    EXPECT_EQ(source->clip, engineRoom);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FALSE(hold->fadedOut);
}

TEST_F(AmbienceZoneTest, EnteringWhileTheSourceHoldsItsClipDoesNothing) {
    hold->Ambience = street;
    hold->OnTriggerEnter(*body);
    EXPECT_FALSE(hold->triggerEnter);
    auto* crate = Spawn("Crate")->AddComponent<engine::BoxCollider>();
    // The zone's clip differs from the source's again, so the crate can only be refused for not
    // being the player.
    hold->Ambience = holdClip;
    hold->OnTriggerEnter(*crate);
    EXPECT_FALSE(hold->triggerEnter);
}

}  // namespace
