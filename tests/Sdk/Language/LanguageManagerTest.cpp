/*
 * Checks how a language is chosen, stored, loaded and read, using translation documents written to
 * a temporary assets folder. The choice is a number in the preferences, while the language in use
 * is loaded when first read and can differ from it, because an unusable choice reads as English.
 * Documents therefore have to exist before the first read or switch that needs them. A second
 * fixture adds a fake HTTP transport to script the country lookup that the controller makes on a
 * first run. The last test needs no fixture, since it only looks up fixed code mappings.
 */
#include "Sdk/Language/Helpers/LanguageIosHelper.h"
#include "Sdk/Language/Helpers/LanguageIso3166Helper.h"
#include "Sdk/Language/Helpers/LanguageYandexHelper.h"
#include "Sdk/Language/LanguageController.h"
#include "Sdk/Language/LanguageManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Net/FakeHttpTransport.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/UIDocument/Font.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Brisel::Sdk::LanguageCode;
using Brisel::Sdk::LanguageManager;
using engine::FakeHttpTransport;
using engine::HttpMethod;

// Used for both the setting and the scripted replies, so that the controller's request meets its
// script.
constexpr const char* ServiceUrl = "https://geo.test/json/";

// Translation documents in a temporary assets root, so each test states what exists.
class LanguageTest : public sdktest::SdkTest {
protected:
    // The listener keeps Info observations in order, which is how tests see the "language ..."
    // lines that a switch leaves.
    void SetUp() override {
        SdkTest::SetUp();
        assetsRoot = tempRoot / "assets";
        std::filesystem::create_directories(assetsRoot / "translations");
        engine::Assets::SetRoot(assetsRoot);
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Info) infos.push_back(text);
        });
    }
    // The listener captures the fixture, so it is removed before the fixture goes; a later
    // observation would otherwise call into a destroyed object.
    void TearDown() override {
        engine::RemoveObservationListener(observer_);
        SdkTest::TearDown();
    }
    // Makes the parent folders first, as a stream cannot. Binary mode writes the UTF-8 text byte
    // for byte, without newline conversion.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assetsRoot / path).parent_path());
        std::ofstream(assetsRoot / path, std::ios::binary) << text;
    }
    void Translation(const std::string& name, const std::string& json) { Write("translations/" + name + ".txt", json); }

    std::filesystem::path assetsRoot;
    std::vector<std::string> infos;

private:
    // The handle that AddObservationListener gave, needed to remove the same listener.
    int observer_ = 0;
};

TEST_F(LanguageTest, FirstReadRestoresEnglishWhenNothingIsStored) {
    Translation("Eng", R"({"Menu": {"Play": "Play"}})");
    EXPECT_TRUE(LanguageManager::IsLanguageDefault());
    EXPECT_FALSE(LanguageManager::IsLoaded(LanguageCode::Eng));  // nothing before the first read
    // This read loads English. It is a fallback and not a choice, so nothing is written to the
    // preferences.
    EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Eng);
    EXPECT_TRUE(LanguageManager::IsLoaded(LanguageCode::Eng));
    EXPECT_TRUE(LanguageManager::IsLanguageDefault());  // reading chooses nothing
    EXPECT_FALSE(engine::Prefs().HasKey(LanguageManager::StoreKey));
}

TEST_F(LanguageTest, PhrasesComeFromTheCurrentLanguageThenEnglishThenNone) {
    Translation("Eng", R"({"Menu": {"Play": "Play", "Quit": "Quit", "List": ["a", 1]}})");
    Translation("Deu", R"({"Menu": {"Play": "Spielen", "Empty": ""}})");
    LanguageManager::SetLanguageCode(LanguageCode::Deu);
    ASSERT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Deu);

    EXPECT_EQ(LanguageManager::GetTranslate("Menu.Play"), "Spielen");
    EXPECT_EQ(LanguageManager::GetTranslate("Menu.Quit"), "Quit");  // only in English
    // A value that is not a string comes back as compact JSON text. It is found only in the
    // English document, so the fallback works for such values too.
    EXPECT_EQ(LanguageManager::GetTranslate("Menu.List"), R"(["a",1])");
    // An empty phrase counts as found, so it is returned as it is and not as none.
    EXPECT_EQ(LanguageManager::GetTranslate("Menu.Empty"), "");
    EXPECT_EQ(LanguageManager::GetTranslate("Menu.Missing"), std::nullopt);
    // "Menu.Play" is a string, so a path that goes on past it finds nothing.
    EXPECT_EQ(LanguageManager::GetTranslate("Menu.Play.Deeper"), std::nullopt);
    EXPECT_EQ(LanguageManager::GetTranslate(""), std::nullopt);
}

