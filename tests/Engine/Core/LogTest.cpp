#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

TEST(Log, StripsColourMarkupAndFormatsTag) {
    EXPECT_EQ(engine::StripColorMarkup("<color=red>Saved</color> ok"), "Saved ok");
    engine::LogMessage m{engine::LogLevel::Log, "GameLoadManager", "New Game scene is empty!", ""};
    EXPECT_EQ(m.Formatted(), "[GameLoadManager] New Game scene is empty!");
}
