#include "tests/App/RunWith.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZombiesRunTest : public testhost::EngineTest {};

size_t Count(const std::string& printed, const std::string& text) {
    size_t n = 0;
    for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) ++n;
    return n;
}

// The bundled gamepad run in the archive: the player takes the bullets and the revolver beside a
// sleeping zombie, which wakes, screams, runs at him and strikes; struck, he aims at its head and
// fires once, and it dies of the headshot. Every zombie line once, in its place.
TEST_F(ZombiesRunTest, TheArchivesZombieWakesChasesStrikesAndDiesOfAHeadshot) {
    std::string printed;
    ASSERT_EQ(apptest::RunWith(tempRoot / "run",
                               {"--scene", "OfficeScene", "--run", std::string(SHIPWRECK_ASSETS_DIR) + "/Runs/Zombies.json"},
                               &printed),
              0)
        << printed;
    const std::vector<std::string> inOrder = {
        "[    0.00] scene: scene \"OfficeScene\" loaded",
        "[    0.02] hud: HealthText: 100",
        "[    2.02] sound: zombie-reaction (Zombie3)",
        "[    2.02] info: Zombie3 wakes",
        "[    2.42] hud: Inventory: Painkillers, Revolver Bullets 6",
        "[    3.12] hud: Inventory: Painkillers, Revolver Bullets 6, Revolver 0",
        "[    5.05] sound: zombie-scream (Zombie3)",
        "[    5.05] info: Zombie3 screams",
        "[    5.15] hud: Inventory: Painkillers, Revolver 6",
        "[    7.55] info: Zombie3 runs at you",
        "[    7.97] sound: zombie-attack (Zombie3)",
        "[    8.67] info: Zombie3 strikes you",
        "[    8.68] hud: HealthText: 65",
        "[    8.87] note: struck: turn on it and fire at its head",
        "[    9.28] sound: zombie-hurt (Zombie3)",
        "[    9.28] sound: zombie-die (Zombie3)",
        "[    9.28] sound: Revolver_Fire",
        "[    9.28] info: Zombie3 is hit",
        "[    9.28] info: Zombie3 dies",
        "[    9.30] hud: Inventory: Painkillers, Revolver 5",
        "[   10.28] note: the shot's end",
    };
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = printed.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << printed;
        from = at + line.size();
    }
    for (const char* line : {"Zombie3 wakes", "Zombie3 screams", "Zombie3 runs at you", "Zombie3 strikes you",
                             "Zombie3 is hit", "Zombie3 dies", "sound: Revolver_Fire"})
        EXPECT_EQ(Count(printed, line), 1u) << line << "\n" << printed;
    EXPECT_EQ(Count(printed, "loses you"), 0u) << printed;
    // One blow hurt: the headshot killed the zombie before its next.
    EXPECT_EQ(Count(printed, "hud: HealthText:"), 2u) << printed;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
