/*
 * Plays out ad loading, full-screen shows and the banner as steps counted in frames. Initialize,
 * Show and LoadBanner queue closures through After, and TakesFrame counts them down and runs those
 * that are due. A full-screen ad passes through Show, Open and Close, then asks for its next load.
 * showPending_ covers that whole course, while fullScreen_ covers only the time on screen and is
 * what TakesFrame returns to hold the frame. The banner has its own flags and can load while a
 * full-screen ad is up.
 */
#include "Engine/Platform/SimulatedAdMediation.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/Bootstrap.h"
#include "Engine/Storage/NumberText.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {

namespace {

constexpr const char* Tag = "AdMediation";

std::string Name(AdMediation::Format format) { return AdMediation::FormatName(format); }

std::string Flag(bool value) { return value ? "true" : "false"; }

// Physical pixels per density-independent unit on the phone; elsewhere units are pixels.
float PixelsPerDp() {
    Application& app = Application::Instance();
    // The negated test also turns away a NaN density. A phone at 320 dpi gives 2, so the 50-unit
    // banner is 100 pixels high.
    if (!app.IsPhone() || !(app.ScreenDpi() > 0)) return 1.0f;
    return app.ScreenDpi() / 160.0f;
}

}  // namespace

// Affects later Initialize calls only; one already queued carries its own copy of the result.
void SimulatedAdMediation::ScriptInitResult(InitResult result, int afterFrames) {
    initResult_ = std::move(result);
    initAfterFrames_ = afterFrames;
}

void SimulatedAdMediation::SetReady(Format format, bool ready) { ready_[Index(format)] = ready; }

// Sets the flag before raising Loaded, so a listener that asks IsReady or calls Show sees the new
// creative.
void SimulatedAdMediation::FinishLoad(Format format) {
    ready_[Index(format)] = true;
    Log(Tag, Name(format) + " loaded");
    Loaded.Invoke(format);
}

void SimulatedAdMediation::FailLoad(Format format, int errorCode) {
    ready_[Index(format)] = false;
    Log(Tag, Name(format) + " failed to load, code " + std::to_string(errorCode));
    FailedToLoad.Invoke(format, errorCode);
}

void SimulatedAdMediation::ScriptShow(Format format, ShowScript script) { showScripts_[Index(format)] = std::move(script); }

void SimulatedAdMediation::After(int frames, std::function<void()> run) {
    // A delay of zero or less becomes one frame, so a queued step does not run inside the call
    // that queued it.
    steps_.push_back(Step{std::max(1, frames), std::move(run)});
}

void SimulatedAdMediation::Initialize(const InitOptions& options, std::function<void(const InitResult&)> done) {
    ++initCalls_;
    lastOptions_ = options;
    std::string line = "Initialize(doNotSell " + Flag(options.privacy.doNotSell) + ", consent " +
                       Flag(options.privacy.hasConsent) + ", interstitialWhenVideoCostLower " +
                       Flag(options.privacy.interstitialWhenVideoCostLower);
    for (const auto& extra : options.extras) line += ", " + extra.network + "." + extra.key + "=" + extra.value;
    Log(Tag, line + ") (scripted: " + (initResult_.succeeded ? "success" : "failure") + ")");
    // Copied now, so a result scripted while this call is waiting does not change its outcome.
    InitResult result = initResult_;
    After(initAfterFrames_, [this, result, done = std::move(done)] {
        if (result.succeeded) {
            initialized_ = true;
            Log(Tag, "initialised");
        } else {
            Log(Tag, "initialisation failed: " + result.network + ": " + result.error + " (country " + result.country + ")");
        }
        // The caller hears the result before the first loads are requested, so listeners it adds
        // in done also receive those load events.
        if (done) done(result);
        if (result.succeeded) {
            RequestLoad(Format::Interstitial);
            RequestLoad(Format::Rewarded);
        }
    });
}

bool SimulatedAdMediation::IsReady(Format format) const {
    return initialized_ && format != Format::Banner && ready_[Index(format)];
}

// Announces the request and completes it at once if the format is already flagged ready. Otherwise
// the format stays empty until FinishLoad, FailLoad or SetReady changes it.
void SimulatedAdMediation::RequestLoad(Format format) {
    LoadRequested.Invoke(format);
    if (ready_[Index(format)]) FinishLoad(format);
}

