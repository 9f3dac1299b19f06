/*
 * Tests scrap lying in the world: using it moves it into the inventory and hides it, a full
 * inventory refuses it, and a reopened scene hides what was already taken. The inventory is static
 * state that outlives a scene, so scrap objects are matched to it by id alone. The last test
 * covers how those ids are generated.
 */
#include "Root/Hints/Scripts/ScrapController.h"

#include "Root/Scrap/Scripts/InventoryManager.h"
#include "tests/Root/Scrap/ScrapFixture.h"

#include "Engine/Storage/Guid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Root::Hints::Scripts::ScrapController;
using Root::Scrap::Scripts::InventoryManager;
using testscrap::Messages;
using testscrap::Telemetry;
using Kind = Root::Scrap::Scripts::Models::InventoryItemType;

using Pairs = std::vector<std::pair<std::string, std::string>>;

class ScrapControllerTest : public testscrap::ScrapTest {};

TEST_F(ScrapControllerTest, TakesScrapWhileASlotIsFreeAndTellsThePlayerWhenFull) {
    ScrapController* a = Scrap("a");
    ScrapController* b = Scrap("b");
    ScrapController* c = Scrap("c");
    // Lets the scene start run before the scraps are used.
    Step();

    // The use arrives as a message by name, so renaming the handler would break this without a
    // compile error.
    a->gameObject().SendMessage("UseObject");
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(QuickMessages(), (Messages{{"Pickup", "PICKED UP"}}));
    b->gameObject().SendMessage("UseObject");
    EXPECT_FALSE(b->gameObject().activeSelf());

    c->gameObject().SendMessage("UseObject");
    EXPECT_TRUE(c->gameObject().activeSelf()) << "the scrap stays in the world";
    // Two pickups leave a single "PICKED UP" entry; the refusal adds its own under another key.
    EXPECT_EQ(QuickMessages(), (Messages{{"Pickup", "PICKED UP"}, {"MaxItemCount", "YOU CAN'T TAKE MORE SCRAP"}}));
    EXPECT_EQ(Telemetry(), (Pairs{{"PickupScrap", "a"}, {"PickupScrap", "b"}, {"FindScrapButInventoryFull", "c"}}));
    ASSERT_EQ(InventoryManager::InventoryItems().size(), 2u);

    // Recycling empties both slots, so the scrap refused before can now be taken and is the only
    // item held.
    InventoryManager::ConvertScrapToSilver();
    c->gameObject().SendMessage("UseObject");
    EXPECT_FALSE(c->gameObject().activeSelf()) << "recycling frees the slots";
    EXPECT_EQ(InventoryManager::InventoryItems().size(), 1u);
}

// A scene that opens again builds new scrap objects from the same data: their ids decide.
TEST_F(ScrapControllerTest, CarriedAndRecycledScrapHideAtSceneStartUntilDeathLaysTheCarriedBack) {
    InventoryManager::SetInventorySlotsCount(3);
    for (const char* id : {"r1", "r2"}) ASSERT_TRUE(InventoryManager::TryTakeItem({Kind::Scrap, id}));
    InventoryManager::ConvertScrapToSilver();
    ASSERT_TRUE(InventoryManager::TryTakeItem({Kind::Scrap, "carried"}));

    // Opens a fresh scene with the same four ids and returns which scraps are still shown after
    // the first step, in the order of the list.
    auto openScene = [this] {
        NewScene("Street");
        std::vector<ScrapController*> scraps;
        for (const char* id : {"r1", "r2", "carried", "lying"}) scraps.push_back(Scrap(id));
        Step();
        std::vector<bool> shown;
        for (ScrapController* s : scraps) shown.push_back(s->gameObject().activeSelf());
        return shown;
    };
    // r1 and r2 were recycled and "carried" is in the inventory, so only "lying" is shown.
    EXPECT_EQ(openScene(), (std::vector<bool>{false, false, false, true}));
    // Death puts carried scrap back into the world, while recycled scrap stays gone: only the
    // third flag changes.
    InventoryManager::OnDead();
    EXPECT_EQ(openScene(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(ScrapControllerTest, TheEditorResetGivesEachScrapItsOwnHyphenatedId) {
    ScrapController* a = Scrap("");
    ScrapController* b = Scrap("");
    a->Reset();
    b->Reset();
    // A hyphenated GUID has 32 hex digits and 4 hyphens, 36 characters in all, with the first
    // hyphen after eight digits, at index 8.
    EXPECT_EQ(a->scrapId.size(), 36u);
    EXPECT_EQ(a->scrapId[8], '-');
    EXPECT_TRUE(engine::Guid::Parse(a->scrapId).has_value()) << a->scrapId;
    EXPECT_NE(a->scrapId, b->scrapId);
}

}  // namespace
