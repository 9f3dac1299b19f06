/*
 * Checks the terminal that opens the equipment store. A UseObject message shows the window, queues
 * OpenEquipmentComputer and moves the tutorial from step 5 to 6. When no window is assigned, the
 * terminal logs one error and does none of this.
 */
#include "Root/Equipment/Scripts/EquipmentComputerController.h"

#include "Root/Train/Scripts/TrainManager.h"

#include "tests/Root/Equipment/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using Root::Equipment::Scripts::EquipmentComputerController;
using Root::Scrap::Scripts::InventoryManager;
using Root::Train::Scripts::TrainManager;

using EquipmentComputerControllerTest = StoreTest;

TEST_F(EquipmentComputerControllerTest, UsingTheTerminalOpensTheStoreAndPassesTheStoreStep) {
    auto* terminal = Spawn("Computer")->AddComponent<EquipmentComputerController>();
    terminal->equipmentUIController = window;
    TrainManager::SetCurrentStep(5);
    InventoryManager::SetSilverCount(10);
    // Sent by method name, so renaming UseObject would still compile but would break this call.
    terminal->gameObject().SendMessage("UseObject");
    Step();

    EXPECT_TRUE(windowObject->activeSelf());
    ASSERT_EQ(Events("OpenEquipmentComputer").size(), 1u);
    EXPECT_EQ(Events("OpenEquipmentComputer")[0].SubType, "");
    EXPECT_EQ(TrainManager::CurrentStep(), 6);
    // The store's HUD lines are read after a step, once the opened window has had a frame to print
    // them.
    EXPECT_EQ(Count("hud: StoreSilver: 10"), 1);
    EXPECT_EQ(Count("hud: Store flashlight: 0 stars, cost 10, ads 0/3"), 1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(EquipmentComputerControllerTest, ATerminalWithoutItsWindowSaysSoAndReportsNoOpening) {
    auto* terminal = Spawn("Computer")->AddComponent<EquipmentComputerController>();
    TrainManager::SetCurrentStep(5);
    terminal->gameObject().SendMessage("UseObject");
    Step();

    EXPECT_FALSE(windowObject->activeSelf());
    EXPECT_TRUE(Events("OpenEquipmentComputer").empty());
    // The tutorial must not move past the store step when the player never saw the store.
    EXPECT_EQ(TrainManager::CurrentStep(), 5);
    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("\"Computer\" has no equipmentUIController")) << logs.Dump();
}

}  // namespace
