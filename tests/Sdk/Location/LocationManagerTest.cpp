/*
 * Runs the country lookup end to end on a scripted transport: the settings name a service, a
 * lookup asks it, and the answer becomes a country name, a code and a default language that are
 * also written to the preferences. The fixture installs the fake transport and the settings before
 * each test, so the number of recorded requests shows whether a result came from the service or
 * from the store. Two parameterized suites feed service answers and stored records through the
 * same lookup and check that a failure gives "Unknown" and leaves no record behind. The last test
 * checks the country-to-language mapping alone.
 */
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

// Used both in the settings and when scripting replies, so the address the lookup asks is the one
// that has an answer waiting.
constexpr const char* ServiceUrl = "https://geo.test/json/";

struct LookupCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and consist of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    FakeHttpTransport::Reply reply;
    std::string country;
    std::string code;
    LanguageCode language;
    // Whether a record must exist afterwards. In the table it is true just where the answer gave a
    // usable country name.
    bool stored;
    const char* logged;  // a log line that must appear, or nullptr
    const char* secret = nullptr;  // a value of the answer that no log line may carry
};

class LocationManagerTest : public sdktest::SdkTest {
protected:
    // The transport is replaced before a lookup can start. The pointer kept here does not own the
    // fake: the HttpClient does, so the pointer must not be deleted or used after another
    // transport is installed.
    void SetUp() override {
        SdkTest::SetUp();
        fake = &engine::HttpClient::Instance().UseFakeTransport();
        sdktest::UseSettings([](auto& s) { s.GeolocationUrl = ServiceUrl; });
    }
    // For tests that need only the final answer. Tests about a lookup in flight call the manager
    // directly and hold on to the task.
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
    // An expected log text also demands exactly one line at Error level or above, so a single
    // failed lookup may not be reported twice.
    if (c.logged) {
        EXPECT_TRUE(logs.Contains(c.logged)) << logs.Dump();
        EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
    }
    // The log may describe a bad answer by its size and member names, but may not repeat a value
    // such as the city.
    if (c.secret) {
        EXPECT_FALSE(logs.Contains(c.secret)) << logs.Dump();
    }
    // Holds for the failing cases too: an error must not cause a second request within the same
    // lookup.
    EXPECT_EQ(fake->Requests().size(), 1u);
}

