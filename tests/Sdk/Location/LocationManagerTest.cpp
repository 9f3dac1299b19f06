#include "Sdk/Language/Helpers/LanguageIso3166Helper.h"
#include "Sdk/Location/LocationManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Net/FakeHttpTransport.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brisel::Sdk::LanguageCode;
using Brisel::Sdk::LanguageIso3166Helper;
using Brisel::Sdk::LocationInfo;
using Brisel::Sdk::LocationManager;
using engine::FakeHttpTransport;
using engine::HttpMethod;

constexpr const char* ServiceUrl = "https://geo.test/json/";

struct LookupCase {
    const char* name;
    FakeHttpTransport::Reply reply;
    std::string country;
    std::string code;
    LanguageCode language;
    bool stored;
    const char* logged;  // a log line that must appear, or nullptr
};

class LocationManagerTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        fake = &engine::HttpClient::Instance().UseFakeTransport();
        sdktest::UseSettings([](auto& s) { s.GeolocationUrl = ServiceUrl; });
    }
    LocationInfo Lookup() {
        auto task = LocationManager::GetCountryAsync();
        return Finish(task);
    }
    FakeHttpTransport* fake = nullptr;
};

class LocationLookupTest : public LocationManagerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LocationLookupTest, AnswersTheCountryOrUnknown) {
    const LookupCase& c = GetParam();
    fake->Script(HttpMethod::Get, ServiceUrl, c.reply);
    LocationInfo info = Lookup();
    EXPECT_EQ(info.CountryName, c.country);
    EXPECT_EQ(info.CountryIso3166Code, c.code);
    EXPECT_EQ(info.DefaultLanguage, c.language);
    EXPECT_EQ(engine::Prefs().HasKey(LocationManager::StoreKey), c.stored);
    if (c.logged) {
        EXPECT_TRUE(logs.Contains(c.logged)) << logs.Dump();
    }
    EXPECT_EQ(fake->Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LocationLookupTest,
    ::testing::Values(
        LookupCase{"Germany", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","city":"Bonn","country_code_iso3":"DEU","ip":"1.2.3.4"})"),
                   "Germany", "DEU", LanguageCode::Deu, true, nullptr},
        LookupCase{"NameWithoutCode", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Atlantis"})"),
                   "Atlantis", "", LanguageCode::Eng, true, nullptr},
        LookupCase{"EmptyName", FakeHttpTransport::Reply::Status(200, R"({"country_name":"","city":"X"})"),
                   "Unknown", "", LanguageCode::Eng, false, R"([metrics country empty] {"country_name":"","city":"X"})"},
        LookupCase{"ServerError", FakeHttpTransport::Reply::Status(500, "down"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country]"},
        LookupCase{"Offline", FakeHttpTransport::Reply::Failure("could not resolve host"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] could not resolve host"},
        LookupCase{"MalformedJson", FakeHttpTransport::Reply::Status(200, R"({"country_name": "Ger)"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] the geolocation answer is not a JSON object"},
        LookupCase{"NotAnObject", FakeHttpTransport::Reply::Status(200, R"(["Germany"])"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationManagerTest, StoredAnswerIsUsedWithoutARequest) {
    fake->Script(HttpMethod::Get, ServiceUrl,
                 FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","country_code_iso3":"DEU"})"));
    Lookup();
    EXPECT_EQ(engine::Prefs().GetString(LocationManager::StoreKey),
              R"({"CountryName":"Germany","CountryIso3166Code":"DEU","DefaultLanguage":3})");
    fake->ClearScripts();  // offline from now on
    LocationInfo again = Lookup();
    EXPECT_EQ(again.CountryName, "Germany");
    EXPECT_EQ(again.DefaultLanguage, LanguageCode::Deu);
    EXPECT_EQ(fake->Requests().size(), 1u);
}

TEST_F(LocationManagerTest, FailedLookupIsAskedAgainNextTime) {
    Lookup();  // unscripted: offline
    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Status(200, R"({"country_name":"Poland","country_code_iso3":"POL"})"));
    EXPECT_EQ(Lookup().DefaultLanguage, LanguageCode::Pol);
    EXPECT_EQ(fake->Requests().size(), 2u);
}

TEST_F(LocationManagerTest, LookupInFlightWaitsWhileGameTimeStandsStill) {
    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Status(200, R"({"country_name":"Japan","country_code_iso3":"JPN"})"));
    auto task = LocationManager::GetCountryAsync();
    engine::Time::SetTimeScale(0.0f);
    Step(300);
    EXPECT_FALSE(task.IsDone());
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(Finish(task).CountryName, "Japan");
}

TEST_F(LocationManagerTest, NoServiceSetMeansNoRequest) {
    sdktest::UseSettings();
    EXPECT_EQ(Lookup().CountryName, "Unknown");
    EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(LocationManagerTest, CorruptStoredRecordGivesUnknownWithALoggedError) {
    engine::Prefs().SetString(LocationManager::StoreKey, "{not json");
    EXPECT_EQ(Lookup().CountryName, "Unknown");
    EXPECT_TRUE(logs.Contains("[metrics country] the stored country record does not read"));
    EXPECT_TRUE(fake->Requests().empty());
}

TEST(LanguageIso3166HelperTest, MapsCountryCodesInAnyCase) {
    struct Case {
        const char* code;
        LanguageCode language;
    };
    const Case cases[] = {{"DEU", LanguageCode::Deu}, {"deu", LanguageCode::Deu}, {"Deu", LanguageCode::Deu},
                          {"USA", LanguageCode::Eng}, {"GBR", LanguageCode::Eng}, {"FRA", LanguageCode::Eng},
                          {"kaz", LanguageCode::Rus}, {"HKG", LanguageCode::Zho}, {"rou", LanguageCode::Ron},
                          {"", LanguageCode::Eng}};
    for (const Case& c : cases)
        EXPECT_EQ(LanguageIso3166Helper::GetDefaultCountryLanguage(c.code), c.language) << c.code;
}

}  // namespace
