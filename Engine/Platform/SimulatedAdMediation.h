#pragma once

#include "Engine/Platform/AdMediation.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Scripted mediation: the init result, each format's ready flag and each show's course are set by the
// app configuration or a test; every call is logged and recorded. Scripted delays count frames of
// the loop (held frames included), so a show is reproducible to the frame.
class SimulatedAdMediation : public AdMediation {
public:
    struct ShowScript {
        enum class Outcome { Watched, ClosedEarly, FailsToShow };
        Outcome outcome = Outcome::Watched;
        int openAfterFrames = 1;   // from Show to opening (or to the failure)
        int closeAfterFrames = 60;  // frames the ad holds the screen
        AdInfo info{"SimulatedNetwork", 0.01, "USD"};
        std::string error = "simulated failure to show";
        bool reloads = true;  // the next creative loads after the close; false leaves the format empty
    };
    struct BannerScript {
        bool fills = true;
        int errorCode = 204;  // raised when it does not fill
        int loadAfterFrames = 1;
        AdInfo info{"SimulatedNetwork", 0.001, "USD"};  // its impression, when it loads while visible
    };
    // The size the adaptive banner takes on this simulator.
    static constexpr float BannerHeightDp = 50.0f;

    // Scripting.
    void ScriptInitResult(InitResult result, int afterFrames = 1);
    void SetReady(Format format, bool ready);  // silently, as the state after a load
    void FinishLoad(Format format);            // ready, and the loaded event
    void FailLoad(Format format, int errorCode);
    void ScriptShow(Format format, ShowScript script);
    void ScriptBanner(BannerScript script) { bannerScript_ = std::move(script); }
    // A tap on the banner on screen.
    void ClickBanner();

    // Recorded.
    int InitializeCalls() const { return initCalls_; }
    const InitOptions& LastInitOptions() const { return lastOptions_; }
    bool IsInitialized() const { return initialized_; }
    const std::vector<Format>& ShowCalls() const { return showCalls_; }
    bool IsShowingFullScreen() const { return fullScreen_; }
    bool IsBannerVisible() const { return bannerVisible_; }

    void Initialize(const InitOptions& options, std::function<void(const InitResult&)> done) override;
    bool IsReady(Format format) const override;
    void Show(Format format) override;
    void CreateBanner() override;
    void DestroyBanner() override;
    bool HasBanner() const override { return bannerExists_; }
    void SetBannerVisible(bool visible) override;
    void RefreshBanner() override;
    void SetBannerPoint(Vector2 topLeft) override;
    void SetBannerAnchor(BannerAnchor anchor) override;
    Rect BannerRect() const override;
    bool TakesFrame(float unscaledSeconds) override;

private:
    struct Step {
        int frames;
        std::function<void()> run;
    };
    void After(int frames, std::function<void()> run);
    void Open(Format format, const ShowScript& script);
    void Close(Format format, const ShowScript& script);
    void RequestLoad(Format format);
    void LoadBanner();
    static size_t Index(Format format) { return static_cast<size_t>(format); }

    InitResult initResult_;
    int initAfterFrames_ = 1;
    int initCalls_ = 0;
    InitOptions lastOptions_;
    bool initialized_ = false;
    std::array<bool, 3> ready_{};
    std::array<ShowScript, 3> showScripts_{};
    std::vector<Format> showCalls_;
    bool showPending_ = false;  // from Show until the close or the failure
    bool fullScreen_ = false;
    bool pausedByAd_ = false;
    BannerScript bannerScript_;
    bool bannerExists_ = false;
    bool bannerVisible_ = false;
    int bannerGeneration_ = 0;  // a load begun for a banner since replaced is dropped
    std::optional<Vector2> bannerPoint_;
    BannerAnchor bannerAnchor_ = BannerAnchor::BottomCentre;
    std::vector<Step> steps_;
};

}  // namespace engine