TEST_F(LanguageTest, ASwitchStoresTheChoiceAtOnceAndRaisesTheEventEveryTime) {
    Translation("Eng", R"({"a": "A"})");
    Translation("Rus", R"({"a": "А"})");
    int raised = 0;
    LanguageManager::LanguageChangeEvent().Subscribe([&] { ++raised; });

    LanguageManager::SetLanguageCode(LanguageCode::Rus);
    LanguageManager::SetLanguageCode(LanguageCode::Rus);  // again: raised again
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Rus);
    EXPECT_FALSE(LanguageManager::IsLanguageDefault());
    EXPECT_EQ(infos, (std::vector<std::string>{"language Rus", "language Rus"}));

    // Saved, not only set: a kill right after keeps it.
    engine::Prefs().SimulateKill();
    // The language is stored as its number, 1 for Rus. The default of -1 would show that no value
    // is there.
    EXPECT_EQ(engine::Prefs().GetInt(LanguageManager::StoreKey, -1), 1);
}

// A language whose document cannot be used: the switch changes nothing and reading falls back to
// English. A document that is not JSON is one error, not a crash.
struct UnusableCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    // The level on which exactly one line is expected.
    engine::LogLevel level;
    // Matched as a part of a log line, not as the whole line.
    const char* logged;
};

// Adds the case parameter to the language fixture, so the cases share its temporary assets root
// and recorders.
class UnusableTranslationTest : public LanguageTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableTranslationTest, SwitchingToItChangesNothing) {
    const UnusableCase& c = GetParam();
    Translation("Eng", R"({"a": "A"})");
    // A null text writes no file, while an empty text writes an empty one: two different cases.
    if (c.text) Translation("Ita", c.text);
    int raised = 0;
    LanguageManager::LanguageChangeEvent().Subscribe([&] { ++raised; });

    LanguageManager::SetLanguageCode(LanguageCode::Ita);

    EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Eng);
    EXPECT_FALSE(LanguageManager::IsLoaded(LanguageCode::Ita));
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(LanguageManager::IsLanguageDefault());
    EXPECT_EQ(LanguageManager::GetTranslate("a"), "A");
    EXPECT_TRUE(logs.Contains(c.logged)) << logs.Dump();
    int atLevel = 0;
    // Each comparison adds 0 or 1, so the sum is the number of lines at the expected level.
    for (const auto& line : logs.lines()) atLevel += line.level == c.level;
    EXPECT_EQ(atLevel, 1) << logs.Dump();
    if (c.level == engine::LogLevel::Error) logs.Clear();  // the expected error is the point of the case
}

