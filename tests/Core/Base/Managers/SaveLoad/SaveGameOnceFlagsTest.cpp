#include "Core/Base/Animation/AnimationPlayEvent.h"
#include "Core/Base/DragRigidbody/DragSound.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/ItemEvent.h"
#include "Core/Base/Triggers/Events/ObjectSpawner.h"
#include "tests/Core/Base/Managers/SaveLoad/SaveGameScene.h"

#include "Engine/Rendering/MeshRenderer.h"

#include <gtest/gtest.h>

namespace testsave {
namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::SaveableDataPair;

// The level's once-only objects and a world item, each listed in the scene's fixed blocks under
// the same keys in every build of the scene, as the bundled scenes list them.
class OnceFlagsSaveTest : public SaveGameTest {
protected:
    void BuildLevel() {
        dragSound = Spawn("Barrel")->AddComponent<Vorlun::Systems::DragSound>();
        animation = Spawn("HoldWater")->AddComponent<Vorlun::Systems::AnimationPlayEvent>();
        spawner = Spawn("Spawner")->AddComponent<Vorlun::Systems::ObjectSpawner>();
        spawner->spawnType = Vorlun::Systems::ObjectSpawner::SpawnType::ByEvent;
        engine::GameObject* radio = Spawn("Radio");
        radio->AddComponent<engine::MeshRenderer>();
        item = radio->AddComponent<InteractiveItem>();
        item->itemType = InteractiveItem::ItemType::GenericItem;
        item->disableType = InteractiveItem::DisableType::None;
        itemEvent = radio->AddComponent<Vorlun::Systems::ItemEvent>();
        BuildScene(8, [&] {
            using Type = SaveableDataPair::DataBlockType;
            save->constantSaveables = {
                {Type::Attribute, "DragSound_k", dragSound, {"isPlayed"}},
                {Type::Attribute, "AnimationPlayEvent_k", animation, {"isPlayed"}},
                {Type::Attribute, "ObjectSpawner_k", spawner, {"isSpawned"}},
                {Type::Attribute, "ItemEvent_k", itemEvent, {"eventExecuted"}},
                {Type::ISaveable, "InteractiveItem_k", item, {}},
            };
        });
    }

    Vorlun::Systems::DragSound* dragSound = nullptr;
    Vorlun::Systems::AnimationPlayEvent* animation = nullptr;
    Vorlun::Systems::ObjectSpawner* spawner = nullptr;
    Vorlun::Systems::ItemEvent* itemEvent = nullptr;
    InteractiveItem* item = nullptr;
};

// Played sounds and animations, a spawner that spawned, an item event that fired and an item taken
// from examine that stays examine-only are all still so after a save file is read back: none of
// them happens twice.
TEST_F(OnceFlagsSaveTest, OnceOnlyStateAndTheExamineOnlyKindComeBackFromASaveFile) {
    if (!StoreHasFiles()) GTEST_SKIP() << "the JSON store reads no files yet";
    BuildLevel();
    dragSound->isPlayed = true;
    animation->isPlayed = true;
    spawner->isSpawned = true;
    itemEvent->eventExecuted = true;
    item->itemType = InteractiveItem::ItemType::OnlyExamine;  // as a take from examine leaves it
    Json document = SaveGameHandlerTestAccess::Document(*save, true);
    ASSERT_TRUE(document.contains("saveablesData")) << document.dump();
    WriteSave("Save1.sav", document.dump(2));

    NewScene();
    StartsWith(1, "Save1.sav", "TestScene");
    BuildLevel();
    ASSERT_EQ(item->itemType, InteractiveItem::ItemType::GenericItem) << "the new scene starts as authored";
    RunUntil([&] { return save->lastSave == "Save1.sav"; }, 30, "the restore");
    EXPECT_TRUE(dragSound->isPlayed);
    EXPECT_TRUE(animation->isPlayed);
    EXPECT_TRUE(spawner->isSpawned);
    EXPECT_TRUE(itemEvent->eventExecuted);
    EXPECT_EQ(item->itemType, InteractiveItem::ItemType::OnlyExamine);

    int fired = 0;
    itemEvent->InteractEvent.AddListener([&fired] { ++fired; });
    itemEvent->OnItemEvent();
    EXPECT_EQ(fired, 0) << "the event fired before the save";
    EXPECT_EQ(logs.Dump().find("the authored state is kept"), std::string::npos) << logs.Dump();
}

}  // namespace
}  // namespace testsave
