/*
 * Checks the held items as they are set up in the bundled start scene rather than in a rig built
 * by the test. SetUp loads the scene through the runtime and finds its item switcher. The first
 * test then pins the order of the list and the settings of its items, and the second draws one
 * item through the switcher and waits for its clip to take effect.
 */
#include "Core/Base/ArmsItems/Item/CandleItem.h"
#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"
#include "Core/Base/ArmsItems/Item/LanternItem.h"
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/ArmsItems/Weapon/MeleeController.h"
#include "Core/Base/ArmsItems/Weapon/WeaponController.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Rendering/Light.h"

#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlun::Player;

// The ship's start scene as it ships: the rig with its managers around it.
class HeldItemsRigTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // The scene is loaded by name, so the bundled scene list must be in use first. A fatal
        // failure in SetUp keeps the test body from running, so the tests may use switcher
        // unchecked.
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        engine::Runtime& rt = engine::Runtime::Get();
        ASSERT_TRUE(rt.LoadSceneNow("ShipStartScene"));
        Step(2);
        switcher = rt.FindObjectOfType<ItemSwitcher>(true);
        ASSERT_NE(switcher, nullptr);
    }
    ItemSwitcher* switcher = nullptr;
};

// The bundled rig's switcher lists the seven held items in their fixed order, each with its model
// as the first child, and the scene loads without a complaint.
TEST_F(HeldItemsRigTest, TheBundledRigHoldsTheSevenItemsInOrder) {
    ASSERT_EQ(switcher->ItemList.size(), 7u);
    auto item = [&](int i) { return switcher->ItemList[static_cast<size_t>(i)].Get(); };
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(item(i), nullptr) << i;
        ASSERT_GT(item(i)->childCount(), 0) << i;
        // The scene starts empty-handed: every item waits hidden.
        EXPECT_FALSE(item(i)->GetChild(0)->activeSelf()) << item(i)->name();
    }
    auto* stunGun = item(0)->GetComponent<WeaponController>();
    ASSERT_NE(stunGun, nullptr);
    EXPECT_EQ(stunGun->weaponType, WeaponController::WeaponType::StunGun);
    EXPECT_EQ(stunGun->weaponSettings.electricityConsuming, 10);
    EXPECT_NE(item(1)->GetComponent<FlashlightItem>(), nullptr);
    auto* revolver = item(2)->GetComponent<WeaponController>();
    ASSERT_NE(revolver, nullptr);
    EXPECT_EQ(revolver->weaponType, WeaponController::WeaponType::Semi);
    EXPECT_EQ(revolver->bulletSettings.bulletsPerMag, 6);
    // The mask has one bit for each layer, and a clear bit leaves that layer out: 1u << 2 is 4 and
    // 1u << 9 is 512.
    EXPECT_EQ(revolver->raycastMask & (1u << 2), 0u) << "trigger volumes stay outside the shot";
    EXPECT_EQ(revolver->raycastMask & (1u << 9), 0u) << "the player's own body too";
    auto* crowbar = item(3)->GetComponent<MeleeController>();
    ASSERT_NE(crowbar, nullptr);
    EXPECT_EQ(crowbar->AttackDamage.x, 20);
    EXPECT_EQ(crowbar->AttackDamage.y, 35);
    auto* battery = item(4)->GetComponent<FlashlightItem_Old>();
    ASSERT_NE(battery, nullptr);
    // The inventory ID is separate from the position in the list: this item is at index 4 with ID
    // 5, the candle at index 6 with ID 9.
    EXPECT_EQ(battery->FlashlightInventoryID, 5);
    EXPECT_NE(item(5)->GetComponent<LanternItem>(), nullptr);
    auto* candle = item(6)->GetComponent<CandleItem>();
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(candle->InventoryID, 9);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The battery flashlight's draw clip switches it on through the model's event relay.
TEST_F(HeldItemsRigTest, DrawingTheBundledBatteryFlashlightSwitchesItOn) {
    auto* battery = switcher->ItemList[4].Get()->GetComponent<FlashlightItem_Old>();
    ASSERT_NE(battery, nullptr);
    // Nothing is held and nothing is drawn by itself at the start, so a light that is on later was
    // switched on by the draw below.
    EXPECT_EQ(switcher->currentItem, -1);
    EXPECT_FALSE(switcher->startWithCurrentItem);
    switcher->SelectSwitcherItem(4);
    // isSelected turns true when the draw is over, by which time the clip's event must have fired.
    ASSERT_TRUE(RunUntil([&] { return battery->isSelected; }, 120, "the draw ends"));
    EXPECT_TRUE(battery->isOn);
    EXPECT_TRUE(battery->LightObject.Get()->enabled());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