// A missing or empty document is a warning, while one with unusable content is an error that names
// the reason. The warning text is also the beginning of both error texts, so the level is what
// keeps the cases apart.
INSTANTIATE_TEST_SUITE_P(
    Documents, UnusableTranslationTest,
    ::testing::Values(
        UnusableCase{"Missing", nullptr, engine::LogLevel::Warning, "[LanguageManager] Can't load language <Ita>"},
        UnusableCase{"Empty", "", engine::LogLevel::Warning, "[LanguageManager] Can't load language <Ita>"},
        UnusableCase{"NotJson", "{\"a\": \"unterminated", engine::LogLevel::Error,
                     "[LanguageManager] Can't load language <Ita>: translations/Ita is not valid JSON"},
        UnusableCase{"NotAnObject", "[1, 2]", engine::LogLevel::Error,
                     "[LanguageManager] Can't load language <Ita>: translations/Ita is not a JSON object"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageTest, AStoredLanguageWithoutADocumentReadsAsEnglishAndStaysChosen) {
    Translation("Eng", R"({"a": "A"})");
    engine::Prefs().SetInt(LanguageManager::StoreKey, static_cast<int>(LanguageCode::Jpn));
    EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Eng);
    // Falling back to English does not overwrite the stored choice, so the player still counts as
    // having chosen.
    EXPECT_FALSE(LanguageManager::IsLanguageDefault());
    EXPECT_EQ(LanguageManager::GetTranslate("a"), "A");
}

TEST_F(LanguageTest, AStoredNumberOutsideTheLanguagesReadsAsEnglish) {
    Translation("Eng", R"({"a": "A"})");
    // A small, a negative and a large number, none of them a language.
    for (int stored : {16, -7, 1000}) {
        // Clears the language already loaded, so that each number is read afresh and not hidden by
        // the result of the one before. The number is stored after the reset for the same reason.
        engine::RunResetHooks();
        engine::Prefs().SetInt(LanguageManager::StoreKey, stored);
        EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Eng) << stored;
        EXPECT_EQ(LanguageManager::GetTranslate("a"), "A") << stored;
        EXPECT_FALSE(LanguageManager::IsLanguageDefault()) << stored;  // chosen: not asked again
    }
}

TEST_F(LanguageTest, CustomFontsAreLookedUpOncePerLanguageMissesIncluded) {
    Translation("Eng", R"({"a": "A"})");
    Translation("Zho", R"({"a": "甲"})");
    EXPECT_EQ(LanguageManager::GetCustomFont(), nullptr);
    // A font added after the miss is not seen: the miss is kept.
    Write("SpecificLanguageFonts/Eng.json", R"({"type": "Font", "fields": {"family": "Latin"}})");
    EXPECT_EQ(LanguageManager::GetCustomFont(), nullptr);

    // Written before the first lookup for Zho, so no earlier miss is in the way as there was for
    // Eng.
    Write("SpecificLanguageFonts/Zho.json", R"({"type": "Font", "fields": {"family": "Han Sans"}})");
    LanguageManager::SetLanguageCode(LanguageCode::Zho);
    auto font = std::dynamic_pointer_cast<engine::Font>(LanguageManager::GetCustomFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "Han Sans");
    // Compares pointers: the second call returns the same font object, not a new load.
    EXPECT_EQ(LanguageManager::GetCustomFont(), font);
    // No icon was written for this language, and its absence gives null.
    EXPECT_EQ(LanguageManager::GetLanguageIcon(), nullptr);
}

TEST_F(LanguageTest, BundledTranslationsHoldEveryPhraseOfTheTermsWindowInBothLanguages) {
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    for (const char* phrase : {"TermsFlow.Title", "TermsFlow.Description", "TermsFlow.Accept", "TermsFlow.PrivacyButton",
                               "TermsFlow.TermsButton", "TermsFlow.OkButton"}) {
        LanguageManager::SetLanguageCode(LanguageCode::Eng);
        auto english = LanguageManager::GetTranslate(phrase);
        LanguageManager::SetLanguageCode(LanguageCode::Rus);
        // Switching to a language that cannot be loaded changes nothing, so the switch is
        // confirmed before the phrase is read as Russian.
        ASSERT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Rus);
        auto russian = LanguageManager::GetTranslate(phrase);
        ASSERT_TRUE(english && !english->empty()) << phrase;
        ASSERT_TRUE(russian && !russian->empty()) << phrase;
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The first-run choice from the player's country.
class LanguageControllerTest : public LanguageTest {
protected:
    // Both documents are needed: Eng for the fallback, and Deu because a switch to a language
    // without a document would store nothing.
    void SetUp() override {
        LanguageTest::SetUp();
        Translation("Eng", R"({"a": "A"})");
        Translation("Deu", R"({"a": "Ä"})");
        fake = &engine::HttpClient::Instance().UseFakeTransport();
        sdktest::UseSettings([](auto& s) { s.GeolocationUrl = ServiceUrl; });
    }
    // Spawns a new controller on each call, so a second call stands for the next start of the
    // game. The 2 s give the lookup time to finish.
    void Start() {
        Spawn("Language")->AddComponent<Brisel::Sdk::LanguageController>()->Init();
        StepSeconds(2);
    }
    FakeHttpTransport* fake = nullptr;
};

TEST_F(LanguageControllerTest, AGermanFirstRunStoresDeuAndAsksNoMore) {
    fake->Script(HttpMethod::Get, ServiceUrl,
                 FakeHttpTransport::Reply::Status(200, R"({"country_name":"Germany","country_code_iso3":"DEU"})"));
    Start();
    EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Deu);
    // The country code DEU led to Deu, which is stored as 3.
    EXPECT_EQ(engine::Prefs().GetInt(LanguageManager::StoreKey, -1), 3);
    EXPECT_EQ(fake->Requests().size(), 1u);

    // Next start: a chosen language, so no lookup at all, even with the country record gone.
    engine::Prefs().DeleteKey("x_location_info");
    Start();
    EXPECT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(LanguageManager::GetLanguageCode(), LanguageCode::Deu);
}

