/*
 * Takes the video deck through its whole working cycle and checks the clock, state line, screen
 * picture and flags at each stage: loading, playing, rewinding, ejecting, game pause, power cuts,
 * and saving and restoring. Most tests bring the deck to a state with Load and PlayFor, perform
 * one action, and wait with a frame limit for the resulting sequence to end. The restore tests
 * save the main pair's state and load it into a second pair, which shows that the block alone
 * carries what is needed. Video frame numbers are compared where the picture must stand still or
 * continue from the same place.
 */
#include "tests/Core/Base/Interact/Misc/VCR/VCRFixture.h"

#include "Engine/Core/Time.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testvcr::Json;
using testvcr::TapeItem;
using testvcr::VCRTest;

// Equals the fixture's frame length and serves as the tolerance for waits, which can end up to one
// frame late.
constexpr double Frame = 1.0 / 64.0;

// ---- Clock --------------------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    std::vector<double> times;  // video times reported in turn
    const char* expected;
};

// Joins the deck fixture with a list of reported times, so each case starts with a fresh clock.
class VCRClockTest : public VCRTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(VCRClockTest, ReadsMinutesAndSecondsByDivision) {
    const ClockCase& c = GetParam();
    Load();
    // The state is set by hand so times can be fed in directly without playing a video. A duration
    // of 10000 lies above the largest time used, so no value is turned away as past the end.
    vcr->isStarted = true;
    vcr->clipDuration = 10000;
    for (double t : c.times) vcr->UpdateClipTime(t);
    EXPECT_EQ(Clock(), c.expected);
    // The three fields must agree however far the time jumped. For 130.5 the duration is 130,
    // split into 2 minutes and 10 seconds, and secondsDiff is 120.
    EXPECT_EQ(vcr->minutes * 60 + vcr->seconds, vcr->duration);
    EXPECT_EQ(vcr->secondsDiff, vcr->minutes * 60);
}

