/*
 * Runs spawned objects through a full cycle: the handler spawns and registers an object, writes
 * its section as JSON, and builds a fresh copy from that section. The tests tell the two apart by
 * name, since the handler's spawn is called RS_Item and the restored copy Item. They share the
 * registry in saves, so an original that is not removed first still counts beside its copy.
 */
#include "tests/Core/Base/Managers/SaveLoad/RuntimeSaveablesFixture.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/SaveObject.h"

namespace runtimesaves {
namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::SaveableDataPair;
using Vorlun::Systems::SaveGameHandler;
using json = nlohmann::ordered_json;

TEST_F(RuntimeSaveablesTest, DroppedItemIsBackWhereItLayAfterSaveAndRestore) {
    engine::GameObject* dropped =
        saves->InstantiateSaveableReference({ItemGuid, "Templates/Item"}, {3, 0, 4}, {0, 90, 0}, "");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->name(), "RS_Item");
    ASSERT_EQ(saves->GetSaveableType(dropped), SaveGameHandler::SaveableType::Runtime);

    const std::optional<json> section = saves->WriteRuntimeSaveables();
    ASSERT_TRUE(section && section->is_object() && section->size() == 1u) << (section ? section->dump() : "none");
    const json& member = section->begin().value();
    EXPECT_EQ(member["prefabPath"], ItemGuid);
    const json& data = member["runtimeData"];
    ASSERT_EQ(data.size(), 1u) << data.dump();  // the world item wrote no block of its own here
    EXPECT_EQ(data.begin().key().rfind("SaveObject_", 0), 0u);
    EXPECT_EQ(data.begin().value()["block_type"], 0);

    // Both flags together destroy the registered original, and Step lets the destruction finish;
    // otherwise the lookup below could still find it.
    saves->RemoveSaveableObject(dropped, true, true);
    Step();
    ASSERT_EQ(Named("RS_Item"), nullptr);

    saves->LoadRuntimeSaveables(*section);
    engine::GameObject* copy = Named("Item");
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 3);
    EXPECT_FLOAT_EQ(copy->transform().position().z, 4);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(copy->GetComponent<InteractiveItem>()->disableType, InteractiveItem::DisableType::Destroy);
    // Registered again, so the next save writes it too.
    EXPECT_EQ(saves->GetSaveableType(copy), SaveGameHandler::SaveableType::Runtime);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The original is left in place, so after the load the registry holds two records: index 0 is the
// original and index 1 the copy, with one Data entry for each of its two blocks.
TEST_F(RuntimeSaveablesTest, BothBlocksOfASpawnedObjectComeBack) {
    engine::GameObject* probe = saves->InstantiateSaveableReference({ProbeGuid, "Templates/Probe"}, {}, {}, "");
    ASSERT_NE(probe, nullptr);
    probe->GetComponent<RuntimeProbe>()->value = 12;
    probe->GetComponent<RuntimeFlag>()->isPlayed = true;
    const json section = *saves->WriteRuntimeSaveables();

    saves->LoadRuntimeSaveables(section);
    engine::GameObject* copy = Named("Probe");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<RuntimeProbe>()->value, 12);
    EXPECT_TRUE(copy->GetComponent<RuntimeFlag>()->isPlayed);
    ASSERT_EQ(saves->runtimeSaveables.size(), 2u);
    EXPECT_EQ(saves->runtimeSaveables[1].PrefabPath, ProbeGuid);
    EXPECT_EQ(saves->runtimeSaveables[1].Data.size(), 2u);
}

// An empty runtimeData object is still written for the record, but the load makes no object from
// it, so the single record left is the one added by hand here.
TEST_F(RuntimeSaveablesTest, ObjectWhoseBlockSavesNothingIsWrittenEmptyAndNotRecreated) {
    engine::GameObject* silent = Spawn("RS_Silent");
    auto* probe = silent->AddComponent<RuntimeProbe>();
    probe->saveNothing = true;
    saves->runtimeSaveables.emplace_back(
        ProbeGuid, silent,
        std::vector<SaveableDataPair>{{SaveableDataPair::DataBlockType::ISaveable, "RuntimeProbe_k", probe, {}}});

    const json section = *saves->WriteRuntimeSaveables();
    ASSERT_EQ(section.size(), 1u);
    EXPECT_EQ(section.begin().value()["runtimeData"], json::object());

    saves->LoadRuntimeSaveables(section);
    EXPECT_EQ(Named("Probe"), nullptr);
    EXPECT_EQ(saves->runtimeSaveables.size(), 1u);
}

// Registration depends on the spawned object having saveable blocks: without them the spawn still
// succeeds, but no record is made and a save has no section at all.
TEST_F(RuntimeSaveablesTest, SpawnWithoutBlocksIsNotRegistered) {
    engine::GameObject* bare = saves->InstantiateSaveableReference({BareGuid, "Templates/Bare"}, {}, {}, "");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(saves->GetSaveableType(bare), SaveGameHandler::SaveableType::None);
    EXPECT_FALSE(saves->WriteRuntimeSaveables().has_value());
    EXPECT_TRUE(logs.Contains("There are no saveables in specified object!")) << logs.Dump();
}

TEST_F(RuntimeSaveablesTest, PickedUpItemStaysButLeavesTheNextSave) {
    engine::GameObject* dropped = saves->InstantiateSaveableReference({ItemGuid, "Templates/Item"}, {1, 0, 1}, {}, "");
    ASSERT_NE(dropped, nullptr);
    // With both flags false only the record goes; the object itself must outlive the Step, as the
    // lookup for the same pointer shows.
    saves->RemoveSaveableObject(dropped, false, false);
    Step();
    EXPECT_EQ(Named("RS_Item"), dropped);
    EXPECT_FALSE(saves->WriteRuntimeSaveables().has_value());
}

}  // namespace
}  // namespace runtimesaves
