#include "tests/Core/Base/Managers/SaveLoad/RuntimeSaveablesFixture.h"

#include "Core/Base/DynamicObjects/BreakableObject.h"
#include "Core/Base/Triggers/Events/ObjectSpawner.h"

namespace runtimesaves {
namespace {

using Vorlun::Systems::SaveGameHandler;
using json = nlohmann::ordered_json;

// What the world spawns in play has no place in the scene's data: the save game must write it
// with its own state and bring it back where it was.
class SpawnedSavesTest : public RuntimeSaveablesTest {
protected:
    // `at`: where the spawn went; the save keeps a place only through a SaveObject, which this
    // template lacks, so the place is checked on the spawn.
    void ExpectSavedAndRecreated(const engine::Vector3& at) {
        engine::GameObject* spawned = nullptr;
        for (engine::GameObject* root : engine::Runtime::Get().activeScene()->roots())
            if (root->GetComponent<RuntimeProbe>() && !root->IsPendingDestroy()) spawned = root;
        ASSERT_NE(spawned, nullptr) << "nothing was spawned";
        EXPECT_EQ(saves->GetSaveableType(spawned), SaveGameHandler::SaveableType::Runtime);
        EXPECT_FLOAT_EQ(spawned->transform().position().x, at.x);
        EXPECT_FLOAT_EQ(spawned->transform().position().y, at.y);
        EXPECT_FLOAT_EQ(spawned->transform().position().z, at.z);
        spawned->GetComponent<RuntimeProbe>()->value = 7;

        const std::optional<json> section = saves->WriteRuntimeSaveables();
        ASSERT_TRUE(section && section->size() == 1u) << (section ? section->dump() : "none");
        EXPECT_EQ(section->begin().value()["prefabPath"], ProbeGuid);

        saves->RemoveSaveableObject(spawned, true, true);
        Step();
        saves->LoadRuntimeSaveables(*section);
        engine::GameObject* copy = Named("Probe");
        ASSERT_NE(copy, nullptr) << "re-created from the save";
        EXPECT_EQ(copy->GetComponent<RuntimeProbe>()->value, 7);
        EXPECT_EQ(saves->GetSaveableType(copy), SaveGameHandler::SaveableType::Runtime);
        EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    }
};

TEST_F(SpawnedSavesTest, WhatASpawnerSpawnsIsSavedAndRecreated) {
    engine::GameObject* point = Spawn("SpawnPoint");
    point->transform().SetPosition({2, 1, 5});
    auto* spawner = point->AddComponent<Vorlun::Systems::ObjectSpawner>();
    spawner->spawnType = Vorlun::Systems::ObjectSpawner::SpawnType::ByEvent;
    spawner->SpawnObjects = {{ProbeGuid, "Templates/Probe"}};
    Step();
    spawner->Spawn();
    ExpectSavedAndRecreated({2, 1, 5});
}

TEST_F(SpawnedSavesTest, WhatABrokenCrateDropsIsSavedAndRecreated) {
    engine::GameObject* pieces = Spawn("CratePieces");
    pieces->SetActive(false);
    engine::GameObject* crate = Spawn("Crate");
    crate->transform().SetPosition({-6, 0, 5});
    engine::GameObject* center = Spawn("Center", crate);
    center->transform().SetPosition({-6, 0.4f, 5});
    auto* breakable = crate->AddComponent<Vorlun::Systems::BreakableObject>();
    breakable->BrokenPrefab = pieces;
    breakable->Center = center;
    breakable->SpawnObjectInside = true;
    breakable->ObjectsInside = {{ProbeGuid, "Templates/Probe"}};
    breakable->ObjectHealth = 30;
    Step();
    breakable->ApplyDamage(30);
    ExpectSavedAndRecreated({-6, 0.4f, 5});
}

}  // namespace
}  // namespace runtimesaves
