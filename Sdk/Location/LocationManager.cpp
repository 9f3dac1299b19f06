#include "Sdk/Location/LocationManager.h"

#include "Sdk/Language/Helpers/LanguageIso3166Helper.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/FrameWait.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <utility>

namespace Brisel::Sdk {

namespace {

// The answer is a small JSON object; anything larger is not one.
constexpr size_t MaxAnswerBytes = 64 * 1024;

std::string ErrorText(const engine::HttpResponse& response) {
    if (!response.error.empty()) return response.error;
    return "HTTP " + std::to_string(response.status);
}

}  // namespace

engine::Task<LocationInfo> LocationManager::GetCountryAsync() {
    try {
        co_return co_await GetLocationInfoAsync();
    } catch (const std::exception&) {
        co_return LocationInfo::Unknown();
    }
}

engine::Task<LocationInfo> LocationManager::GetLocationInfoAsync() {
    if (engine::Prefs().HasKey(StoreKey)) {
        const std::string stored = engine::Prefs().GetString(StoreKey);
        engine::JsonValue document;
        LocationInfo info;
        std::string error;
        engine::JsonStatus status = engine::Json::Parse(stored, document);
        if (status && document.is_object() && engine::FromFieldJson(document, info, error)) co_return info;
        engine::LogError("metrics country",
                         "the stored country record does not read: " + (status ? error : status.message));
        co_return LocationInfo::Unknown();
    }

    auto settings = BriselSdkManager::SdkSettings();
    const std::string url = settings ? settings->GeolocationUrl : std::string();
    if (url.empty()) {
        engine::Log("metrics country", "no geolocation service is set; the country stays Unknown");
        co_return LocationInfo::Unknown();
    }

    engine::HttpRequest request = engine::HttpRequest::Get(url);
    request.connectTimeoutSeconds = 10.0;
    request.totalTimeoutSeconds = 20.0;
    request.maxResponseBytes = MaxAnswerBytes;
    engine::HttpHandle handle = engine::HttpClient::Instance().Send(std::move(request));
    while (!handle.IsDone()) co_await engine::Delay(PollSeconds);

    const engine::HttpResponse& response = handle.Response();
    if (!response.IsSuccess()) {
        engine::LogError("metrics country", ErrorText(response));
        co_return LocationInfo::Unknown();
    }

    engine::JsonValue document;
    engine::JsonStatus status = engine::Json::Parse(response.body, document);
    if (!status || !document.is_object()) {
        engine::LogError("metrics country", "the geolocation answer is not a JSON object: " +
                                                (status ? std::string("found another kind of value") : status.message));
        co_return LocationInfo::Unknown();
    }
    CountryJson answer;
    answer.country_name = engine::Json::GetString(document, "country_name");
    answer.city = engine::Json::GetString(document, "city");
    answer.country_code_iso3 = engine::Json::GetString(document, "country_code_iso3");
    if (answer.country_name.empty()) {
        engine::LogError("metrics country empty", response.body);
        co_return LocationInfo::Unknown();
    }

    LocationInfo info;
    info.CountryName = answer.country_name;
    info.CountryIso3166Code = answer.country_code_iso3;
    info.DefaultLanguage = LanguageIso3166Helper::GetDefaultCountryLanguage(answer.country_code_iso3);
    // Kept with the store's next save.
    engine::Prefs().SetString(StoreKey, engine::Json::Dump(engine::ToFieldJson(info), engine::Json::Style::Compact));
    co_return info;
}

}  // namespace Brisel::Sdk
