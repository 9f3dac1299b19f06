#include "Sdk/Rating/RateUsManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/UrlOpener.h"
#include "Engine/Storage/Preferences.h"

#include <optional>
#include <string>

namespace Brisel::Sdk {

namespace {

constexpr const char* RatedKey = "x_rated";
constexpr const char* DontShowKey = "x_rate_dont_show";
constexpr const char* StorePagePrefix = "market://details?id=";

struct State {
    bool loaded = false;
    bool isRated = false;
    bool isDontShowRateUs = false;
};

State& GetState() {
    // A new process reads the flags again.
    State& s = engine::ResettableState<State>();
    if (!s.loaded) {
        s.loaded = true;
        s.isRated = engine::Prefs().GetInt(RatedKey, 0) == 1;
        s.isDontShowRateUs = engine::Prefs().GetInt(DontShowKey, 0) == 1;
    }
    return s;
}

void SetFlag(const char* key, bool& flag) {
    engine::Prefs().SetInt(key, 1);
    // A failed save is logged by the store; the flag still holds for this process.
    (void)engine::Prefs().Save();
    flag = true;
}

}  // namespace

bool RateUsManager::IsRated() { return GetState().isRated; }

bool RateUsManager::IsDontShowRateUs() { return GetState().isDontShowRateUs; }

bool RateUsManager::CanShow() { return !IsRated(); }

void RateUsManager::RateUs() {
    if (IsRated() || !engine::Application::Instance().IsPhone()) return;
    const std::string appId = engine::Application::Instance().Identifier();
    if (appId.empty()) {
        engine::LogError("RateUsManager", "the application has no identifier: no store page to open");
        return;
    }
    if (!engine::UrlOpener::Instance().OpenUrl(StorePagePrefix + appId)) {
        // The opener has logged why; this line only says what it means here.
        engine::LogWarning("RateUsManager", "the store page did not open; the player stays unrated");
        return;
    }
    SetRated();
}

void RateUsManager::SetRated() { SetFlag(RatedKey, GetState().isRated); }

void RateUsManager::DontShowRateUs() { SetFlag(DontShowKey, GetState().isDontShowRateUs); }

}  // namespace Brisel::Sdk
