/*
 * Drives the simulated ad mediation through scripted initialisations, loads, shows and banners,
 * and compares the events it raises with exact ordered lists. The fixture turns each subscribed
 * event into a line of text in one shared list, while a spawned component counts frames and pause
 * notices. A full-screen test typically marks a format ready, initialises, scripts a show, starts
 * it and steps frames, in that order. Initialising clears the list, so the expected lines begin
 * with the show itself.
 */
#include "Engine/Platform/AdMediation.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Time.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/Bootstrap.h"
#include "Engine/Platform/SimulatedAdMediation.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/Platform/WallClock.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AdMediation;
using engine::SimulatedAdMediation;
using Format = AdMediation::Format;
using Outcome = SimulatedAdMediation::ShowScript::Outcome;

// Records what a game component sees of the ad: pause notices and the frames it gets.
class Watcher : public engine::Component {
public:
    // The count stands still while an ad holds the app, which lets a test tell held frames from
    // frames that ran.
    void OnFrame() override { ++frames; }
    void OnPause(bool paused) override { pauses.push_back(paused); }
    int frames = 0;
    std::vector<bool> pauses;
};

class AdMediationTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cast is to a reference, so an instance of another type throws std::bad_cast here
        // instead of leaving a null pointer for the tests.
        sim = &dynamic_cast<SimulatedAdMediation&>(AdMediation::Instance());
        watcher = Spawn("Watcher")->AddComponent<Watcher>();
        sim->LoadRequested.Subscribe([this](Format f) { Record("load requested " + Name(f)); });
        sim->Loaded.Subscribe([this](Format f) { Record("loaded " + Name(f)); });
        sim->FailedToLoad.Subscribe([this](Format f, int code) { Record("failed to load " + Name(f) + " " + std::to_string(code)); });
        sim->Opening.Subscribe([this](Format f, const AdMediation::AdInfo& info) {
            // std::to_string prints six decimals, so a revenue of 0.25 reads 0.250000 in the
            // expected lines.
            Record("opening " + Name(f) + " " + info.networkName + " " + std::to_string(info.revenue) + " " + info.currency);
        });
        sim->FailedToShow.Subscribe([this](Format f, const std::string& error) { Record("failed to show " + Name(f) + ": " + error); });
        sim->Completed.Subscribe([this](Format f) { Record("completed " + Name(f)); });
        // The pause state is read inside the notice, so the suffix proves that Closed is raised
        // before the app resumes.
        sim->Closed.Subscribe([this](Format f) {
            Record("closed " + Name(f) + (engine::Application::Instance().IsPaused() ? " (paused)" : ""));
        });
    }

    static std::string Name(Format f) { return AdMediation::FormatName(f); }
    void Record(std::string what) { events.push_back(std::move(what)); }

    // Initialises with default options and steps the one frame the default answer takes. The load
    // events this causes are dropped, so anything a test wants to check about initialisation can't
    // go through this helper.
    void InitSucceeded() {
        sim->Initialize({}, [](const AdMediation::InitResult&) {});
        Step();
        events.clear();
    }

    SimulatedAdMediation* sim = nullptr;
    Watcher* watcher = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdMediationTest, InitRecordsPrivacyAndExtrasAndAnswersOnALaterFrame) {
    sim->SetReady(Format::Rewarded, true);
    AdMediation::InitOptions options;
    options.privacy = {true, true, true};
    options.extras = {{"facebook", "data_processing", "LDU"}, {"facebook", "advertiser_tracking", "1"}};
    std::vector<bool> answers;
    sim->Initialize(options, [&](const AdMediation::InitResult& r) { answers.push_back(r.succeeded); });
    // The callback must not run inside Initialize; the answer arrives with the step below.
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(sim->IsReady(Format::Rewarded));  // nothing is ready before initialisation ends
    Step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(sim->IsReady(Format::Rewarded));
    EXPECT_FALSE(sim->IsReady(Format::Interstitial));
    // Both full-screen formats are requested, but only the one marked ready reports a load; the
    // interstitial request stays unanswered.
    EXPECT_EQ(events, (std::vector<std::string>{"load requested Interstitial", "load requested Rewarded", "loaded Rewarded"}));
    EXPECT_EQ(sim->LastInitOptions().extras, options.extras);
    EXPECT_TRUE(sim->LastInitOptions().privacy.doNotSell);
    EXPECT_TRUE(logs.Contains(
        "[AdMediation] Initialize(doNotSell true, consent true, interstitialWhenVideoCostLower true, "
        "facebook.data_processing=LDU, facebook.advertiser_tracking=1) (scripted: success)"));
}