// Either queues the opening or queues a FailedToShow with the first reason that applies. The
// banner is the exception: it is logged as an error and raises no event.
void SimulatedAdMediation::Show(Format format) {
    showCalls_.push_back(format);
    if (format == Format::Banner) {
        LogError(Tag, "Show(Banner) refused: banners are shown with SetBannerVisible");
        return;
    }
    // One copy of the script follows the show to its close, so a ScriptShow made meanwhile applies
    // to the next show.
    const ShowScript script = showScripts_[Index(format)];
    std::string reason;
    if (!initialized_)
        reason = "not initialised";
    else if (showPending_)
        reason = "another ad is showing";
    else if (!ready_[Index(format)])
        reason = "no ad loaded";
    Log(Tag, "Show(" + Name(format) + ")" + (reason.empty() ? "" : ": " + reason));
    if (!reason.empty()) {
        // The refusal comes after the same delay as an opening would, so callers meet failure
        // asynchronously too.
        After(script.openAfterFrames, [this, format, reason] { FailedToShow.Invoke(format, reason); });
        return;
    }
    // Set here and not in Open, so a second Show during the opening delay is refused.
    showPending_ = true;
    ready_[Index(format)] = false;  // this creative is used up; the next load follows the close
    After(script.openAfterFrames, [this, format, script] { Open(format, script); });
}

void SimulatedAdMediation::Open(Format format, const ShowScript& script) {
    if (script.outcome == ShowScript::Outcome::FailsToShow) {
        // State is restored before the event, so a listener may call Show again straight away.
        showPending_ = false;
        ready_[Index(format)] = true;  // the creative was never shown
        Log(Tag, Name(format) + " failed to show: " + script.error);
        FailedToShow.Invoke(format, script.error);
        return;
    }
    fullScreen_ = true;
    // An app that was already paused is left alone, and the close then does not resume it. With
    // the app running, the flag is true and Close undoes the pause.
    pausedByAd_ = !Application::Instance().IsPaused();
    if (pausedByAd_) SetApplicationPaused(true);
    Log(Tag, Name(format) + " opening (" + script.info.networkName + ", " + NumberText::Format(script.info.revenue) + " " +
                 script.info.currency + ")");
    Observe(ObservationKind::Popup, Name(format) + " ad shown");
    Opening.Invoke(format, script.info);
    After(script.closeAfterFrames, [this, format, script] { Close(format, script); });
}

// Raises Completed, for a rewarded ad watched to the end, before Closed, so a listener knows about
// the reward by the time the ad closes.
void SimulatedAdMediation::Close(Format format, const ShowScript& script) {
    if (format == Format::Rewarded && script.outcome == ShowScript::Outcome::Watched) {
        Log(Tag, "Rewarded completed");
        Completed.Invoke(format);
    }
    Log(Tag, Name(format) + " closed");
    Observe(ObservationKind::Popup, Name(format) + " ad closed");
    // The app must resume even when a listener throws.
    struct Resume {
        SimulatedAdMediation& self;
        ~Resume() {
            self.fullScreen_ = false;
            self.showPending_ = false;
            if (self.pausedByAd_) SetApplicationPaused(false);
            self.pausedByAd_ = false;
        }
    };
    {
        // The inner scope ends before the reload below, so load listeners find the app resumed.
        // Closed listeners themselves still run with the ad flags set.
        Resume resume{*this};
        Closed.Invoke(format);
    }
    // The package asks for the next creative by itself.
    ready_[Index(format)] = script.reloads;
    RequestLoad(format);
}

// Starts hidden at the bottom with no custom point, whatever the previous banner had. The new
// generation number cancels loads still queued for that one.
void SimulatedAdMediation::CreateBanner() {
    Log(Tag, "CreateBanner(adaptive)");
    bannerExists_ = true;
    bannerVisible_ = false;
    bannerPoint_.reset();
    bannerAnchor_ = BannerAnchor::BottomCentre;
    ++bannerGeneration_;
    LoadBanner();
}

void SimulatedAdMediation::DestroyBanner() {
    Log(Tag, "DestroyBanner()");
    bannerExists_ = false;
    bannerVisible_ = false;
    // Makes a load still in the queue stale, so it raises no event for a banner that is gone.
    ++bannerGeneration_;
}

void SimulatedAdMediation::SetBannerVisible(bool visible) {
    Log(Tag, std::string("SetBannerVisible(") + Flag(visible) + ")");
    if (!bannerExists_) {
        LogError(Tag, "SetBannerVisible ignored: there is no banner");
        return;
    }
    bannerVisible_ = visible;
}

