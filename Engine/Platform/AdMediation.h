#pragma once

#include "Engine/Core/Event.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The ad-mediation package: initialisation with privacy flags, interstitial, rewarded and banner
// formats, and their events, all raised on the main thread. While a full-screen ad shows, the app
// is paused and the game's frames do not run. The only implementation here is SimulatedAdMediation.
class AdMediation {
public:
    enum class Format { Interstitial, Rewarded, Banner };
    static const char* FormatName(Format format);

    struct Privacy {
        bool doNotSell = false;                   // the user opted out of sale of data
        bool hasConsent = false;                  // the user's consent value
        bool interstitialWhenVideoCostLower = false;
    };
    struct NetworkExtra {
        std::string network;
        std::string key;
        std::string value;
        bool operator==(const NetworkExtra&) const = default;
    };
    struct InitOptions {
        Privacy privacy;
        std::vector<NetworkExtra> extras;
    };
    struct InitResult {
        bool succeeded = true;
        std::string network;  // on failure: the failing network, its error and the configuration's country
        std::string error;
        std::string country;
    };
    struct AdInfo {
        std::string networkName;
        double revenue = 0;  // in `currency`
        std::string currency = "USD";
    };
    enum class BannerAnchor { BottomCentre, TopCentre };

    virtual ~AdMediation() = default;

    static AdMediation& Instance();  // a simulator until the app installs one
    static void Install(std::unique_ptr<AdMediation> mediation);

    // `done` is called once on the main thread, at a later frame.
    virtual void Initialize(const InitOptions& options, std::function<void(const InitResult&)> done) = 0;
    virtual bool IsReady(Format format) const = 0;
    // Interstitial or rewarded; the outcome arrives through the events below.
    virtual void Show(Format format) = 0;

    // The adaptive full-width banner: created hidden, then loads by itself.
    virtual void CreateBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual bool HasBanner() const = 0;
    virtual void SetBannerVisible(bool visible) = 0;
    virtual void RefreshBanner() = 0;  // loads a new creative
    // The top-left corner in density-independent units (dp on phones, pixels elsewhere).
    virtual void SetBannerPoint(Vector2 topLeft) = 0;
    virtual void SetBannerAnchor(BannerAnchor anchor) = 0;
    // In pixels from the screen's top-left corner; zero without a banner.
    virtual Rect BannerRect() const = 0;

    // Called first in every frame with its unscaled delta; true while a full-screen ad has the
    // screen, when the frame belongs to the ad and none of the game's runs.
    virtual bool TakesFrame(float unscaledSeconds) = 0;

    Event<Format> LoadRequested;
    Event<Format> Loaded;
    Event<Format, int> FailedToLoad;  // error code
    Event<Format, const AdInfo&> Opening;
    Event<Format, const std::string&> FailedToShow;
    Event<Format> Completed;  // rewarded only: watched to the reward
    Event<Format> Closed;
    // The banner: a paid impression of a loaded creative on screen, and a tap on it.
    Event<const AdInfo&> BannerImpression;
    Event<> BannerClicked;
};

}  // namespace engine