// The name alone decides success: "Atlantis" without a code is stored with an empty code and
// English. A wrong kind in a member that is read fails the whole answer, so a code given as an
// array discards even a good "Germany", while a numeric ip or an object under asn is ignored.
// 1e400 exceeds the range of a double, so the text counts as no JSON object although the country
// precedes it. The empty-name answer is 48 bytes long, and its log line lists three member names
// without their values.
INSTANTIATE_TEST_SUITE_P(
    Answers, LocationLookupTest,
    ::testing::Values(
        LookupCase{"Germany", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","city":"Bonn","country_code_iso3":"DEU","ip":"1.2.3.4"})"),
                   "Germany", "DEU", LanguageCode::Deu, true, nullptr},
        LookupCase{"NameWithoutCode", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Atlantis"})"),
                   "Atlantis", "", LanguageCode::Eng, true, nullptr},
        LookupCase{"EmptyName", FakeHttpTransport::Reply::Status(200, R"({"country_name":"","city":"Bonn","ip":"1.2.3.4"})"),
                   "Unknown", "", LanguageCode::Eng, false,
                   "[metrics country empty] answer of 48 bytes, members country_name, city, ip", "Bonn"},
        LookupCase{"ServerError", FakeHttpTransport::Reply::Status(500, "down"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country]"},
        LookupCase{"Offline", FakeHttpTransport::Reply::Failure("could not resolve host"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] could not resolve host"},
        LookupCase{"MalformedJson", FakeHttpTransport::Reply::Status(200, R"({"country_name": "Ger)"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] the geolocation answer is not a JSON object", "Ger"},
        LookupCase{"NotAnObject", FakeHttpTransport::Reply::Status(200, R"(["Germany"])"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country]", "Germany"},
        LookupCase{"NumberBeyondDouble", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","latitude":1e400})"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] the geolocation answer is not a JSON object", "Germany"},
        LookupCase{"NameNotText", FakeHttpTransport::Reply::Status(200, R"({"country_name":5,"city":"Bonn"})"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] the geolocation answer does not read", "Bonn"},
        LookupCase{"CodeNotText", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","country_code_iso3":["DEU"]})"),
                   "Unknown", "", LanguageCode::Eng, false, "[metrics country] the geolocation answer does not read", "Germany"},
        LookupCase{"OtherMembersOfAnyKind", FakeHttpTransport::Reply::Status(200, R"({"country_name":"Poland","country_code_iso3":"POL","ip":7,"asn":{"n":1}})"),
                   "Poland", "POL", LanguageCode::Pol, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationManagerTest, StoredAnswerIsUsedWithoutARequest) {
    fake->Script(HttpMethod::Get, ServiceUrl,
                 FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","country_code_iso3":"DEU"})"));
    Lookup();
    // Pins the exact saved text. The language is saved as its number, 3 for Deu, so renumbering
    // the enumeration would change the meaning of records already on players' devices.
    EXPECT_EQ(engine::Prefs().GetString(LocationManager::StoreKey),
              R"({"CountryName":"Germany","CountryIso3166Code":"DEU","DefaultLanguage":3})");
    fake->ClearScripts();  // offline from now on
    LocationInfo again = Lookup();
    EXPECT_EQ(again.CountryName, "Germany");
    EXPECT_EQ(again.DefaultLanguage, LanguageCode::Deu);
    // Still one request after two lookups: the second was answered from the record.
    EXPECT_EQ(fake->Requests().size(), 1u);
}

// The first lookup fails and must leave no trace, neither a stored "Unknown" nor a finished task
// that later callers would get again. The second therefore reaches the service, which makes two
// requests.
TEST_F(LocationManagerTest, FailedLookupIsAskedAgainNextTime) {
    Lookup();  // unscripted: offline
    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Status(200, R"({"country_name":"Poland","country_code_iso3":"POL"})"));
    EXPECT_EQ(Lookup().DefaultLanguage, LanguageCode::Pol);
    EXPECT_EQ(fake->Requests().size(), 2u);
}

// Telemetry at a pause or at quit waits on the lookup: it ends when its answer arrives, game time or not.
TEST_F(LocationManagerTest, LookupInFlightCompletesWhileGameTimeStandsStill) {
    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Status(200, R"({"country_name":"Japan","country_code_iso3":"JPN"})"));
    engine::Time::SetTimeScale(0.0f);
    auto task = LocationManager::GetCountryAsync();
    Step(3);
    // Restored before the assertion, because a failing ASSERT leaves the test at once and would
    // otherwise skip this line.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result().CountryName, "Japan");
}

TEST_F(LocationManagerTest, CallersWhileALookupIsInFlightShareIt) {
    // The delay keeps the first lookup open while the second caller arrives; an immediate reply
    // could not show that both share one request.
    fake->Script(HttpMethod::Get, ServiceUrl,
                 FakeHttpTransport::Reply::Status(200, R"({"country_name":"Japan","country_code_iso3":"JPN"})").After(5));
    auto first = LocationManager::GetCountryAsync();
    // A different entry point on purpose: both functions must join the same lookup.
    auto second = LocationManager::GetLocationInfoAsync();
    RunUntil([&] { return first.IsDone() && second.IsDone(); }, 20, "both callers");
    EXPECT_EQ(first.Result().CountryName, "Japan");
    EXPECT_EQ(second.Result().DefaultLanguage, LanguageCode::Jpn);
    EXPECT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(Lookup().CountryName, "Japan");  // from the store now
    EXPECT_EQ(fake->Requests().size(), 1u);
}

TEST_F(LocationManagerTest, NoServiceSetMeansNoRequest) {
    // Replaces the fixture's settings with ones that name no geolocation service.
    sdktest::UseSettings();
    EXPECT_EQ(Lookup().CountryName, "Unknown");
    EXPECT_TRUE(fake->Requests().empty());
}

