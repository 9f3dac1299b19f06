/*
 * Checks which addresses may open and what the simulated opener does with the answer. A
 * parameterised suite feeds single addresses to the static IsAllowed and needs no engine fixture.
 * The other tests go through OpenUrl and compare its result with the opened and refused lists, the
 * log and the observations sent to listeners.
 */
#include "Engine/Platform/UrlOpener.h"

#include "Engine/Core/Observations.h"
#include "Engine/Platform/SimulatedUrlOpener.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::UrlOpener;

struct UrlCase {
    std::string url;
    bool opens;
};

class UrlOpenerSchemeTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerSchemeTest, OnlyWebAndStoreAddressesOpen) {
    EXPECT_EQ(UrlOpener::IsAllowed(GetParam().url), GetParam().opens);
}

// The accepted cases show that the scheme is matched without regard to case. The refused ones
// cover other schemes, a missing scheme, a scheme with nothing after it, and whitespace before or
// inside the address, including a line break that puts a second address behind an allowed one.
INSTANTIATE_TEST_SUITE_P(
    Schemes, UrlOpenerSchemeTest,
    ::testing::Values(UrlCase{"https://example.org/privacy", true}, UrlCase{"http://example.org", true},
                      UrlCase{"HTTPS://example.org", true}, UrlCase{"market://details?id=com.example.game", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"intent://scan#Intent;end", false}, UrlCase{"https://", false}, UrlCase{"", false},
                      UrlCase{"example.org", false}, UrlCase{"https://exa mple.org", false},
                      UrlCase{"https://example.org\nmarket://x", false}, UrlCase{" https://example.org", false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.url); });

class UrlOpenerTest : public testhost::EngineTest {};

TEST_F(UrlOpenerTest, RecordsOpenedAndRefusedAddressesAndLogsEach) {
    auto& opener = dynamic_cast<engine::SimulatedUrlOpener&>(UrlOpener::Instance());
    EXPECT_TRUE(opener.OpenUrl("market://details?id=com.example.game"));
    EXPECT_FALSE(opener.OpenUrl("file:///data/save.sav"));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"market://details?id=com.example.game"});
    EXPECT_EQ(opener.Refused(), std::vector<std::string>{"file:///data/save.sav"});
    EXPECT_TRUE(logs.Contains("[UrlOpener] OpenUrl(\"market://details?id=com.example.game\")"));
    // The whole error list is compared, so this also shows that the opened address logged no
    // error.
    EXPECT_EQ(logs.Errors(), std::vector<std::string>{
                                 "[UrlOpener] refused \"file:///data/save.sav\": only http(s) and market:// addresses open"});

    // A hostile address is quoted only in part.
    EXPECT_FALSE(opener.OpenUrl("ftp://" + std::string(5000, 'a')));
    // The address is 5006 characters long, yet the line with its prefix and reason must stay under
    // 400.
    EXPECT_LT(logs.lines().back().Formatted().size(), 400u);
}

TEST_F(UrlOpenerTest, AnOpenedAddressIsShownToThePlayerARefusedOneIsNot) {
    std::vector<std::string> seen;
    // The listener holds a reference to seen, so it has to be removed before that local goes out
    // of scope.
    const int token = engine::AddObservationListener([&](engine::ObservationKind kind, const std::string& text) {
        if (kind == engine::ObservationKind::Info) seen.push_back(text);
    });
    auto& opener = UrlOpener::Instance();
    EXPECT_TRUE(opener.OpenUrl("https://brisel.example/privacy-policy/APP/"));
    EXPECT_FALSE(opener.OpenUrl("javascript:alert(1)"));
    EXPECT_TRUE(opener.OpenUrl("https://example.org/" + std::string(1000, 'a')));
    engine::RemoveObservationListener(token);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "opened https://brisel.example/privacy-policy/APP/");
    // rfind with position 0 can match nowhere but at the start, which makes this a test for the
    // prefix.
    EXPECT_EQ(seen[1].rfind("opened https://example.org/aaa", 0), 0u);
    EXPECT_LT(seen[1].size(), 220u);  // a long address is cut
}

}  // namespace