TEST_F(AdMediationTest, ScriptedInitFailureCarriesNetworkErrorAndCountry) {
    // The 3 is the number of frames until the answer: two steps leave the callback uncalled and
    // the third delivers it.
    sim->ScriptInitResult({false, "SimNet", "no fill config", "DE"}, 3);
    AdMediation::InitResult got;
    int calls = 0;
    sim->Initialize({}, [&](const AdMediation::InitResult& r) {
        got = r;
        ++calls;
    });
    Step(2);
    EXPECT_EQ(calls, 0);
    Step();
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.network + "/" + got.error + "/" + got.country, "SimNet/no fill config/DE");
    EXPECT_TRUE(events.empty());  // no loads after a failed initialisation
    // Marking a format ready doesn't help after a failed initialisation; IsReady stays false.
    sim->SetReady(Format::Interstitial, true);
    EXPECT_FALSE(sim->IsReady(Format::Interstitial));
}

TEST_F(AdMediationTest, FullScreenAdPausesTheAppAndFreezesFrameTimeWhileTheWallClockRuns) {
    sim->SetReady(Format::Rewarded, true);
    InitSucceeded();
    // The script gives the outcome, the frames from Show to opening (2), the frames held (30), the
    // ad's network, revenue and currency, and the error text for a show that fails.
    sim->ScriptShow(Format::Rewarded, {Outcome::Watched, 2, 30, {"NetA", 0.25, "USD"}, ""});
    const double timeBefore = engine::Time::time();
    const auto clockBefore = engine::WallClock::UtcNow();

    sim->Show(Format::Rewarded);
    Step();  // the ad opens at the start of the second frame
    EXPECT_FALSE(sim->IsShowingFullScreen());
    // These values are taken after the last frame that runs before the ad, so any frame or time
    // that leaks through during the ad changes them.
    const int framesBeforeAd = watcher->frames;
    const double unscaledAtOpen = engine::Time::unscaledTime();
    const double scaledAtOpen = engine::Time::time();
    Step();
    EXPECT_TRUE(sim->IsShowingFullScreen());
    EXPECT_TRUE(engine::Application::Instance().IsPaused());
    EXPECT_EQ(watcher->pauses, std::vector<bool>{true});

    // The step that opened the ad was already the first held frame, so 29 more make 30 and the ad
    // is still up at the end of them.
    Step(29);  // 30 frames held
    EXPECT_TRUE(sim->IsShowingFullScreen());
    EXPECT_EQ(watcher->frames, framesBeforeAd);
    EXPECT_EQ(engine::Time::unscaledTime(), unscaledAtOpen);
    EXPECT_EQ(engine::Time::time(), scaledAtOpen);

    Step();  // the ad closes at the start of this frame, which runs
    EXPECT_FALSE(sim->IsShowingFullScreen());
    EXPECT_FALSE(engine::Application::Instance().IsPaused());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher->frames, framesBeforeAd + 1);
    // Time only has to move on from the start here, since the first and the last of the steps ran
    // normally.
    EXPECT_GT(engine::Time::time(), timeBefore);
    // 32 frames went by on the wall.
    EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(engine::WallClock::UtcNow() - clockBefore).count(), 533);

    // Completion is reported before closing, and the next load is requested only after the ad has
    // closed.
    EXPECT_EQ(events, (std::vector<std::string>{"opening Rewarded NetA 0.250000 USD", "completed Rewarded",
                                                "closed Rewarded (paused)", "load requested Rewarded",
                                                "loaded Rewarded"}));
}

