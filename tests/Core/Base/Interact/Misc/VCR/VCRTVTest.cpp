/*
 * Runs a tape recorder and the television it feeds through playing, stopping and power switching,
 * then checks the screen text, lights, sound and tape position. The fixture's Load comes before
 * any button press, so changes to the tapes belong ahead of it. Time moves only when a test steps
 * the engine, which makes the moment a tape ends predictable to one frame. Sound effects are
 * checked through the calls the audio system records.
 */
#include "tests/Core/Base/Interact/Misc/VCR/VCRFixture.h"

#include "Engine/Audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testvcr::VCRTest;

// A power of two is exact in a double, so adding up frames brings in no rounding error.
constexpr double Frame = 1.0 / 64.0;

TEST_F(VCRTest, ATapeEndsATenthOfASecondBeforeItsClipAndShowsStop) {
    vcr->VideoTapes[0].Clip = engine::VideoClip::Create("short_tape", 2.0, 30.0);
    Load();
    vcr->PlayStopRewind();
    double before = 0;
    // The limit of 400 frames of 1/64 s is 6.25 s, well past the 2 s clip, so a tape that never
    // ends fails the assertion below instead of looping forever.
    for (int i = 0; i < 400 && !vcr->isTapeEnded; ++i) {
        before = Video().time();
        Step();
    }
    ASSERT_TRUE(vcr->isTapeEnded);
    EXPECT_LT(before, 1.9);
    // Together with the line above this brackets the end mark within one frame. Counted from zero,
    // 121 frames give 1.890625 and 122 give 1.90625, the first value past 1.9.
    EXPECT_GE(before + Frame, 1.9 - 1e-9);
    EXPECT_LT(before + Frame, 2.0) << "reported before the clip itself ends";
    EXPECT_EQ(Screen(), "Stop");
    EXPECT_EQ(State(), "Stop");
    EXPECT_EQ(vcr->PlayStopRewindTrigger->DynamicFalse, "Rewind");
    EXPECT_FALSE(Video().isPlaying());
    EXPECT_EQ(Video().frame(), 0);
    EXPECT_EQ(tv->lastFrame, 0);
}

TEST_F(VCRTest, SwitchingTheSetOffMutesTheVideoWithoutStoppingIt) {
    Load();
    PlayFor(1.0);
    engine::AudioSystem::ClearCalls();
    // The call is a toggle: the same argument switches the set off here and on again further down.
    tv->PowerOnOff(true);
    EXPECT_FALSE(tv->isOn);
    EXPECT_FLOAT_EQ(tv->videoAudio->volume, 0);
    EXPECT_TRUE(Video().isPlaying());
    EXPECT_EQ(Screen(), "off");
    EXPECT_FALSE(tv->PowerLight->enabled());
    EXPECT_FALSE(tv->DisplayLight->enabled());
    ASSERT_EQ(engine::AudioSystem::CallsNamed("PlayOneShot").size(), 1u);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayOneShot")[0].clip, "tv-off");
    StepSeconds(1.0);
    // One second watched plus one second with the set off.
    EXPECT_EQ(Clock(), "00:02") << "the tape runs on unseen";

    tv->PowerOnOff(true);
    EXPECT_TRUE(tv->isOn);
    EXPECT_FLOAT_EQ(tv->videoAudio->volume, 1);
    EXPECT_EQ(Screen(), "video");
    EXPECT_EQ(tv->DisplayLight->color, tv->DisplayPlaying);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayOneShot").back().clip, "tv-on");
}

TEST_F(VCRTest, ATapeStartedWhileTheSetIsOffIsSilentAndShowsOnceItIsSwitchedOn) {
    Load();
    PlayFor(1.0);
    vcr->PlayStopRewind();
    vcr->PowerOnOff();
    vcr->PowerOnOff();
    EXPECT_EQ(Screen(), "Paused");
    tv->PowerOnOff(false);
    vcr->PlayStopRewind();
    RunUntil([&] { return Video().isPlaying(); }, 10, "playing");
    EXPECT_FLOAT_EQ(tv->videoAudio->volume, 0) << "a set that is off stays silent";
    tv->PowerOnOff(false);
    EXPECT_EQ(Screen(), "video");
    EXPECT_FLOAT_EQ(tv->videoAudio->volume, 1);
}

TEST_F(VCRTest, TheVideoGoesToTheSetsTextureWithItsSoundOnTheSetsSource) {
    Load();
    PlayFor(0.5);
    EXPECT_EQ(Video().targetTexture, tv->renderTexture);
    EXPECT_TRUE(tv->renderTexture->IsCreated());
    EXPECT_EQ(tv->renderTexture->depth, 16);
    EXPECT_EQ(tv->renderTexture->width, 512);
    EXPECT_EQ(Video().GetTargetAudioSource(0), tv->videoAudio.Get());
    EXPECT_FALSE(Video().isLooping);
    EXPECT_FLOAT_EQ(tv->videoAudio->spatialBlend, 1);
}

}  // namespace
