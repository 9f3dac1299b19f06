/*
 * Checks that the clipboard keeps only the last text written, counts both writes, and logs a
 * text's length but not its content.
 */
#include "Engine/Platform/Clipboard.h"

#include "Engine/Platform/SimulatedClipboard.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

class ClipboardTest : public testhost::EngineTest {};

TEST_F(ClipboardTest, HoldsTheLastTextAndLogsOnlyItsLength) {
    engine::Clipboard& clipboard = engine::Clipboard::Instance();
    EXPECT_EQ(clipboard.Text(), "");
    clipboard.SetText("player id 1234");
    clipboard.SetText("Ünïcode ✓");
    EXPECT_EQ(clipboard.Text(), "Ünïcode ✓");
    EXPECT_EQ(dynamic_cast<engine::SimulatedClipboard&>(clipboard).SetCalls(), 2);
    // The first text is 14 ASCII characters; the second takes 13 bytes in UTF-8.
    EXPECT_TRUE(logs.Contains("[Clipboard] SetText(14 bytes)"));
    EXPECT_FALSE(logs.Contains("player id"));
}

}  // namespace
