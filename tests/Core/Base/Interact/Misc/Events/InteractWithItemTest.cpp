/*
 * Uses a junction box that asks for a fuse, with a real inventory behind it, and checks the hint,
 * the event, the sound and the items that change hands. The fixture binds the box's event to a
 * probe, lets everything start, then clears the hint text and the recorded audio so that a test
 * sees only its own effects. A use without the item leaves the box unused, while a successful one
 * marks it as used for good. The last two tests cover an event delayed by an animation and a used
 * state restored from a save.
 */
#include "Core/Base/Interact/Misc/Events/InteractWithItem.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/UI/PersistentCall.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"

namespace {

using Vorlun::Systems::InteractWithItem;

// An unscoped enum, so the ids convert to the plain int that itemID holds.
enum : int { Fuse = 0, Cable = 1 };

class InteractWithItemTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // SetUp runs before each test but the registry is shared between them, so the probe type
        // is added only when it is absent.
        if (!engine::TypeRegistry::Get().Of<testtrig::EventProbe>())
            engine::TypeRegistry::Get().Add<testtrig::EventProbe>("TriggerEventProbe");
        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{Fuse, Vorlun::Systems::ItemType::Normal, true}, {Cable, Vorlun::Systems::ItemType::Normal, true}}), 8, 4);
        probe = Spawn("Probe")->AddComponent<testtrig::EventProbe>();
        box = Spawn("JunctionBox");
        target = box->AddComponent<InteractWithItem>();
        target->itemID = Fuse;
        target->hintMessage = "The box needs a fuse";
        target->showNoItemHint = true;
        target->interactSound = engine::AudioClip::Create("FuseIn", 0.5f);
        target->InteractEvent.persistentCalls.emplace_back(engine::Ref<engine::Component>(probe), "Fire",
                                                           engine::PersistentCall::Mode::Void);
        // Components start during this step, so the clearing below has to come after it.
        Step();
        hintText->SetText("");
        engine::AudioSystem::ClearCalls();
    }
    void Use() { box->SendMessage("UseObject"); }

    Vorlun::Systems::Inventory* inventory = nullptr;
    testtrig::EventProbe* probe = nullptr;
    engine::GameObject* box = nullptr;
    InteractWithItem* target = nullptr;
};

TEST_F(InteractWithItemTest, WithoutTheItemItHintsEachTimeAndStaysUnused) {
    for (int i = 0; i < 2; ++i) {
        // Emptied in each round, so the second pass proves that the hint was shown again and not
        // merely left over.
        hintText->SetText("");
        Use();
        EXPECT_EQ(hintText->text(), "The box needs a fuse");
    }
    EXPECT_FALSE(target->isInteracted);
    EXPECT_EQ(probe->fired, 0);
    EXPECT_TRUE(engine::AudioSystem::calls().empty());
}

TEST_F(InteractWithItemTest, WithTheItemItFiresOnceTakesTheItemAndGivesTheOther) {
    testinv::Give(*inventory, Fuse, 2);
    target->removeItem = true;
    target->addOtherItemID = true;
    target->otherItemID = Cable;
    target->otherItemAmount = 3;
    Use();
    // This use must change nothing. The first one takes one of the two fuses and gives three
    // cables; a second effect would leave 0 fuses, 6 cables and two events.
    Use();
    EXPECT_TRUE(target->isInteracted);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(testinv::Carried(*inventory, Fuse), 1);
    EXPECT_EQ(testinv::Carried(*inventory, Cable), 3);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 1u);
}

TEST_F(InteractWithItemTest, ANegativeItemNeverActs) {
    // The fuse is carried, so the refusal can only come from the id. It must also be silent: no
    // hint appears although showNoItemHint is set.
    testinv::Give(*inventory, Fuse, 1);
    target->itemID = -1;
    Use();
    EXPECT_FALSE(target->isInteracted);
    EXPECT_EQ(hintText->text(), "");
}

TEST_F(InteractWithItemTest, TheEventWaitsForTheAnimationToEnd) {
    testinv::Give(*inventory, Fuse, 1);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 0.5f;
    clip->wrapMode = engine::WrapMode::Once;
    auto* lid = Spawn("Lid");
    auto* animation = lid->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(clip, "Open");
    target->animObj = animation;
    target->animName = "Open";
    target->eventAfterAnim = true;
    target->removeItem = true;
    Use();
    EXPECT_TRUE(animation->IsPlaying("Open"));
    // The box counts as used as soon as the animation starts, while the event and the removal of
    // the fuse both wait for its end.
    EXPECT_TRUE(target->isInteracted);
    EXPECT_EQ(probe->fired, 0);
    // The clip lasts 0.5 seconds. At 0.3 the event is still pending and the fuse is still carried;
    // at 0.7 both have been dealt with.
    StepSeconds(0.3);
    EXPECT_EQ(probe->fired, 0);
    EXPECT_EQ(testinv::Carried(*inventory, Fuse), 1);
    StepSeconds(0.4);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(testinv::Carried(*inventory, Fuse), 0);
}

TEST_F(InteractWithItemTest, LoadingAUsedStateFiresTheEventAgainAndHidesTheAnimatedObject) {
    auto* lid = Spawn("Lid");
    target->animObj = lid->AddComponent<engine::Animation>();
    target->disableOnLoad = true;
    // No fuse was given in this test, so the event on load must follow from the saved flag alone,
    // without the inventory check that a use makes.
    target->OnLoad(nlohmann::ordered_json{{"isInteracted", true}});
    EXPECT_TRUE(target->isInteracted);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_FALSE(lid->activeSelf());
    Use();
    EXPECT_EQ(probe->fired, 1);
}

}  // namespace