// The events are the whole list expected after initialisation, in order, so an extra event fails a
// case just as a missing one does.
struct ShowCase {
    std::string name;
    Format format;
    Outcome outcome;
    std::vector<std::string> events;
};

class AdMediationShowTest : public AdMediationTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AdMediationShowTest, PlaysTheScriptedSequence) {
    const ShowCase& c = GetParam();
    sim->SetReady(c.format, true);
    InitSucceeded();
    // The ad opens after 1 frame and holds 5, so the 10 steps below leave room for it to close and
    // for the next load to arrive. The error text appears only in the case that fails to show.
    sim->ScriptShow(c.format, {c.outcome, 1, 5, {"NetB", 1.5, "USD"}, "video broken"});
    sim->Show(c.format);
    Step(10);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(engine::Application::Instance().IsPaused());
    // This holds for two reasons: a closed ad is replaced by a new load, while an ad that fails to
    // show stays loaded, as its case lists no load request.
    EXPECT_TRUE(sim->IsReady(c.format));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdMediationShowTest,
    ::testing::Values(
        ShowCase{"RewardedClosedEarly", Format::Rewarded, Outcome::ClosedEarly,
                 {"opening Rewarded NetB 1.500000 USD", "closed Rewarded (paused)", "load requested Rewarded", "loaded Rewarded"}},
        ShowCase{"InterstitialWatchedHasNoCompletion", Format::Interstitial, Outcome::Watched,
                 {"opening Interstitial NetB 1.500000 USD", "closed Interstitial (paused)", "load requested Interstitial",
                  "loaded Interstitial"}},
        ShowCase{"FailsToShowWithoutPausing", Format::Interstitial, Outcome::FailsToShow,
                 {"failed to show Interstitial: video broken"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AdMediationTest, AFullScreenAdIsReportedWhenItShowsAndWhenItCloses) {
    std::vector<std::string> popups;
    // The listener captures a local vector by reference, so it has to be removed before this test
    // returns.
    const int observer = engine::AddObservationListener([&](engine::ObservationKind kind, const std::string& text) {
        if (kind == engine::ObservationKind::Popup) popups.push_back(text);
    });
    sim->SetReady(Format::Interstitial, true);
    InitSucceeded();
    sim->ScriptShow(Format::Interstitial, {Outcome::Watched, 1, 3, {}, ""});
    sim->Show(Format::Interstitial);
    // The ad opens on the first step and holds 3 frames, so after two steps only the shown text is
    // there. It closes on the fourth step, within the next three.
    Step(2);
    EXPECT_EQ(popups, std::vector<std::string>{"Interstitial ad shown"});
    Step(3);
    // An ad that never opens shows nothing.
    sim->ScriptShow(Format::Interstitial, {Outcome::FailsToShow, 1, 3, {}, "broken"});
    sim->Show(Format::Interstitial);
    Step(3);
    engine::RemoveObservationListener(observer);
    EXPECT_EQ(popups, (std::vector<std::string>{"Interstitial ad shown", "Interstitial ad closed"}));
}

TEST_F(AdMediationTest, ShowsThatCannotPlayFailWithAReason) {
    // The evidence for this refusal is the log check at the end, because InitSucceeded clears the
    // event list.
    sim->Show(Format::Rewarded);  // before initialisation
    InitSucceeded();
    sim->Show(Format::Interstitial);  // nothing loaded
    Step();
    // Marking a format ready after initialisation takes effect without a loaded event, as the
    // expected list shows.
    sim->SetReady(Format::Rewarded, true);
    sim->ScriptShow(Format::Rewarded, {Outcome::ClosedEarly, 1, 3, {}, ""});
    sim->Show(Format::Rewarded);
    // Its failure is listed after the first ad's opening, so it is delivered during a later step
    // and not inside Show. The first ad carries on undisturbed.
    sim->Show(Format::Rewarded);  // a second show while the first is pending
    Step(5);
    // A banner can't be shown this way; the call is logged as refused and adds no event to the
    // list compared next.
    sim->Show(Format::Banner);
    // The script left the ad info at its defaults, an empty network name and USD, hence the two
    // spaces after Rewarded.
    EXPECT_EQ(events, (std::vector<std::string>{"failed to show Interstitial: no ad loaded",
                                                "opening Rewarded  0.000000 USD",
                                                "failed to show Rewarded: another ad is showing", "closed Rewarded (paused)",
                                                "load requested Rewarded", "loaded Rewarded"}));
    EXPECT_TRUE(logs.Contains("[AdMediation] Show(Rewarded): not initialised"));
    EXPECT_TRUE(logs.Contains("Show(Banner) refused"));
}

TEST_F(AdMediationTest, LoadsAreScriptable) {
    sim->SetReady(Format::Rewarded, true);
    InitSucceeded();
    // A show that leaves nothing loaded: not ready during the ad nor after it.
    sim->ScriptShow(Format::Rewarded, {Outcome::Watched, 1, 2, {}, "", false});
    sim->Show(Format::Rewarded);
    // Readiness ends with the call to Show, before the ad has opened.
    EXPECT_FALSE(sim->IsReady(Format::Rewarded));
    Step(4);
    EXPECT_FALSE(sim->IsReady(Format::Rewarded));
    events.clear();

    // FinishLoad and FailLoad act at once, with no step between the call and the check. A failed
    // load also takes away an ad that was ready, and its code 3 is passed on to the listener.
    sim->FinishLoad(Format::Interstitial);
    EXPECT_TRUE(sim->IsReady(Format::Interstitial));
    sim->FailLoad(Format::Interstitial, 3);
    EXPECT_FALSE(sim->IsReady(Format::Interstitial));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Interstitial", "failed to load Interstitial 3"}));
}

TEST_F(AdMediationTest, AppAlreadyInTheBackgroundStaysPausedAfterTheAd) {
    sim->SetReady(Format::Interstitial, true);
    InitSucceeded();
    sim->ScriptShow(Format::Interstitial, {Outcome::Watched, 1, 2, {}, ""});
    // The app has to be paused before the show, so that the pause doesn't belong to the ad.
    engine::SetApplicationPaused(true);
    sim->Show(Format::Interstitial);
    Step(4);
    EXPECT_TRUE(engine::Application::Instance().IsPaused());
    // The one notice comes from the explicit pause; the ad adds neither a second pause nor a
    // resume.
    EXPECT_EQ(watcher->pauses, std::vector<bool>{true});
}

TEST_F(AdMediationTest, ThrowingListenerStillEndsTheAdAndResumes) {
    expectExceptions = true;
    sim->SetReady(Format::Rewarded, true);
    InitSucceeded();
    // This listener is added after the fixture's own and throws in the middle of closing. The
    // exception must end up in the log, and the ad must still end and release the pause.
    sim->Closed.Subscribe([](Format) { throw std::runtime_error("listener broke"); });
    sim->ScriptShow(Format::Rewarded, {Outcome::Watched, 1, 2, {}, ""});
    sim->Show(Format::Rewarded);
    Step(4);
    EXPECT_FALSE(sim->IsShowingFullScreen());
    EXPECT_FALSE(engine::Application::Instance().IsPaused());
    EXPECT_TRUE(logs.Contains("listener broke"));
}

class AdMediationBannerTest : public AdMediationTest {
protected:
    // Installs a 1080 by 1920 phone whose density the test chooses. Banner sizes scale with dpi /
    // 160, so 480 dpi turns 50 dp into 150 px.
    void UsePhone(float dpi) {
        engine::SimulatedApplication::Info phone;
        phone.platformName = "Android";
        phone.screenWidth = 1080;
        phone.screenHeight = 1920;
        phone.screenDpi = dpi;
        engine::Application::Install(std::make_unique<engine::SimulatedApplication>(phone));
    }
};

TEST_F(AdMediationBannerTest, CreateShowHideRefreshAndEvents) {
    // With no banner the rectangle has zero width, and asking for one to be shown is only logged.
    EXPECT_EQ(sim->BannerRect().width, 0);
    sim->SetBannerVisible(true);
    EXPECT_TRUE(logs.Contains("SetBannerVisible ignored: there is no banner"));

    sim->CreateBanner();
    EXPECT_FALSE(sim->IsBannerVisible());
    // A new banner starts hidden and loads by itself; this step lets that first load finish before
    // the scripted one.
    Step();
    sim->SetBannerVisible(true);
    EXPECT_TRUE(sim->IsBannerVisible());
    // The script means no success, error code 7, after 2 frames; the two steps below are just
    // enough for the failure to arrive.
    sim->ScriptBanner({false, 7, 2});
    sim->RefreshBanner();
    Step(2);
    sim->SetBannerVisible(false);
    EXPECT_FALSE(sim->IsBannerVisible());
    // A load of a banner destroyed meanwhile reports nothing.
    sim->RefreshBanner();
    // The request has already been recorded, but its result must not be: three steps outlast the
    // load, and the list ends with the request.
    sim->DestroyBanner();
    Step(3);
    EXPECT_FALSE(sim->HasBanner());
    EXPECT_EQ(events, (std::vector<std::string>{"load requested Banner", "loaded Banner", "load requested Banner",
                                                "failed to load Banner 7", "load requested Banner"}));
}

TEST_F(AdMediationBannerTest, AVisibleBannerReportsItsImpressionAndClicks) {
    std::vector<std::string> seen;
    sim->BannerImpression.Subscribe([&](const AdMediation::AdInfo& info) { seen.push_back("impression " + info.networkName); });
    sim->BannerClicked.Subscribe([&] { seen.push_back("clicked"); });
    sim->ClickBanner();
    EXPECT_TRUE(logs.Contains("ClickBanner ignored: no banner on screen"));

    sim->CreateBanner();  // hidden while it loads: no impression
    Step(2);
    EXPECT_TRUE(seen.empty());
    // Showing a banner that has already loaded reports no impression of its own. The expected list
    // has just one, from the refresh made while the banner is visible.
    sim->SetBannerVisible(true);
    sim->ScriptBanner({true, 0, 1, {"BannerNet", 0.002, "USD"}});
    sim->RefreshBanner();
    Step(2);
    // The earlier click with no banner on screen left no entry, so this is the only click in the
    // list.
    sim->ClickBanner();
    EXPECT_EQ(seen, (std::vector<std::string>{"impression BannerNet", "clicked"}));
}

TEST_F(AdMediationBannerTest, RectangleFollowsAnchorOrPointInDpOnPhones) {
    UsePhone(480);  // 3 px per dp
    sim->CreateBanner();
    // A new banner sits at the bottom by default: full width, 50 dp * 3 = 150 px high, its top at
    // 1920 - 150 = 1770.
    EXPECT_EQ(sim->BannerRect(), (engine::Rect{0, 1920 - 150, 1080, 150}));
    sim->SetBannerAnchor(AdMediation::BannerAnchor::TopCentre);
    EXPECT_EQ(sim->BannerRect(), (engine::Rect{0, 0, 1080, 150}));
    // (300, 600) px on the phone is (100, 200) dp: the caller's px/(dpi/160).
    sim->SetBannerPoint({300.0f / (480.0f / 160.0f), 600.0f / (480.0f / 160.0f)});
    // The point sets the top left corner and the width stays 1080, so the rectangle runs past the
    // right edge without being clamped.
    EXPECT_EQ(sim->BannerRect(), (engine::Rect{300, 600, 1080, 150}));
    // A point that isn't a number is ignored and the previous one stays in force.
    sim->SetBannerPoint({std::nanf(""), 0});
    EXPECT_EQ(sim->BannerRect(), (engine::Rect{300, 600, 1080, 150}));

    // On the desktop the same point is in pixels.
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>());
    // The banner's point outlives the change of application and the rectangle is worked out anew:
    // with a scale of 1 it is (100, 200), 50 high and as wide as the default 1920 screen.
    EXPECT_EQ(sim->BannerRect(), (engine::Rect{100, 200, 1920, 50}));
}

}  // namespace
