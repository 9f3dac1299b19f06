#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

TEST(Log, StripsColourMarkupAndFormatsTag) {
    EXPECT_EQ(engine::StripColorMarkup("<color=red>Saved</color> ok"), "Saved ok");
    engine::LogMessage m{engine::LogLevel::Log, "GameLoadManager", "New Game scene is empty!", ""};
    EXPECT_EQ(m.Formatted(), "[GameLoadManager] New Game scene is empty!");
}

TEST(Log, ShortensHostileTextOnACharacterBoundary) {
    EXPECT_EQ(engine::ShortenForLog("short", 10), "short");
    EXPECT_EQ(engine::ShortenForLog("abcdefghij", 4), "abcd...");
    // "é" is two bytes: a cut after its first byte backs off to before it.
    EXPECT_EQ(engine::ShortenForLog("ab\xC3\xA9z", 3), "ab...");
    EXPECT_EQ(engine::Utf8Prefix("ab\xC3\xA9z", 4), "ab\xC3\xA9");
    EXPECT_EQ(engine::Utf8Prefix("\xC3\xA9", 1), "");
}