struct StoredCase {
    const char* name;
    // The integer case tests a key that exists but holds another type, which a plain check for the
    // key would not notice.
    const char* record;  // nullptr: an integer under the key
};

class LocationStoredRecordTest : public LocationManagerTest, public ::testing::WithParamInterface<StoredCase> {};

// A record that does not read gives "Unknown" now, is deleted, and the next start asks the service.
TEST_P(LocationStoredRecordTest, UnreadableRecordIsDeletedSoTheServiceIsAskedAgain) {
    const StoredCase& c = GetParam();
    if (c.record) {
        engine::Prefs().SetString(LocationManager::StoreKey, c.record);
    } else {
        engine::Prefs().SetInt(LocationManager::StoreKey, 3);
    }
    EXPECT_EQ(Lookup().CountryName, "Unknown");
    EXPECT_EQ(logs.Count("[metrics country] the stored country record does not read"), 1) << logs.Dump();
    EXPECT_FALSE(engine::Prefs().HasKey(LocationManager::StoreKey));
    // The lookup that finds the bad record does not ask the service itself. It only clears the
    // way, so the request comes with the next lookup.
    EXPECT_TRUE(fake->Requests().empty());

    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Status(200, R"({"country_name":"Poland","country_code_iso3":"POL"})"));
    EXPECT_EQ(Lookup().CountryName, "Poland");
    EXPECT_EQ(fake->Requests().size(), 1u);
}

// Each record fails at a different point: parsing, the top-level kind, the kind of a member, the
// range of a number, or the type of the preference itself. A language given as the text "Deu" is
// rejected as unreadable, whereas an unknown language number is tolerated, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Records, LocationStoredRecordTest,
    ::testing::Values(StoredCase{"NotJson", "{not json"}, StoredCase{"Empty", ""}, StoredCase{"NotAnObject", "[1]"},
                      StoredCase{"NameNotText", R"({"CountryName":5})"},
                      StoredCase{"LanguageNotANumber", R"({"CountryName":"Germany","DefaultLanguage":"Deu"})"},
                      StoredCase{"NumberBeyondDouble", R"({"CountryName":"Germany","DefaultLanguage":1e400})"},
                      StoredCase{"IntegerInsteadOfText", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationManagerTest, StoredLanguageOutsideTheEnumerationReadsAsTheDefault) {
    // Values below and above the enumeration. Casting them unchecked would give a LanguageCode
    // that matches no enumerator.
    for (const char* language : {"99", "-1", "16"}) {
        engine::Prefs().SetString(LocationManager::StoreKey,
                                  std::string(R"({"CountryName":"Germany","CountryIso3166Code":"DEU","DefaultLanguage":)") +
                                      language + "}");
        LocationInfo info = Lookup();
        EXPECT_EQ(info.CountryName, "Germany") << language;
        EXPECT_EQ(info.DefaultLanguage, LanguageCode::Eng) << language;
        // Only the language falls back to English. The record itself stays, so the country
        // survives and no new request is needed.
        EXPECT_TRUE(engine::Prefs().HasKey(LocationManager::StoreKey)) << language;
    }
    EXPECT_TRUE(fake->Requests().empty());
}

TEST(LanguageIso3166HelperTest, MapsCountryCodesInAnyCase) {
    struct Case {
        const char* code;
        LanguageCode language;
    };
    // Upper, lower and mixed case must agree. Several countries can share a language, as USA and
    // GBR do, and a country need not map to its own: FRA gives English, and kaz gives Russian.
    const Case cases[] = {{"DEU", LanguageCode::Deu}, {"deu", LanguageCode::Deu}, {"Deu", LanguageCode::Deu},
                          {"USA", LanguageCode::Eng}, {"GBR", LanguageCode::Eng}, {"FRA", LanguageCode::Eng},
                          {"kaz", LanguageCode::Rus}, {"HKG", LanguageCode::Zho}, {"rou", LanguageCode::Ron},
                          {"", LanguageCode::Eng}};
    for (const Case& c : cases)
        EXPECT_EQ(LanguageIso3166Helper::GetDefaultCountryLanguage(c.code), c.language) << c.code;
}

}  // namespace