// The jumps skip whole minutes, which a clock that added one minute at a time would miss: from 59
// to 185 it must show 03:05. The case of 3599.9 shows that fractions are cut off, not rounded up
// to the hour.
INSTANTIATE_TEST_SUITE_P(Times, VCRClockTest,
                         ::testing::Values(ClockCase{"At59s", {58.0, 59.0}, "00:59"},
                                           ClockCase{"At60s", {59.0, 60.0}, "01:00"},
                                           ClockCase{"JumpOverAMinute", {30.0, 130.5}, "02:10"},
                                           ClockCase{"JumpFrom59sOverTwoMinutes", {59.0, 185.0}, "03:05"},
                                           ClockCase{"LastSecondOfAnHour", {3599.9}, "59:59"}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(VCRTest, AClockPastTheClipOrWhileStoppedStandsStill) {
    Load();
    vcr->isStarted = true;
    // Here the limit comes from the loaded tape, since the test sets no duration itself.
    vcr->UpdateClipTime(5.0);
    vcr->UpdateClipTime(31.0);  // past the 30 s clip
    EXPECT_EQ(Clock(), "00:05");
    // The time of 7 s lies within the clip, so the stopped flag is what holds the clock at 00:05.
    vcr->isStopped = true;
    vcr->UpdateClipTime(7.0);
    EXPECT_EQ(Clock(), "00:05");
}

// ---- Playing, the end and the rewind ------------------------------------------------------------

TEST_F(VCRTest, PlaysToTheEndThenRewindsOneSecondPerStepAfterADelay) {
    // Replaced before loading so the deck picks up this clip. Its 65.5 s put the end beyond a full
    // minute, so both the way up and the rewind cross 01:00.
    vcr->VideoTapes[0].Clip = engine::VideoClip::Create("long_tape", 65.5, 30.0);
    Load();
    EXPECT_EQ(State(), "Waiting");
    EXPECT_EQ(Screen(), "ZeroZero");
    vcr->PlayStopRewind();
    EXPECT_EQ(State(), "> PLAY");
    EXPECT_EQ(Screen(), "video");
    RunUntil([&] { return Video().time() >= 59.5; }, 64 * 70, "59.5 s");
    EXPECT_EQ(Clock(), "00:59");
    RunUntil([&] { return Video().time() >= 60.0; }, 64, "60 s");
    EXPECT_EQ(Clock(), "01:00");
    // The end is handled by the player itself: it stops, keeps the last full second on the clock
    // and turns the button into a rewind button.
    RunUntil([&] { return vcr->isTapeEnded; }, 64 * 10, "tape end");
    EXPECT_EQ(State(), "Stop");
    EXPECT_EQ(Clock(), "01:05");
    EXPECT_EQ(vcr->PlayStopRewindTrigger->DynamicFalse, "Rewind");
    EXPECT_EQ(Screen(), "Stop");

    vcr->PlayStopRewind();
    EXPECT_EQ(Screen(), "Rewind");
    const double start = engine::Time::time();
    std::vector<std::pair<double, std::string>> steps;
    std::string last = Clock();
    // The condition runs while frames pass, so it doubles as a recorder: each change of the clock
    // is noted with the time since the rewind began.
    RunUntil(
        [&] {
            if (Clock() != last) {
                last = Clock();
                steps.emplace_back(engine::Time::time() - start, last);
            }
            return !vcr->isRewinding;
        },
        64 * 10, "rewind");
    // Winding back from 01:05 to 00:00 takes 65 steps of one second. Entry 0 is 01:04, so entry 4
    // is 01:00 and entry 5 is 00:59, the step across the minute.
    ASSERT_EQ(steps.size(), 65u);
    EXPECT_EQ(steps.front().second, "01:04");
    EXPECT_EQ(steps[4].second, "01:00");
    EXPECT_EQ(steps[5].second, "00:59");
    EXPECT_EQ(steps.back().second, "00:00");
    // The first step waits a full second; the upper bound adds one frame and a little room for
    // rounding.
    EXPECT_GE(steps.front().first, 1.0);
    EXPECT_LT(steps.front().first, 1.0 + Frame + 1e-9);
    // A wait of 0.06 s is not a whole number of frames. Three frames are 0.046875 s, too short, so
    // the step falls on the fourth, at 0.0625 s, within the bounds.
    for (size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i].first - steps[i - 1].first;
        EXPECT_GE(gap, 0.06 - 1e-9) << steps[i].second;
        EXPECT_LT(gap, 0.06 + Frame + 1e-9) << steps[i].second;
    }
    EXPECT_EQ(State(), "STAND BY");
    EXPECT_EQ(Clock(), "00:00");
    EXPECT_EQ(Screen(), "ZeroZero");
    EXPECT_EQ(vcr->PlayStopRewindTrigger->DynamicFalse, "Play");
    // After the rewind the deck is back in the state of a freshly loaded tape, ready to play or
    // eject.
    EXPECT_FALSE(vcr->isStarted);
    EXPECT_FALSE(vcr->isTapeEnded);
    EXPECT_TRUE(vcr->canEject);
}

TEST_F(VCRTest, EjectWhilePlayingPausesWindsBackThenEjects) {
    Load();
    PlayFor(3.0);
    EXPECT_EQ(Clock(), "00:03");
    // Taken before ejecting, to show later that winding back moves the clock but not the paused
    // video.
    const int64_t frame = Video().frame();
    vcr->EjectTape();
    EXPECT_EQ(State(), "Stop");
    EXPECT_TRUE(Video().isPaused());
    EXPECT_EQ(Screen(), "Rewind");
    // The toggle is tried in the middle of the sequence; cutting the power here would leave the
    // tape half ejected.
    vcr->PowerOnOff();
    EXPECT_TRUE(vcr->isOn) << "power is refused while ejecting";

    auto* mechanism = vcr->gameObject().GetComponent<engine::Animation>();
    // From 00:03 this takes about 1.1 s: one second of delay and two further steps of 0.06 s.
    RunUntil([&] { return !vcr->isRewinding; }, 64 * 2, "wound back");
    EXPECT_EQ(State(), "STAND BY");
    EXPECT_TRUE(tv->hasTape) << "the tape leaves only after the rewind";
    EXPECT_EQ(Video().frame(), frame) << "the paused picture stays";
    EXPECT_FALSE(mechanism->IsPlaying("Eject"));
    // A further pause lies between the rewind and the eject animation, so half a second later the
    // mechanism must still be at rest.
    StepSeconds(0.5);
    EXPECT_FALSE(mechanism->IsPlaying("Eject"));

    RunUntil([&] { return !vcr->isEjecting; }, 64 * 2, "ejected");
    EXPECT_FALSE(tv->hasTape);
    EXPECT_EQ(Screen(), "InsertTape");
    // Once the tape is out, the render texture has been released and the television shows a
    // picture instead.
    EXPECT_FALSE(tv->renderTexture->IsCreated());
    auto* model = vcr->VideoTapeObj.Get();
    EXPECT_TRUE(model->gameObject().activeSelf());
    EXPECT_TRUE(model->enabled());
    EXPECT_TRUE(model->gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(vcr->canEject);
    EXPECT_FALSE(vcr->canInsert) << "the ejected tape still lies in the slot";
    // The tag travels with the ejected tape, so picking it up returns the same tape to the
    // inventory.
    EXPECT_EQ(model->itemData->Get<std::string>("Tag"), "tape-security");

    // Taking the tape is what frees the slot: insertion is allowed again, the trigger is enabled
    // and tapeID goes back to -1, meaning no tape.
    vcr->OnTapeTake();
    EXPECT_TRUE(vcr->canInsert);
    EXPECT_TRUE(vcr->InsertTrigger->enabled());
    EXPECT_FALSE(model->gameObject().activeSelf());
    EXPECT_EQ(vcr->tapeID, -1);
}

TEST_F(VCRTest, TheLoadedTapeCannotBeTakenOutBeforeItIsEjected) {
    Load();
    auto* model = vcr->VideoTapeObj.Get();
    EXPECT_TRUE(model->gameObject().activeSelf());
    // The model is visible while loaded, so its disabled collider is what keeps it from being
    // picked up.
    EXPECT_FALSE(model->gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(vcr->InsertTrigger->enabled());
}

// ---- Inserting ----------------------------------------------------------------------------------

struct RefusedInsertCase {
    const char* name;
    bool powered;
    bool holdsTape;
    const char* message;
};

class VCRRefusedInsertTest : public VCRTest, public ::testing::WithParamInterface<RefusedInsertCase> {};

TEST_P(VCRRefusedInsertTest, ShowsWhyAndKeepsTheSlotOpen) {
    const RefusedInsertCase& c = GetParam();
    if (c.powered) vcr->PowerOnOff();
    if (c.holdsTape) inventory->AddItem(TapeItem, 1, TapeData("tape-security"));
    // InsertTape must refuse before it opens the inventory's selection, so the checks below look
    // for a message, no waiting selector and an unchanged tape count.
    vcr->InsertTape();
    Step();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(inventory->IItemSelectComponent.Get(), nullptr);
    EXPECT_TRUE(vcr->canInsert);
    EXPECT_EQ(testinv::Carried(*inventory, TapeItem), c.holdsTape ? 1 : 0);
}

// Each case has one obstacle. The switched-off deck comes with a tape in the inventory, and the
// deck without tapes is powered, so the message can be traced to its cause.
INSTANTIATE_TEST_SUITE_P(Refusals, VCRRefusedInsertTest,
                         ::testing::Values(RefusedInsertCase{"PoweredOff", false, true, "POWER ON VHS PLAYER FIRST!"},
                                           RefusedInsertCase{"NoTapes", true, false, "YOU DON'T HAVE ANY VIDEO TAPES!"}),
                         [](const ::testing::TestParamInfo<RefusedInsertCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

struct UnknownTapeCase {
    const char* name;
    bool knowsTapes;
    const char* logged;
};

class VCRUnknownTapeTest : public VCRTest, public ::testing::WithParamInterface<UnknownTapeCase> {};

TEST_P(VCRUnknownTapeTest, GoesBackToTheInventoryWithItsData) {
    const UnknownTapeCase& c = GetParam();
    // An empty tape list is a set-up mistake and has its own log message, but the picked tape must
    // be returned in the same way.
    if (!c.knowsTapes) vcr->VideoTapes.clear();
    vcr->PowerOnOff();
    // The inventory has already taken the picked unit when it calls the player.
    vcr->OnItemSelect(TapeItem, TapeData("tape-unknown"));
    EXPECT_TRUE(logs.Contains(c.logged)) << logs.Dump();
    // An assertion, because the next line dereferences the item's data and needs the tape to be
    // there.
    ASSERT_EQ(testinv::Carried(*inventory, TapeItem), 1);
    EXPECT_EQ(inventory->ItemDataOfItem(TapeItem, -1)->data->Get<std::string>("Tag"), "tape-unknown");
    EXPECT_TRUE(vcr->canInsert);
    EXPECT_EQ(vcr->tapeID, -1);
    // Gives a load that had been started in spite of the refusal time to show itself through
    // canEject or the visible model.
    StepSeconds(2);
    EXPECT_FALSE(vcr->canEject);
    EXPECT_FALSE(vcr->VideoTapeObj->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tapes, VCRUnknownTapeTest,
                         ::testing::Values(UnknownTapeCase{"UnknownTag", true, "No Video Tape matches the tape \"tape-unknown\""},
                                           UnknownTapeCase{"NoVideoTapes", false, "Please set Video Tape settings!"}),
                         [](const ::testing::TestParamInfo<UnknownTapeCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(VCRTest, PowerOffIsRefusedWhileATapeGoesIn) {
    vcr->PowerOnOff();
    inventory->AddItem(TapeItem, 1, TapeData("tape-security"));
    vcr->InsertTape();
    PickFirstSlot();
    EXPECT_TRUE(vcr->isInserting);
    // The insert animation of 0.5 s has ended by now but the tape isn't ready, so the refusal must
    // cover the whole loading sequence.
    StepSeconds(0.6);
    vcr->PowerOnOff();
    EXPECT_TRUE(vcr->isOn);
    RunUntil([&] { return vcr->canEject; }, 64 * 2, "tape loaded");
    EXPECT_EQ(State(), "Waiting");
    EXPECT_EQ(Screen(), "ZeroZero");
    // The same call succeeds once loading is over, which shows that the refusal was tied to the
    // insertion.
    vcr->PowerOnOff();
    EXPECT_FALSE(vcr->isOn);
}

// ---- Pause and power ----------------------------------------------------------------------------

TEST_F(VCRTest, AGamePausePausesVideoAndSoundAndResumeContinuesFromThePausedFrame) {
    Load();
    PlayFor(2.0);
    engine::AudioSource* sound = vcr->VCRAudio.Get();
    // Without a running sound the pause checks below would pass or fail for the wrong reason.
    ASSERT_TRUE(sound->isPlaying());
    vcr->OnPauseEvent(true);
    EXPECT_FALSE(Video().isPlaying());
    EXPECT_TRUE(sound->isPaused());
    const int64_t frame = Video().frame();
    // A second of game time would move a running video by many frames, so an equal frame number
    // proves that it is held.
    StepSeconds(1.0);
    EXPECT_EQ(Video().frame(), frame);
    vcr->OnPauseEvent(false);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(Video().isPlaying());
    // Two steps last 0.03125 s, less than one video frame at 30 per second, so the picture may
    // advance by one at most. A restart from the beginning or a skip over the paused second would
    // fall outside the bounds.
    Step(2);
    EXPECT_GE(Video().frame(), frame);
    EXPECT_LE(Video().frame(), frame + 1);
    EXPECT_EQ(Clock(), "00:02");
}

struct PowerCycleCase {
    const char* name;
    bool stopFirst;
};

class VCRPowerCycleTest : public VCRTest, public ::testing::WithParamInterface<PowerCycleCase> {};

TEST_P(VCRPowerCycleTest, OffShowsNoInputAndOnShowsStopWithTheKeptClockAndFrame) {
    Load();
    PlayFor(3.0);
    // With this flag the deck is stopped by hand first; without it the power cut itself has to
    // stop the video. Both ways must end in the same state.
    if (GetParam().stopFirst) {
        vcr->PlayStopRewind();
        EXPECT_EQ(State(), "Stop");
    }
    // Read after the optional stop and before the power goes, so it is the frame that has to
    // survive the cycle.
    const int64_t frame = Video().frame();
    vcr->PowerOnOff();
    EXPECT_FALSE(LinesShown());
    EXPECT_EQ(Screen(), "NoInput");
    EXPECT_FALSE(tv->hasInput);
    EXPECT_FALSE(Video().isPlaying());
    EXPECT_TRUE(vcr->isStopped);
    EXPECT_FALSE(vcr->isPlaying);

    vcr->PowerOnOff();
    EXPECT_TRUE(LinesShown());
    EXPECT_EQ(State(), "Stop");
    EXPECT_EQ(Clock(), "00:03");
    EXPECT_EQ(Screen(), "Paused");
    // The video is prepared again after power returns, and its frame is compared once that has
    // finished.
    RunUntil([&] { return Video().isPrepared(); }, 10, "prepared");
    EXPECT_EQ(Video().frame(), frame);

    vcr->PlayStopRewind();
    // Slightly more than a second carries the clock from 00:03 to 00:04. A video that began again
    // from zero would show 00:01.
    StepSeconds(1.1);
    EXPECT_EQ(Clock(), "00:04") << "it plays on from the kept frame";
}

INSTANTIATE_TEST_SUITE_P(States, VCRPowerCycleTest,
                         ::testing::Values(PowerCycleCase{"WhileStopped", true}, PowerCycleCase{"WhilePlaying", false}),
                         [](const ::testing::TestParamInfo<PowerCycleCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// ---- Save and restore ---------------------------------------------------------------------------

TEST_F(VCRTest, ARestoreWhilePlayingIsPausedAtTheSavedFrameWithStop) {
    Load();
    PlayFor(3.0);
    const int64_t frame = Video().frame();
    const Json block = *vcr->OnSave();
    EXPECT_EQ(block["vcr_tv"]["tv_lastframe"].get<int64_t>(), frame);
    EXPECT_TRUE(block["player_isStarted"].get<bool>());

    // Both switches are on at start, and the step lets that start-up finish before the block is
    // loaded over it.
    Pair fresh = Build("Restored", true, true);
    Step();
    fresh.vcr->OnLoad(block);
    EXPECT_TRUE(fresh.vcr->isOn);
    EXPECT_TRUE(fresh.tv->isOn);
    EXPECT_EQ(State(fresh.vcr), "Stop");
    EXPECT_EQ(Clock(fresh.vcr), "00:03");
    EXPECT_EQ(Screen(fresh.tv), "Paused");
    // The block was saved during playback, but the restored deck waits in the stopped state until
    // the button is pressed.
    EXPECT_TRUE(fresh.vcr->isStopped);
    EXPECT_FALSE(fresh.vcr->isPlaying);
    EXPECT_EQ(Video(fresh.tv).frame(), frame);

    fresh.vcr->PlayStopRewind();
    RunUntil([&] { return Video(fresh.tv).isPlaying(); }, 10, "playing");
    EXPECT_GE(Video(fresh.tv).frame(), frame) << "it goes on from the restored frame";
    StepSeconds(1.1);
    EXPECT_EQ(Clock(fresh.vcr), "00:04");
}

struct RestoredPowerCase {
    const char* name;
    bool savedOn;
    bool beforeStart;
};

class VCRRestoredPowerTest : public VCRTest, public ::testing::WithParamInterface<RestoredPowerCase> {};

TEST_P(VCRRestoredPowerTest, WinsOverTheStartUpSwitches) {
    const RestoredPowerCase& c = GetParam();
    if (c.savedOn) {
        // The television is already on in this scene, so switching on the player gives a block
        // with both on. The other branch turns the television off, giving a block with both off.
        vcr->PowerOnOff();
    } else {
        tv->PowerOnOff(false);
    }
    const Json block = *vcr->OnSave();

    Pair fresh = Build("Restored", true, true);  // both switch on at start
    // Skipping this step loads the block before the pair's start-up code has run, which then must
    // not apply its own switches over the restored state.
    if (!c.beforeStart) Step();
    fresh.vcr->OnLoad(block);
    // Two steps give the start-up code and what it begins a chance to overturn the restored power
    // before it is checked.
    Step(2);
    EXPECT_EQ(fresh.vcr->isOn, c.savedOn);
    EXPECT_EQ(fresh.tv->isOn, c.savedOn);
    EXPECT_EQ(LinesShown(fresh.vcr), c.savedOn);
    EXPECT_TRUE(fresh.vcr->canInsert);
}

INSTANTIATE_TEST_SUITE_P(Power, VCRRestoredPowerTest,
                         ::testing::Values(RestoredPowerCase{"OnAfterStart", true, false},
                                           RestoredPowerCase{"OffAfterStart", false, false},
                                           RestoredPowerCase{"OnBeforeStart", true, true},
                                           RestoredPowerCase{"OffBeforeStart", false, true}),
                         [](const ::testing::TestParamInfo<RestoredPowerCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(VCRTest, ATapeSavedWhileEjectingLiesInTheSlotUntilTaken) {
    Load();
    vcr->EjectTape();
    // Saved right after the eject began, while the deck is still winding back, so the restore has
    // to settle a sequence that was cut short.
    Json block = *vcr->OnSave();
    EXPECT_TRUE(block["player_isEjecting"].get<bool>());

    Pair fresh = Build("Restored");
    Step();
    fresh.vcr->OnLoad(block);
    // The restore skips the rest of the sequence: the tape is out of the television at once and
    // can be picked up, though the new deck never played an eject.
    auto* model = fresh.vcr->VideoTapeObj.Get();
    EXPECT_TRUE(model->gameObject().activeSelf());
    EXPECT_TRUE(model->gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(fresh.vcr->canEject);
    EXPECT_FALSE(fresh.vcr->canInsert) << "a second tape would push the first one out of the save";
    EXPECT_FALSE(fresh.tv->hasTape);
    fresh.vcr->OnTapeTake();
    EXPECT_TRUE(fresh.vcr->canInsert);
}

struct BadBlockCase {
    // Each case damages one entry of an otherwise good block and names the log text and the clock
    // expected from what is left.
    const char* name;
    std::function<void(Json&)> spoil;
    const char* logged;
    const char* clock;
};

class VCRBadBlockTest : public VCRTest, public ::testing::WithParamInterface<BadBlockCase> {};

TEST_P(VCRBadBlockTest, RestoresTheRestAndLogs) {
    const BadBlockCase& c = GetParam();
    Load();
    PlayFor(3.0);
    // Stops the video, so the block describes a stopped deck at 00:03.
    vcr->PlayStopRewind();
    Json block = *vcr->OnSave();
    c.spoil(block);

    Pair fresh = Build("Restored");
    Step();
    fresh.vcr->OnLoad(block);
    EXPECT_TRUE(logs.Contains(c.logged)) << logs.Dump();
    EXPECT_TRUE(fresh.vcr->isOn);
    // The tape must still count as loaded, since the damaged entry concerns something else.
    EXPECT_TRUE(fresh.vcr->canEject);
    EXPECT_EQ(State(fresh.vcr), "Stop");
    EXPECT_EQ(Clock(fresh.vcr), c.clock);
}

// The clock follows the saved duration. A text or negative duration falls back to 00:00, while
// seconds of 75 don't fit a duration of 3 and are replaced by the derived 00:03. Losing the
// television's block leaves the player's clock at 00:03.
INSTANTIATE_TEST_SUITE_P(
    Blocks, VCRBadBlockTest,
    ::testing::Values(BadBlockCase{"MistypedDuration", [](Json& b) { b["player_duration"] = "three"; }, "player_duration", "00:00"},
                      BadBlockCase{"MissingTelevision", [](Json& b) { b.erase("vcr_tv"); }, "vcr_tv", "00:03"},
                      BadBlockCase{"MisfitSeconds", [](Json& b) { b["player_seconds"] = 75; }, "player_seconds", "00:03"},
                      BadBlockCase{"NegativeDuration", [](Json& b) { b["player_duration"] = -4; }, "player_duration", "00:00"}),
    [](const ::testing::TestParamInfo<BadBlockCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(VCRTest, ABlockThatIsNoObjectIsSkipped) {
    // An array has no keys to read, so the deck keeps its starting state: switched off, with the
    // slot open.
    vcr->OnLoad(Json::array({1, 2}));
    EXPECT_TRUE(logs.Contains("is not an object"));
    EXPECT_FALSE(vcr->isOn);
    EXPECT_TRUE(vcr->canInsert);
}

}  // namespace
