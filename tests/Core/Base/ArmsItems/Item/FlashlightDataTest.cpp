/*
 * Checks what the two flashlight components do with a battery life read from a scene file. Each
 * case writes a small scene into a temporary asset folder, loads it through the runtime, steps one
 * frame and reads the life back from the component. Zero and negative lives must come back as 300
 * with a single log line naming the field, while positive ones are kept and logged nowhere.
 */
#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct LifeCase {
    const char* name;
    const char* type;
    // Text, because it is spliced unquoted into the JSON: "-0.5" here becomes the number -0.5
    // there.
    const char* life;  // as written in the scene file
    float expected;
    bool refused;
};

// A scene file authors the flashlight's life; the scene is loaded as the game loads one, so the
// item is created once its fields are read.
class FlashlightDataTest : public testhost::EngineTest, public ::testing::WithParamInterface<LifeCase> {
protected:
    float LoadLife(const LifeCase& c) {
        const auto root = tempRoot / "assets";
        std::filesystem::create_directories(root / "Scenes");
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the scene is loaded from it.
        std::ofstream(root / "Scenes" / "Arms.json", std::ios::binary)
            << R"({"objects": [{"id": 1, "name": "GameManager", "active": false,
                                 "components": [{"type": "Vorlun_GameManager"}]},
                                {"id": 2, "name": "Light", "components": [{"type": ")"
            << c.type << R"(", "fields": {"batteryLifeInSec": )" << c.life << "}}]}]}";
        engine::Assets::SetRoot(root);
        engine::Runtime::Get().SetSceneRegistry({{"Arms", "Scenes/Arms", 0}});
        EXPECT_TRUE(engine::Runtime::Get().LoadSceneNow("Arms"));
        Step();
        engine::GameObject* object = engine::Runtime::Get().activeScene()->Find("Light", true);
        // Compared as a std::string, since == on two const char* would compare addresses.
        if (std::string(c.type) == "FlashlightItem")
            return object->GetComponent<Vorlun::Player::FlashlightItem>()->batteryLifeInSec;
        return object->GetComponent<Vorlun::Player::FlashlightItem_Old>()->batteryLifeInSec;
    }
};

TEST_P(FlashlightDataTest, LifeThatIsNotAPositiveNumberIsRefusedNamingTheField) {
    const LifeCase& c = GetParam();
    EXPECT_FLOAT_EQ(LoadLife(c), c.expected);
    // The count is exact: a refusal reported twice fails as well, and an accepted life must not
    // mention the field at all.
    EXPECT_EQ(logs.Count("batteryLifeInSec"), c.refused ? 1 : 0) << logs.Dump();
    if (c.refused) {
        EXPECT_TRUE(logs.Contains(std::string("[") + c.type + "] batteryLifeInSec")) << logs.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lives, FlashlightDataTest,
    ::testing::Values(LifeCase{"ElectricZero", "FlashlightItem", "0", 300, true},
                      LifeCase{"ElectricNegative", "FlashlightItem", "-5", 300, true},
                      LifeCase{"ElectricAuthored", "FlashlightItem", "120", 120, false},
                      LifeCase{"BatteryZero", "FlashlightItem_Old", "0", 300, true},
                      LifeCase{"BatteryNegative", "FlashlightItem_Old", "-0.5", 300, true},
                      LifeCase{"BatteryAuthored", "FlashlightItem_Old", "45.5", 45.5f, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
