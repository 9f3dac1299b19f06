/*
 * Runs a CCTV monitor on engine objects and checks which camera it shows, which cameras stay
 * enabled, what it plays and what it saves. The fixture wires up the screen, button, lamp and
 * cameras while the monitor is inactive, so a test can change fields or load a block before Start
 * activates it. After that the tests call the component directly and step frames or seconds
 * between calls, because channel changes are limited by a timed lock-out. The picture is
 * identified by the source camera of currentRender, and the enabled count shows whether other
 * cameras were left running.
 */
#include "Core/Base/Interact/Misc/CCTV.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderTexture.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vorlun::Systems::CCTV;
using Json = nlohmann::ordered_json;

// A monitor over three cameras, built inactive so a test can restore it before it starts.
class CCTVTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        monitor = Spawn("Monitor");
        monitor->SetActive(false);
        monitor->AddComponent<engine::AudioSource>()->playOnAwake = false;
        screen = Spawn("Screen", monitor)->AddComponent<engine::MeshRenderer>();
        button = Spawn("Button", monitor)->AddComponent<engine::MeshRenderer>();
        // The button needs a material of its own here, because the power tests read the _EMISSION
        // keyword from it.
        button->SetSharedMaterial(engine::Material::Create("Button"));
        lamp = Spawn("Lamp", monitor)->AddComponent<engine::Light>();
        cctv = monitor->AddComponent<CCTV>();
        // The order of the names fixes the channel numbers that the tests expect: 0 is LobbyCam, 1
        // is ArchiveCam and 2 is YardCam.
        for (const char* name : {"LobbyCam", "ArchiveCam", "YardCam"}) {
            auto* camera = Spawn(name)->AddComponent<engine::Camera>();
            cameras.push_back(camera);
            cctv->Cameras.emplace_back(camera);
        }
        cctv->Display = screen;
        cctv->PowerButton = button;
        cctv->PowerLight = lamp;
        cctv->OffMaterial = engine::Material::Create("ScreenOff");
        cctv->RenderMaterial = engine::Material::Create("ScreenPicture");
        cctv->OnSound = engine::AudioClip::Create("monitor-on", 0.3f);
        cctv->OffSound = engine::AudioClip::Create("monitor-off", 0.3f);
        cctv->ChangeChannelSound = engine::AudioClip::Create("monitor-channel", 0.2f);
    }
    // Fields that must be in place at start-up have to be set before this call. The step lets the
    // first frame run, so assertions can follow directly.
    void Start() {
        monitor->SetActive(true);
        Step();
    }
    // The camera name the screen shows, or empty.
    std::string Shown() const {
        // A missing texture and a texture without a source both give an empty name, so a test that
        // needs the texture to exist has to check currentRender as well.
        engine::Camera* source = cctv->currentRender ? cctv->currentRender->Source() : nullptr;
        return source ? source->gameObject().name() : std::string();
    }
    // Counts over the fixture's own list, so the result does not depend on what a test does to
    // cctv->Cameras.
    int EnabledCameras() const {
        int n = 0;
        for (engine::Camera* camera : cameras) n += camera->enabled() ? 1 : 0;
        return n;
    }

    engine::GameObject* monitor = nullptr;
    engine::MeshRenderer* screen = nullptr;
    engine::MeshRenderer* button = nullptr;
    engine::Light* lamp = nullptr;
    CCTV* cctv = nullptr;
    std::vector<engine::Camera*> cameras;
};

TEST_F(CCTVTest, StartsOffWithEveryCameraDisabledAndOneSixteenBitTexture) {
    Start();
    // An ASSERT ends the test here if there is no texture, since the lines below dereference it.
    ASSERT_TRUE(cctv->currentRender);
    EXPECT_TRUE(cctv->currentRender->IsCreated());
    EXPECT_EQ(cctv->currentRender->width, 512);
    EXPECT_EQ(cctv->currentRender->height, 512);
    EXPECT_EQ(cctv->currentRender->depth, 16);
    EXPECT_EQ(EnabledCameras(), 0);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(screen->sharedMaterial(), cctv->OffMaterial);
    EXPECT_FALSE(lamp->enabled());
}

