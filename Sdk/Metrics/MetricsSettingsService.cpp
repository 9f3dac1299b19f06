#include "Sdk/Metrics/MetricsSettingsService.h"

#include "Sdk/Location/LocationManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/Application.h"
#include "Engine/Storage/Guid.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/FrameWait.h"
#include "Engine/Tasks/TaskCombinators.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Brisel::Sdk {

namespace {

struct State {
    std::string sessionId = engine::Guid::NewGuid().ToString(engine::Guid::Format::Hyphenated);
    std::optional<MetricsSettings> metricsSettings;
};

State& GetState() {
    // The session is the process's: a reset (a new test) starts a new one.
    return engine::ResettableState<State>();
}

// Set by the runner's command line; outlives resets like the command line itself.
std::string& EndpointOverride() {
    static std::string url;
    return url;
}

engine::Task<void> AwaitCountry(std::shared_ptr<std::optional<LocationInfo>> out) {
    *out = co_await LocationManager::GetCountryAsync();
}

engine::Task<void> WaitRealtime(double seconds, engine::CancellationToken token) {
    co_await engine::DelayRealtime(seconds, token);
}

MetricsSettings Build(const std::string& country) {
    MetricsSettings settings;
    settings.Country = country;
    settings.UserId = MetricsSettingsService::GetUserId();
    settings.Platform = MetricsSettingsService::GetPlatform();
    settings.Version = MetricsSettingsService::GetVersion();
    settings.Session = MetricsSettingsService::SessionId();
    auto sdkSettings = BriselSdkManager::SdkSettings();
    settings.AppId = sdkSettings ? sdkSettings->AppId : std::string();
    return settings;
}

}  // namespace

const std::string& MetricsSettingsService::SessionId() { return GetState().sessionId; }

engine::Task<MetricsSettings> MetricsSettingsService::GetSettings(double countryWaitSeconds,
                                                                 engine::CancellationToken token) {
    if (GetState().metricsSettings) co_return *GetState().metricsSettings;
    // The lookup may hang on a slow service or outlast the quit's short drain: telemetry waits for
    // it only so long. The lookup itself goes on and is shared with the next call.
    auto country = std::make_shared<std::optional<LocationInfo>>();
    std::vector<engine::Task<void>> waits;
    waits.push_back(AwaitCountry(country));
    waits.push_back(WaitRealtime(countryWaitSeconds, token));
    co_await engine::WhenAny(std::move(waits));
    token.ThrowIfCancellationRequested();
    if (!country->has_value()) {
        engine::LogWarning("MetricsSettingsService",
                           "no country after " + engine::NumberText::Format(countryWaitSeconds) +
                               " s; this batch goes with Unknown");
        co_return Build(LocationInfo::Unknown().CountryName);
    }
    // Another caller may have built them while the lookup was in flight; the first one stays.
    if (GetState().metricsSettings) co_return *GetState().metricsSettings;
    MetricsSettings settings = Build((*country)->CountryName);
    GetState().metricsSettings = settings;
    co_return settings;
}

std::string MetricsSettingsService::GetUserId() {
    engine::Preferences& prefs = engine::Prefs();
    if (prefs.HasKey(UserIdKey)) return prefs.GetString(UserIdKey);
    std::string id = engine::Guid::NewGuid().ToString(engine::Guid::Format::Hyphenated);
    prefs.SetString(UserIdKey, id);
    (void)prefs.Save();  // a failed save is logged by the store; the id stays in memory
    return id;
}

std::string MetricsSettingsService::GetPlatform() { return engine::Application::Instance().PlatformName(); }

std::string MetricsSettingsService::GetVersion() { return engine::Application::Instance().Version(); }

std::string MetricsSettingsService::MetricsEndpoint() {
    if (!EndpointOverride().empty()) return EndpointOverride();
    auto settings = BriselSdkManager::SdkSettings();
    if (!settings || settings->MetricsUrl.empty()) return {};
    return settings->MetricsUrl + "add";
}

void MetricsSettingsService::SetEndpointOverride(std::string url) { EndpointOverride() = std::move(url); }

}  // namespace Brisel::Sdk