TEST_F(LanguageControllerTest, AnOfflineFirstRunStoresEnglishAndIsNotAskedAgain) {
    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Failure("no route to host"));
    Start();
    // English is stored as an explicit 0, not left unset (-1). That is why the second start finds
    // a choice and sends no request.
    EXPECT_EQ(engine::Prefs().GetInt(LanguageManager::StoreKey, -1), 0);
    EXPECT_EQ(infos, std::vector<std::string>{"language Eng"});
    Start();
    EXPECT_EQ(fake->Requests().size(), 1u);
    logs.Clear();  // the offline lookup's own error line
}

TEST_F(LanguageControllerTest, AChoiceMadeWhileTheCountryIsAskedWins) {
    // The reply never comes, so the lookup is still open when the choice is made after 3 frames.
    fake->Script(HttpMethod::Get, ServiceUrl, FakeHttpTransport::Reply::Never());
    Spawn("Language")->AddComponent<Brisel::Sdk::LanguageController>()->Init();
    Step(3);
    LanguageManager::SetLanguageCode(LanguageCode::Eng);
    EXPECT_EQ(engine::Prefs().GetInt(LanguageManager::StoreKey, -1), 0);
}

TEST(LanguageCodeHelpersTest, MapLanguagesToPortalAndTwoLetterCodes) {
    using Brisel::Sdk::LanguageIosHelper;
    using Brisel::Sdk::LanguageYandexHelper;
    EXPECT_EQ(LanguageIosHelper::GetIosCode(LanguageCode::Eng), "en");
    // The two-letter code comes from a mapping, not from the first letters of the name: Jpn gives
    // "ja" and Swe gives "sv".
    EXPECT_EQ(LanguageIosHelper::GetIosCode(LanguageCode::Jpn), "ja");
    EXPECT_EQ(LanguageIosHelper::GetIosCode(LanguageCode::Swe), "sv");
    EXPECT_EQ(LanguageIosHelper::GetIosCode(LanguageCode::Ukr), "uk");
    // 99 is no language, and the mapping falls back to "en".
    EXPECT_EQ(LanguageIosHelper::GetIosCode(static_cast<LanguageCode>(99)), "en");
    EXPECT_EQ(LanguageYandexHelper::GetLanguage("RU"), LanguageCode::Rus);
    EXPECT_EQ(LanguageYandexHelper::GetLanguage("en"), LanguageCode::Eng);
    // Deu exists as a language, but this helper still answers Eng for "de". Upper and lower case
    // are both accepted, as "RU" and "en" show.
    EXPECT_EQ(LanguageYandexHelper::GetLanguage("de"), LanguageCode::Eng);
    EXPECT_EQ(LanguageYandexHelper::GetLanguage(""), LanguageCode::Eng);
    // The country table's surprise: Kuwait is in the Russian group.
    EXPECT_EQ(Brisel::Sdk::LanguageIso3166Helper::GetDefaultCountryLanguage("kwt"), LanguageCode::Rus);
    // A country outside the table's other language groups gets English. The lower-case "kwt" above
    // shows that case does not matter here either.
    EXPECT_EQ(Brisel::Sdk::LanguageIso3166Helper::GetDefaultCountryLanguage("FRA"), LanguageCode::Eng);
}

}  // namespace
