#include "Sdk/Metrics/MetricsSettingsService.h"

#include "Sdk/Location/LocationManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/Application.h"
#include "Engine/Storage/Guid.h"
#include "Engine/Storage/Preferences.h"

#include <optional>
#include <utility>

namespace Brisel::Sdk {

namespace {

struct State {
    std::string sessionId = engine::Guid::NewGuid().ToString(engine::Guid::Format::Hyphenated);
    std::optional<MetricsSettings> metricsSettings;
};

State& GetState() {
    static State* state = [] {
        auto* s = new State();
        // The session is the process's: a reset (a new test) starts a new one.
        engine::RegisterResetHook([s] { *s = State(); });
        return s;
    }();
    return *state;
}

// Set by the runner's command line; outlives resets like the command line itself.
std::string& EndpointOverride() {
    static std::string url;
    return url;
}

}  // namespace

const std::string& MetricsSettingsService::SessionId() { return GetState().sessionId; }

engine::Task<MetricsSettings> MetricsSettingsService::GetSettings() {
    if (GetState().metricsSettings) co_return *GetState().metricsSettings;
    LocationInfo location = co_await LocationManager::GetCountryAsync();
    // Another caller may have built them while the lookup was in flight; the first one stays.
    if (GetState().metricsSettings) co_return *GetState().metricsSettings;
    MetricsSettings settings;
    settings.Country = location.CountryName;
    settings.UserId = GetUserId();
    settings.Platform = GetPlatform();
    settings.Version = GetVersion();
    settings.Session = SessionId();
    auto sdkSettings = BriselSdkManager::SdkSettings();
    settings.AppId = sdkSettings ? sdkSettings->AppId : std::string();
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