TEST_F(CCTVTest, TurningOnShowsTheSelectedCameraAloneAndOffDisablesEveryCamera) {
    Start();
    cctv->TurnOnOff();
    Step();
    EXPECT_EQ(Shown(), "LobbyCam");
    EXPECT_EQ(EnabledCameras(), 1);
    ASSERT_TRUE(screen->sharedMaterial());
    EXPECT_EQ(screen->sharedMaterial()->mainTexture(), cctv->currentRender);
    EXPECT_TRUE(button->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(lamp->enabled());
    // The power sounds are recognised by the clip left on the monitor's AudioSource, whereas the
    // channel sound is looked up as a PlayClipAtPoint call.
    EXPECT_EQ(monitor->GetComponent<engine::AudioSource>()->clip->name(), "monitor-on");

    cctv->TurnOnOff();
    Step();
    EXPECT_EQ(EnabledCameras(), 0);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(screen->sharedMaterial(), cctv->OffMaterial);
    EXPECT_FALSE(button->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(lamp->enabled());
    EXPECT_EQ(monitor->GetComponent<engine::AudioSource>()->clip->name(), "monitor-off");
}

TEST_F(CCTVTest, TwoChangesWithinTheLockOutAdvanceOneChannel) {
    Start();
    cctv->TurnOnOff();
    Step();
    cctv->ChangeChannel();
    // The second change comes about 0.5 seconds after the first and must be dropped. The third
    // comes after a further 0.6 seconds, about 1.1 in total, and must be accepted. The default
    // antiSpam therefore has to lie between those two times.
    StepSeconds(0.5);
    cctv->ChangeChannel();
    Step();
    EXPECT_EQ(cctv->channel, 1);
    EXPECT_EQ(Shown(), "ArchiveCam");
    EXPECT_EQ(EnabledCameras(), 1);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 1u);
    StepSeconds(0.6);  // the lock-out is over
    cctv->ChangeChannel();
    // No step comes before this check, so the channel number must move inside the call itself.
    EXPECT_EQ(cctv->channel, 2);
}

TEST_F(CCTVTest, AMonitorDeactivatedDuringItsLockOutTakesChangesAgainWhenBack) {
    Start();
    cctv->TurnOnOff();
    Step();
    cctv->ChangeChannel();
    monitor->SetActive(false);  // cuts the lock-out's routine
    StepSeconds(1.5);
    monitor->SetActive(true);
    Step();
    cctv->ChangeChannel();
    // The first change gave channel 1, so 2 shows that the second one was accepted. A lock
    // released only at the end of the stopped routine would leave the channel at 1.
    EXPECT_EQ(cctv->channel, 2);
}

TEST_F(CCTVTest, TheLastChannelWrapsToTheFirstAndChangesWhileOffAreIgnored) {
    // Shorter than the 0.2 seconds stepped in the loop below, so each change there finds the
    // lock-out already over.
    cctv->antiSpam = 0.1f;
    Start();
    // The monitor is still off, so the channel stays 0. This ignored call must not start the
    // lock-out either: no time passes before the loop's first change, which is expected to reach
    // channel 1.
    cctv->ChangeChannel();
    EXPECT_EQ(cctv->channel, 0);
    cctv->TurnOnOff();
    for (int expected : {1, 2, 0}) {
        cctv->ChangeChannel();
        StepSeconds(0.2);
        EXPECT_EQ(cctv->channel, expected);
    }
    EXPECT_EQ(Shown(), "LobbyCam");
}

TEST_F(CCTVTest, WithoutCamerasItLogsAndNeverRenders) {
    // Cleared before Start, because the missing cameras are reported during start-up. The toggle
    // and the channel change that follow must then cope with an empty list.
    cctv->Cameras.clear();
    Start();
    EXPECT_TRUE(logs.Contains("[CCTV] Please assign at least one cctv camera."));
    EXPECT_FALSE(cctv->currentRender);
    cctv->TurnOnOff();
    cctv->ChangeChannel();
    Step();
    EXPECT_EQ(cctv->channel, 0);
    EXPECT_FALSE(cctv->renderCamera.IsValid());
}

TEST_F(CCTVTest, ARestoredMonitorShowsItsChannelFromTheFirstFrame) {
    const Json block{{"isOn", true}, {"channel", 2}};
    // Loaded while the monitor is still inactive, so start-up must keep these values rather than
    // reset them.
    cctv->OnLoad(block);
    Start();
    EXPECT_EQ(Shown(), "YardCam");
    EXPECT_EQ(EnabledCameras(), 1);
    // An ordered_json object compares its keys in order, so OnSave has to write isOn before
    // channel for this to hold.
    EXPECT_EQ(*cctv->OnSave(), block);
}

TEST_F(CCTVTest, ARestoreOverARunningMonitorLeavesOnlyTheRestoredCameraOn) {
    Start();
    cctv->TurnOnOff();
    Step();
    // LobbyCam is already running at this point. The restore has to disable it as well as enable
    // ArchiveCam, or the count below would be 2.
    cctv->OnLoad(Json{{"isOn", true}, {"channel", 1}});
    Step();
    EXPECT_EQ(Shown(), "ArchiveCam");
    EXPECT_EQ(EnabledCameras(), 1);
}

// The power's objective event calls TurnOnOff; a restore that replays that event must not flip
// the monitor it restored, before or after the monitor's own block.
TEST_F(CCTVTest, AToggleReplayedByTheRestoreDoesNotFlipTheRestoredMonitor) {
    Start();
    cctv->OnLoad(Json{{"isOn", true}, {"channel", 0}});
    // Follows the load with no frame in between and must be ignored. After the step, the next
    // toggle has to count again, so the guard may not outlive that frame.
    cctv->TurnOnOff();
    Step();
    EXPECT_TRUE(cctv->isOn);
    EXPECT_EQ(Shown(), "LobbyCam");
    cctv->TurnOnOff();  // a later press works again
    EXPECT_FALSE(cctv->isOn);
}

// A block with one fault, and the power and channel expected after it is loaded into a running
// monitor that is off and on channel 1.
struct FaultCase {
    const char* name;
    Json block;
    bool isOn;
    int channel;
};

class CCTVRestoreFault : public CCTVTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CCTVRestoreFault, RestoresTheRestAndLogsTheBadKey) {
    const FaultCase& c = GetParam();
    // Starting from 1 rather than 0 makes a kept channel distinguishable from one that was reset
    // to the first.
    cctv->channel = 1;
    Start();
    // Drops whatever start-up logged, so the error count below covers the load alone.
    logs.Clear();
    cctv->OnLoad(c.block);
    Step();
    EXPECT_EQ(cctv->isOn, c.isOn);
    EXPECT_EQ(cctv->channel, c.channel);
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_EQ(EnabledCameras(), c.isOn ? 1 : 0);
}

// With three cameras the valid channels are 0 to 2, so 3 is the first one too high. A bad channel
// keeps the old 1 while isOn is still applied, and a bad isOn keeps the power off while channel 2
// is still applied. A block that is no object changes nothing and logs one error, not one for each
// key.
INSTANTIATE_TEST_SUITE_P(Blocks, CCTVRestoreFault,
                         ::testing::Values(FaultCase{"channel past the end", {{"isOn", true}, {"channel", 3}}, true, 1},
                                           FaultCase{"negative channel", {{"isOn", true}, {"channel", -1}}, true, 1},
                                           FaultCase{"channel as a fraction", {{"isOn", true}, {"channel", 1.5}}, true, 1},
                                           FaultCase{"channel missing", {{"isOn", true}}, true, 1},
                                           FaultCase{"power as text", {{"isOn", "true"}, {"channel", 2}}, false, 2},
                                           FaultCase{"no object", Json::array(), false, 1}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
