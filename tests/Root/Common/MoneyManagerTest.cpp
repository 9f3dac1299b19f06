/*
 * Checks how the money component shows, adds and saves the player's money. The fixture supplies an
 * inventory that knows the money item, and AddLabel creates the component with a text child for it
 * to find. The tests follow the delayed first display, the path from AddMoney to field, inventory
 * and label, and the field's round through the save code.
 */
#include "Root/Common/MoneyManager.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Managers/SaveLoad/SaveableDataPair.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

using Root::Common::MoneyManager;
using Vorlun::Systems::SaveableDataPair;
using Vorlun::Systems::SaveGameHandler;

// A money label over an inventory whose item 40 (money) stacks.
class MoneyManagerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An eighth of a second is exact in binary, so summed frames reach the one second mark
        // without rounding error.
        frameDelta = 0.125f;
        inventory = testinv::AddInventory(*Spawn("Inventory"),
                                          testinv::Database({{MoneyManager::MoneyItemId, Vorlun::Systems::ItemType::Normal, true}}));
    }
    MoneyManager* AddLabel() {
        engine::GameObject* object = Spawn("Money");
        auto* money = object->AddComponent<MoneyManager>();
        label = Spawn("MoneyLabel", object)->AddComponent<engine::Text>();
        // The placeholder tells a label not yet written from one showing a count of 0.
        label->SetText("-");
        return money;
    }

    Vorlun::Systems::Inventory* inventory = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(MoneyManagerTest, ThePlayersMoneyShowsOneSecondAfterStart) {
    MoneyManager* money = AddLabel();
    Step();
    EXPECT_EQ(money->_moneyText.Get(), label);
    // With the first frame this makes 0.125 + 0.75 = 0.875 s, still short of the second; the next
    // 0.25 s brings it to 1.125 s and past it.
    StepSeconds(0.75);
    EXPECT_EQ(label->text(), "-");
    StepSeconds(0.25);
    EXPECT_EQ(label->text(), "0");  // a player without the money item

    testinv::Give(*inventory, MoneyManager::MoneyItemId, 25);
    // Called directly, this reads the inventory again at once, without another wait.
    money->Initialize();
    EXPECT_EQ(label->text(), "25");
}

TEST_F(MoneyManagerTest, AddMoneyAddsTheMoneyItemAndShowsTheCount) {
    MoneyManager* money = AddLabel();
    money->money = 5;  // as restored
    StepSeconds(1);
    money->AddMoney(3);
    // The field and the inventory are separate counts: the field goes from 5 to 5 + 3 = 8, while
    // the inventory holds just the 3 added here. The label follows the field.
    EXPECT_EQ(money->money, 8);
    EXPECT_EQ(testinv::Carried(*inventory, MoneyManager::MoneyItemId), 3);
    EXPECT_EQ(label->text(), "8");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(MoneyManagerTest, TheSaveGameKeepsMoneyUnderItsName) {
    MoneyManager* money = AddLabel();
    money->money = 7;
    auto blocks = Kestrane::Utility::Utilities::GetSaveables(money->gameObject());
    // These two are ASSERTs because the checks below dereference blocks and read its first
    // element.
    ASSERT_TRUE(blocks.has_value());
    ASSERT_EQ(blocks->size(), 1u);
    EXPECT_EQ((*blocks)[0].BlockType, SaveableDataPair::DataBlockType::Attribute);
    EXPECT_EQ((*blocks)[0].FieldData, std::vector<std::string>{"money"});
    // The field's name is the key in the save data, so renaming the field would change the saved
    // form and fail here.
    EXPECT_EQ(SaveGameHandler::WriteBlockValue((*blocks)[0])->dump(), R"({"money":7})");

    const engine::FieldInfo* field = engine::TypeRegistry::Get().Of<MoneyManager>()->FindField("money");
    ASSERT_NE(field, nullptr);
    // Writes through the type registry's field entry, the restoring direction, and so needs the
    // field registered under the same name.
    SaveGameHandler::SetValue(*money, *field, nlohmann::ordered_json(12));
    EXPECT_EQ(money->money, 12);
}

}  // namespace
