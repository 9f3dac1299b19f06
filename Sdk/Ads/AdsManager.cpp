/*
 * Passes ad requests to a registered service and adds telemetry, a result event and retries. Show
 * makes one attempt and relays its answer; ShowWithRepeat starts the RepeatShow coroutine, which
 * asks again while the answer is AdNotReady. The service and both events live in one process-wide
 * state, which a reset hook empties. SetService has to come first: until then a video request
 * answers Failed and banner calls do nothing beyond a possible error report.
 */
#include "Sdk/Ads/AdsManager.h"

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Tasks/FrameWait.h"
#include "Engine/Tasks/Task.h"

#include <utility>

namespace Brisel::Sdk {

namespace {

constexpr const char* Tag = "AdsManager";
constexpr const char* NoServiceVideo = "AdsService is null, video will be skipped. Call SetService before use.";
constexpr const char* NoServiceBanner = "AdsService is null, banner will be skipped. Call SetService before use.";

struct State {
    engine::Event<AdType> adWatchEvent;
    engine::Event<> onShowAtTracking;
    std::shared_ptr<IAdsService> service;
};

// Built on first use and not freed, so the event references handed out below stay valid. The hook
// clears the contents in place for the same reason, and is registered once with the state.
State& GetState() {
    static State* state = [] {
        auto* s = new State();
        engine::RegisterResetHook([s] {
            s->adWatchEvent.Clear();
            s->onShowAtTracking.Clear();
            s->service.reset();
        });
        return s;
    }();
    return *state;
}

void Answer(const AdsManager::Callback& callback, AdWatchResult result) {
    if (callback) callback(result);
}

void ReportNoService(const char* text) {
    MetricsManager::AddEvent("Error", text);
    engine::LogError(Tag, text);
}

// Parameters are taken by value because the coroutine outlives its caller; references would dangle
// after the first wait.
engine::Task<void> RepeatShow(AdType type, AdsManager::Callback callback, std::string invoker,
                              engine::CancellationToken token, double delayBetweenTry, int tryCounts) {
    // Shared with the handlers: an answer may come after this frame has moved on.
    auto pending = std::make_shared<AdWatchResult>(AdWatchResult::AdNotReady);
    int count = 0;
    // Runs at most tryCounts + 1 attempts. With the defaults, count reaches 6 before `count <= 5`
    // fails. The delay follows the last attempt too, so AdNotReady is reported after about 6 x 2 =
    // 12 scaled seconds.
    do {
        ++count;
        // Fetched anew for each attempt, since the service may be replaced or reset during a wait.
        // Without one the loop ends as AdNotReady.
        std::shared_ptr<IAdsService> service = GetState().service;
        if (!service) break;
        // AdNotReady is dropped here, so it cannot overwrite a real result that has already
        // arrived.
        service->Show(type, [pending](AdWatchResult result) {
            if (result != AdWatchResult::AdNotReady) *pending = result;
        });
        // A service that answers within the call skips the delay.
        if (*pending != AdWatchResult::AdNotReady) break;
        co_await engine::Delay(delayBetweenTry);
        // An ad on screen answers later; attempting again would replace its callback and lose a
        // watched reward, so wait for its answer first.
        while (*pending == AdWatchResult::AdNotReady) {
            service = GetState().service;
            if (!service || !service->IsShowing()) break;
            co_await engine::NextFrame();
        }
    } while (count <= tryCounts && *pending == AdWatchResult::AdNotReady && !token.IsCancellationRequested());

    const AdWatchResult result = *pending;
    if (result == AdWatchResult::AdNotReady) {
        // Cancelling silences only an unanswered request. A real result that arrived before the
        // loop ended is still delivered.
        if (token.IsCancellationRequested()) co_return;
        MetricsManager::AddEvent("AdNotReadyAfterAllTries", AdTypeName(type), invoker);
    } else {
        GetState().adWatchEvent.Invoke(type);
    }
    // Listeners of the event have run by now, so the callback comes after them, as it does in
    // Show.
    Answer(callback, result);
}

}  // namespace

engine::Event<AdType>& AdsManager::AdWatchEvent() { return GetState().adWatchEvent; }

engine::Event<>& AdsManager::OnShowAtTracking() { return GetState().onShowAtTracking; }

void AdsManager::SetService(std::shared_ptr<IAdsService> service) { GetState().service = std::move(service); }

bool AdsManager::IsInitialized() {
    const auto& service = GetState().service;
    return service && service->IsInitialized();
}

// IsInitialized is false without a service, which is what makes the dereference after it valid.
bool AdsManager::IsAdReady(AdType type) { return IsInitialized() && GetState().service->IsAdReady(type); }

void AdsManager::Show(AdType type, Callback callback, std::string_view invoker) {
    // The local copy keeps the service alive through the call, even if an answer given inside it
    // replaces the registered one.
    std::shared_ptr<IAdsService> service = GetState().service;
    if (!service) {
        ReportNoService(NoServiceVideo);
        Answer(callback, AdWatchResult::Failed);
        return;
    }
    MetricsManager::AddEvent("ShowAd", AdTypeName(type), invoker);
    service->Show(type, [type, callback = std::move(callback)](AdWatchResult result) {
        // AdNotReady raises no event but still reaches the caller, who decides whether to ask
        // again.
        if (result != AdWatchResult::AdNotReady) GetState().adWatchEvent.Invoke(type);
        Answer(callback, result);
    });
}

void AdsManager::ShowWithRepeat(AdType type, Callback callback, std::string invoker,
                                engine::CancellationToken cancellationToken, double delayBetweenTry, int tryCounts) {
    // Checked before the coroutine starts, so a missing service gives Failed at once, not
    // AdNotReady.
    if (!GetState().service) {
        ReportNoService(NoServiceVideo);
        Answer(callback, AdWatchResult::Failed);
        return;
    }
    MetricsManager::AddEvent("ShowAd", AdTypeName(type), invoker);
    RepeatShow(type, std::move(callback), std::move(invoker), std::move(cancellationToken), delayBetweenTry, tryCounts)
        .Forget();
}

void AdsManager::ShowBanner() {
    if (auto& service = GetState().service) {
        service->ShowBanner();
        return;
    }
    ReportNoService(NoServiceBanner);
}

// Unlike ShowBanner, refreshing and hiding stay silent without a service, as there is no banner to
// act on.
void AdsManager::RefreshBanner() {
    if (auto& service = GetState().service) service->RefreshBanner();
}

void AdsManager::HideBanner() {
    if (auto& service = GetState().service) service->HideBanner();
}

void AdsManager::SetBannerPosition(std::optional<BannerPosition> positionType,
                                   std::optional<engine::Vector2> leftTopPosition) {
    if (auto& service = GetState().service) {
        service->SetBannerPosition(positionType, leftTopPosition);
        return;
    }
    engine::LogError(Tag, "AdsService is null, banner position will be skipped. Call SetService before use.");
}

// The empty rectangle lets layout code use the result without checking for a service.
engine::Rect AdsManager::GetBannerRect() {
    if (auto& service = GetState().service) return service->GetBannerRect();
    engine::LogError(Tag, "AdsService is null, banner rect is empty. Call SetService before use.");
    return engine::Rect{};
}

}  // namespace Brisel::Sdk
