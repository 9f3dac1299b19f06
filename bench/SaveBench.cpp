/*
 * Times saving and restoring a level built in code, each beside a twin that does only the JSON
 * step on the same document. A save collects the document from the handler and turns it into text;
 * a restore has that text placed in the handler's JSON manager and then applied by
 * LoadSerializedData. The distance between a benchmark and its twin is therefore the handler's own
 * share. Each benchmark builds its level anew and resets the runtime at the end, after which the
 * handler must not be used.
 */
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/Managers/SaveLoad/Autosave.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryScriptable.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/ObjectivesScriptable.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "bench/BenchScenes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace Vorlun::Systems {
// The document and the stored text, as a save and a restore reach them.
struct SaveGameHandlerTestAccess {
    static nlohmann::ordered_json Document(const SaveGameHandler& h, bool allData) { return h.CollectDocument(allData); }
    // Stands in for reading a save from disk: the text goes straight to the JSON manager, so the
    // restore benchmark writes no file of its own.
    static void SetStoredText(SaveGameHandler& h, std::string text) { h.jsonManager_->jsonString = std::move(text); }
};
}  // namespace Vorlun::Systems

namespace {

using Vorlun::Systems::SaveGameHandler;
using Vorlun::Systems::SaveGameHandlerTestAccess;
using Json = nlohmann::ordered_json;

constexpr int FixedSaveables = 300;
constexpr int Slots = 24;

// A level in code: the player, 24 slots with 16 stacks, 40 objectives and 300 fixed saveable volumes.
SaveGameHandler* BuildLevel() {
    bench::SetUpGameOnce();
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.CreateScene("BenchLevel");
    auto* helper = rt.CreateObject("Serialization")->AddComponent<Kestrane::Helpers::SerializationHelper>();
    helper->serializationSettings = std::make_shared<Kestrane::Helpers::SerializationSettings>();
    engine::GameObject* player = rt.CreateObject("Player");
    player->AddComponent<Vorlun::Player::PlayerController>();
    player->AddComponent<Vorlun::Player::HealthManager>();
    engine::GameObject* rig = rt.CreateObject("CameraRig", player);
    rig->AddComponent<Vorlun::Systems::ScriptManager>();
    rig->AddComponent<Vorlun::Player::MouseLook>();
    rig->AddComponent<Vorlun::Player::ItemSwitcher>();

    engine::GameObject* manager = rt.CreateObject("GameManager");
    // The manager stays inactive while its components are added and filled, so that they come to
    // life with their assets, slot settings and saveables in place. Anything they need at start-up
    // belongs before SetActive(true) below.
    manager->SetActive(false);
    auto objectivesAsset = std::make_shared<Vorlun::Systems::ObjectivesScriptable>();
    for (int id = 0; id < 40; ++id) {
        Vorlun::Systems::Objective record;
        record.objectiveID = id;
        record.completeCount = 2;
        objectivesAsset->Objectives.push_back(record);
    }
    auto* objectives = manager->AddComponent<Vorlun::Systems::ObjectiveManager>();
    objectives->SceneObjectives = objectivesAsset;
    auto database = std::make_shared<Vorlun::Systems::InventoryScriptable>();
    database->ItemDatabase.resize(20);
    // IDs equal the index, 0 to 19, which covers the items 1 to 16 put into slots further down.
    for (int i = 0; i < 20; ++i) database->ItemDatabase[static_cast<size_t>(i)].ID = i;
    auto* inventory = manager->AddComponent<Vorlun::Systems::Inventory>();
    inventory->inventoryDatabase = database;
    inventory->settings.SlotAmount = Slots;
    inventory->settings.SlotsInRow = 6;
    auto* save = manager->AddComponent<SaveGameHandler>();
    for (int i = 0; i < FixedSaveables; ++i) {
        auto* volume = rt.CreateObject("Autosave " + std::to_string(i))->AddComponent<Vorlun::Systems::Autosave>();
        // Every third volume counts as saved, 100 of the 300, so the document holds both values.
        volume->isSaved = i % 3 == 0;
        // Starting at 100000 gives each volume a distinct key of equal length, up to
        // Autosave_100299. The pair refers to the volume itself, which lives in the scene until
        // the runtime is reset.
        save->constantSaveables.emplace_back(Vorlun::Systems::SaveableDataPair::DataBlockType::Attribute,
                                             "Autosave_" + std::to_string(100000 + i), volume,
                                             std::vector<std::string>{"isSaved"});
    }
    manager->SetActive(true);
    // Slot 0 gets item 1 and slot 15 gets item 16, which leaves eight of the 24 slots empty.
    for (int i = 0; i < 16; ++i) inventory->AddItemToSlot(i, i + 1, 1);
    // Ten of the 40 objectives are handed out; the other thirty remain only in the asset.
    for (int id = 0; id < 10; ++id) objectives->AddObjective(id, 0, false);
    // One frame lets the new objects start before a save or restore touches them.
    rt.Frame(1.0f / 60);
    return save;
}

void BM_LevelSave(benchmark::State& state) {
    SaveGameHandler* save = BuildLevel();
    for (auto _ : state) {
        // The document is collected again in every pass, so gathering the values is timed along
        // with writing them out.
        std::string text = SaveGameHandlerTestAccess::Document(*save, true).dump(2);
        benchmark::DoNotOptimize(text.data());
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_LevelSave)->Unit(benchmark::kMicrosecond);

void BM_LevelSaveJsonOnly(benchmark::State& state) {
    SaveGameHandler* save = BuildLevel();
    // Collected once outside the loop. The indent of 2 below matches BM_LevelSave, so both produce
    // the same kind of text.
    const Json document = SaveGameHandlerTestAccess::Document(*save, true);
    for (auto _ : state) {
        std::string text = document.dump(2);
        benchmark::DoNotOptimize(text.data());
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_LevelSaveJsonOnly)->Unit(benchmark::kMicrosecond);

void BM_LevelRestore(benchmark::State& state) {
    SaveGameHandler* save = BuildLevel();
    // The text comes from this very level, so the restore finds matching objects and applies
    // values they already had when it was taken.
    const std::string text = SaveGameHandlerTestAccess::Document(*save, true).dump(2);
    SaveGameHandlerTestAccess::SetStoredText(*save, text);
    int sinceFrame = 0;
    for (auto _ : state) {
        // Gathering and serialising are finished by now; what is timed is the parsing of the
        // stored text and its application to the level.
        save->LoadSerializedData(std::nullopt);
        // The restore's timed routines wait for a frame; run one now and then, untimed.
        if (++sinceFrame == 64) {
            state.PauseTiming();
            engine::Runtime::Get().Frame(1.0f / 60);
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_LevelRestore)->Unit(benchmark::kMicrosecond);

void BM_LevelRestoreJsonOnly(benchmark::State& state) {
    SaveGameHandler* save = BuildLevel();
    const std::string text = SaveGameHandlerTestAccess::Document(*save, true).dump(2);
    for (auto _ : state) {
        // The last argument turns exceptions off: malformed text would give a discarded value
        // instead of throwing.
        Json parsed = Json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(parsed.size());
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_LevelRestoreJsonOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
