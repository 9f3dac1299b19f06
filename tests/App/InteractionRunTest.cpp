#include "App/RunOptions.h"
#include "App/Runner.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class InteractionRunTest : public testhost::EngineTest {};

// The bundled gamepad run in the wreck's corridor: the cable aimed at shows its title and prompt,
// examined shows its name, taken says so; the bullet pack fills the pouch to its limit, and the
// second try is refused. Each line in its place.
TEST_F(InteractionRunTest, CableIsExaminedAndTakenThenThePackFillsThePouchAndIsRefused) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({"--data-dir", (tempRoot / "run").string(), "--run",
                                 std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Interaction.json"},
                                options, error))
        << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunGame(options, out, err), 0) << err.str();
    const std::string text = out.str();
    const std::vector<std::string> inOrder = {
        "[    1.52] scene: scene \"ShipScene\" loaded",
        "[    3.12] hud: Title: Broken Cable",
        "[    3.12] hud: Prompt: Take [Button West], Examine [Button North]",
        "[    5.52] hud: Examine name: Broken Cable",
        "[    6.52] popup: Hint: You took the broken cable",
        "[    6.52] hud: Inventory: Painkillers, Broken Cable",
        "[    8.12] hud: Prompt: Take [Button West], Examine [Button North]",
        "[    9.52] hud: QuickMessage: PICKED UP REVOLVER BULLETS",
        "[    9.52] hud: Inventory: Painkillers, Broken Cable, Revolver Bullets 36",
        "[   11.02] hud: QuickMessage: YOU CAN'T TAKE MORE REVOLVER BULLETS",
    };
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = text.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        from = at + line.size();
    }
    size_t names = 0;
    for (size_t at = text.find("Examine name: "); at != std::string::npos; at = text.find("Examine name: ", at + 1)) ++names;
    EXPECT_EQ(names, 1u) << "the name is printed once while it shows\n" << text;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