void SimulatedAdMediation::RefreshBanner() {
    Log(Tag, "RefreshBanner()");
    if (!bannerExists_) {
        LogError(Tag, "RefreshBanner ignored: there is no banner");
        return;
    }
    LoadBanner();
}

// Used for both the first load and a refresh. A refresh keeps the generation, so a load already
// queued still completes beside the new one.
void SimulatedAdMediation::LoadBanner() {
    LoadRequested.Invoke(Format::Banner);
    const int generation = bannerGeneration_;
    const BannerScript script = bannerScript_;
    After(script.loadAfterFrames, [this, generation, script] {
        if (generation != bannerGeneration_) return;
        if (script.fills) {
            Log(Tag, "Banner loaded");
            Loaded.Invoke(Format::Banner);
            // Tested after the Loaded listeners have run, since they may show, hide or destroy the
            // banner. Showing it later raises no impression until another load.
            if (bannerExists_ && bannerVisible_) {
                Log(Tag, "Banner impression (" + script.info.networkName + ", " + NumberText::Format(script.info.revenue) +
                             " " + script.info.currency + ")");
                BannerImpression.Invoke(script.info);
            }
        } else {
            Log(Tag, "Banner failed to load, code " + std::to_string(script.errorCode));
            FailedToLoad.Invoke(Format::Banner, script.errorCode);
        }
    });
}

void SimulatedAdMediation::ClickBanner() {
    if (!bannerExists_ || !bannerVisible_) {
        LogError(Tag, "ClickBanner ignored: no banner on screen");
        return;
    }
    Log(Tag, "Banner clicked");
    BannerClicked.Invoke();
}

void SimulatedAdMediation::SetBannerPoint(Vector2 topLeft) {
    Log(Tag, "SetBannerPoint(" + NumberText::Format(topLeft.x) + ", " + NumberText::Format(topLeft.y) + ")");
    // Rejected before storing, so the previous placement stays and BannerRect cannot pick up NaN
    // or infinity from the point.
    if (!std::isfinite(topLeft.x) || !std::isfinite(topLeft.y)) {
        LogError(Tag, "SetBannerPoint ignored: the point is not finite");
        return;
    }
    bannerPoint_ = topLeft;
}

void SimulatedAdMediation::SetBannerAnchor(BannerAnchor anchor) {
    Log(Tag, std::string("SetBannerAnchor(") + (anchor == BannerAnchor::TopCentre ? "TopCentre" : "BottomCentre") + ")");
    bannerPoint_.reset();
    bannerAnchor_ = anchor;
}

// Answers in pixels from the top left, even while the banner is hidden; without a banner the
// rectangle is a default one. On a 1080 by 1920 phone at 320 dpi, the bottom anchor gives y = 1920
// - 100 = 1820, and a point of (10, 20) gives (20, 40).
Rect SimulatedAdMediation::BannerRect() const {
    if (!bannerExists_) return Rect{};
    const Application& app = Application::Instance();
    const float scale = PixelsPerDp();
    const float width = static_cast<float>(app.ScreenWidth());
    const float height = BannerHeightDp * scale;
    if (bannerPoint_) return Rect{bannerPoint_->x * scale, bannerPoint_->y * scale, width, height};
    const float x = 0;  // full width, so the centred banner starts at the left edge
    const float y = bannerAnchor_ == BannerAnchor::TopCentre ? 0.0f : static_cast<float>(app.ScreenHeight()) - height;
    return Rect{x, y, width, height};
}

// Counts down one frame. With the default script, a Show opens on the next call and closes 60
// calls later, so 60 calls return true.
bool SimulatedAdMediation::TakesFrame(float /*unscaledSeconds*/) {
    // Steps queued while these run wait for the next frame.
    std::vector<std::function<void()>> due;
    // Due steps are moved out and erased before any runs, because a running step may call After
    // and grow steps_.
    for (auto& step : steps_)
        if (--step.frames <= 0) due.push_back(std::move(step.run));
    std::erase_if(steps_, [](const Step& s) { return s.frames <= 0; });
    for (auto& run : due) {
        // Caught per step, so one throwing listener does not stop the other steps due this frame.
        try {
            run();
        } catch (const std::exception& e) {
            LogException(Tag, e.what());
        }
    }
    return fullScreen_;
}

}  // namespace engine
