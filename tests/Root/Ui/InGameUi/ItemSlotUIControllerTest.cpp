/*
 * Checks one inventory slot widget on its own, without the bar: selection swaps the background
 * sprite, a null picture hides the item image, and the ad badge follows a flag. The fixture wires
 * the widget by hand and the tests read the results back from the engine components it drives.
 */
#include "Root/Ui/InGameUi/ItemSlotUIController.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Root::Ui::InGameUi::ItemSlotUIController;

// One slot widget: its own background image with the authored sprite, the item picture and the
// ad badge.
class ItemSlotTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        usual = engine::Assets::Load<engine::Sprite>("Sprites/Inventory/SlotFrameEmpty");
        selected = engine::Assets::Load<engine::Sprite>("Sprites/Inventory/SlotSelected");
        item = engine::Assets::Load<engine::Sprite>("Sprites/Items/BrokenCable");
        // Stops the test when a sprite is missing; otherwise the comparisons below could match
        // null with null and pass.
        ASSERT_TRUE(usual && selected && item);
        engine::GameObject* object = Spawn("Slot");
        background = object->AddComponent<engine::Image>();
        // Set before the widget is added, so the authored sprite is in place however early the
        // widget looks for it.
        background->sprite = usual;
        slot = object->AddComponent<ItemSlotUIController>();
        slot->selectedSprite = selected;
        picture = Spawn("Item", object)->AddComponent<engine::Image>();
        slot->slotImage = picture;
        badge = Spawn("Ad", object);
        badge->SetActive(false);
        slot->adImage = badge;
    }

    std::shared_ptr<engine::Sprite> usual, selected, item;
    engine::Image* background = nullptr;
    engine::Image* picture = nullptr;
    engine::GameObject* badge = nullptr;
    ItemSlotUIController* slot = nullptr;
};

TEST_F(ItemSlotTest, SelectionSwapsTheBackgroundAndBackToTheAuthoredSprite) {
    // Selected in the frame that made it, before its start: the authored sprite is still known.
    slot->ChangeSelect(true);
    EXPECT_EQ(background->sprite, selected);
    Step();
    slot->ChangeSelect(false);
    EXPECT_EQ(background->sprite, usual);
    slot->ChangeSelect(true);
    // A repeated selection must not take the selected sprite for the authored one, or the next
    // deselect would restore the wrong picture.
    slot->ChangeSelect(true);
    EXPECT_EQ(background->sprite, selected);
    slot->ChangeSelect(false);
    EXPECT_EQ(background->sprite, usual);
}

TEST_F(ItemSlotTest, PictureIsHiddenWithoutASpriteAndTheBadgeFollowsSetAd) {
    Step();
    slot->SetImage(item);
    EXPECT_TRUE(picture->enabled());
    EXPECT_EQ(picture->sprite, item);
    slot->SetImage(nullptr);
    // Hiding disables the Image component, while the badge is switched through its whole object,
    // hence enabled() here and activeSelf() below.
    EXPECT_FALSE(picture->enabled());

    slot->SetAd(true);
    EXPECT_TRUE(badge->activeSelf());
    slot->SetAd(false);
    EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
