#include "Sdk/Location/LocationManager.h"

#include "Sdk/Language/Helpers/LanguageIso3166Helper.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/FrameWait.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Brisel::Sdk {

namespace {

// The answer is a small JSON object; anything larger is not one.
constexpr size_t MaxAnswerBytes = 64 * 1024;
// Enough member names to tell one service's answer from another's, without flooding the log.
constexpr size_t MaxNamesLogged = 12;
constexpr size_t MaxNameLength = 40;

// One lookup at a time, shared by every caller that asks while it is in flight.
struct Lookup {
    bool done = false;
    LocationInfo result;
};

struct State {
    std::shared_ptr<Lookup> inFlight;
};

State& GetState() {
    static State* state = [] {
        auto* s = new State();
        engine::RegisterResetHook([s] { s->inFlight.reset(); });
        return s;
    }();
    return *state;
}

std::string ErrorText(const engine::HttpResponse& response) {
    if (!response.error.empty()) return response.error;
    return "HTTP " + std::to_string(response.status);
}

// The answer carries the player's address and town: logs get its size and member names only.
std::string Describe(const engine::JsonValue& document, size_t bytes) {
    std::string text = "answer of " + std::to_string(bytes) + " bytes";
    if (!document.is_object()) return text;
    text += document.empty() ? ", no members" : ", members ";
    size_t listed = 0;
    for (auto it = document.begin(); it != document.end() && listed < MaxNamesLogged; ++it, ++listed) {
        if (listed > 0) text += ", ";
        text += it.key().size() > MaxNameLength ? it.key().substr(0, MaxNameLength) + "..." : it.key();
    }
    if (document.size() > listed) text += " and " + std::to_string(document.size() - listed) + " more";
    return text;
}

// Parser messages quote the text around the fault, which may be part of the answer: keep the place only.
std::string ParseFault(const engine::JsonStatus& status) {
    return "not JSON (stops at byte " + std::to_string(status.position) + ")";
}

bool IsLanguage(LanguageCode code) {
    const int value = static_cast<int>(code);
    return value >= static_cast<int>(LanguageCode::Eng) && value <= static_cast<int>(LanguageCode::Ukr);
}

// None when no record is stored. A record that does not read is deleted, so the next start asks
// the service again, and reads as "Unknown" now.
std::optional<LocationInfo> ReadStored() {
    engine::Preferences& prefs = engine::Prefs();
    if (!prefs.HasKey(LocationManager::StoreKey)) return std::nullopt;
    const std::string stored = prefs.GetString(LocationManager::StoreKey);
    engine::JsonValue document;
    const engine::JsonStatus status = engine::Json::Parse(stored, document);
    LocationInfo info;
    std::string fault;
    if (!status) {
        fault = ParseFault(status);
    } else if (!document.is_object()) {
        fault = "not a JSON object";
    } else if (!engine::FromFieldJson(document, info, fault)) {
        if (fault.empty()) fault = "a member of the wrong kind";
    }
    if (!fault.empty()) {
        engine::LogError("metrics country", "the stored country record does not read (" + fault +
                                                "); it is deleted and the service is asked at the next start");
        prefs.DeleteKey(LocationManager::StoreKey);
        return LocationInfo::Unknown();
    }
    if (!IsLanguage(info.DefaultLanguage)) {
        engine::LogWarning("metrics country", "the stored country record names no known language (" +
                                                  std::to_string(static_cast<int>(info.DefaultLanguage)) +
                                                  "); it reads as the default");
        info.DefaultLanguage = LanguageCode::Eng;
    }
    return info;
}

engine::Task<LocationInfo> AskService() {
    auto settings = BriselSdkManager::SdkSettings();
    const std::string url = settings ? settings->GeolocationUrl : std::string();
    if (url.empty()) {
        engine::Log("metrics country", "no geolocation service is set; the country stays Unknown");
        co_return LocationInfo::Unknown();
    }

    engine::HttpRequest request = engine::HttpRequest::Get(url);
    request.connectTimeoutSeconds = LocationManager::ConnectTimeoutSeconds;
    request.totalTimeoutSeconds = LocationManager::TotalTimeoutSeconds;
    request.maxResponseBytes = MaxAnswerBytes;
    engine::HttpHandle handle = engine::HttpClient::Instance().Send(std::move(request));
    // Seen as soon as it ends, not on game time: telemetry at a pause or at quit waits for it.
    std::function<bool()> answered = [handle] { return handle.IsDone(); };
    co_await engine::WaitUntil(answered);

    const engine::HttpResponse& response = handle.Response();
    if (!response.IsSuccess()) {
        engine::LogError("metrics country", ErrorText(response));
        co_return LocationInfo::Unknown();
    }

    engine::JsonValue document;
    const engine::JsonStatus status = engine::Json::Parse(response.body, document);
    if (!status || !document.is_object()) {
        const std::string size = std::to_string(response.body.size()) + " bytes";
        engine::LogError("metrics country", "the geolocation answer is not a JSON object: " +
                                                (status ? Describe(document, response.body.size())
                                                        : ParseFault(status) + ", " + size));
        co_return LocationInfo::Unknown();
    }
    // The answer has many members of its own; only these three are read, each checked.
    engine::JsonValue members = engine::JsonValue::object();
    for (const char* name : {"country_name", "city", "country_code_iso3"})
        if (auto it = document.find(name); it != document.end()) members[name] = *it;
    LocationManager::CountryJson answer;
    std::string fault;
    if (!engine::FromFieldJson(members, answer, fault)) {
        engine::LogError("metrics country", "the geolocation answer does not read (" + fault + "): " +
                                                Describe(document, response.body.size()));
        co_return LocationInfo::Unknown();
    }
    if (answer.country_name.empty()) {
        engine::LogError("metrics country empty", Describe(document, response.body.size()));
        co_return LocationInfo::Unknown();
    }

    LocationInfo info;
    info.CountryName = answer.country_name;
    info.CountryIso3166Code = answer.country_code_iso3;
    info.DefaultLanguage = LanguageIso3166Helper::GetDefaultCountryLanguage(answer.country_code_iso3);
    // Kept with the store's next save.
    engine::Prefs().SetString(LocationManager::StoreKey,
                              engine::Json::Dump(engine::ToFieldJson(info), engine::Json::Style::Compact));
    co_return info;
}

// Owned by nobody: a caller that goes away (a canceled flush) does not end the lookup of the others.
engine::Task<void> RunLookup(std::shared_ptr<Lookup> lookup) {
    try {
        lookup->result = co_await AskService();
    } catch (const std::exception& e) {
        engine::LogError("metrics country", e.what());
        lookup->result = LocationInfo::Unknown();
    }
    lookup->done = true;
    if (GetState().inFlight == lookup) GetState().inFlight.reset();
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
    if (std::optional<LocationInfo> stored = ReadStored()) co_return *stored;

    std::shared_ptr<Lookup> lookup = GetState().inFlight;
    if (!lookup) {
        lookup = std::make_shared<Lookup>();
        GetState().inFlight = lookup;
        RunLookup(lookup).Forget();
    }
    // Registered after the lookup's own wait, so it resumes in the same pass as the lookup ends.
    std::function<bool()> done = [lookup] { return lookup->done; };
    co_await engine::WaitUntil(done);
    co_return lookup->result;
}

}  // namespace Brisel::Sdk
