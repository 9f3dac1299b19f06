/*
 * Checks that every bundled scene with a save game handler lists exactly the save blocks its
 * components call for. The expected blocks are worked out from the loaded scene and the type
 * registry, then crossed off as the handler's list is walked, so an extra entry and a left-out one
 * both fail. One case runs per entry of the bundled scene list, and a separate test pins that
 * list's names and order.
 */
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Interfaces/ISaveable.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <map>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vorlun::Systems::SaveableDataPair;
using Vorlun::Systems::SaveGameHandler;
using Kind = SaveableDataPair::DataBlockType;

// class + "_" + 32 lower-case hex digits
bool IsBlockKey(const std::string& key, const std::string& prefix) {
    // The length is tested first, which keeps key[prefix.size()] in range. The 33 is the
    // underscore plus 32 digits, so a four-letter prefix needs a key of 37 characters.
    if (key.size() != prefix.size() + 33 || key.compare(0, prefix.size(), prefix) != 0 || key[prefix.size()] != '_')
        return false;
    return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()) + 1, key.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// ValuesIn calls this while the cases are being registered, before any fixture is set up, so it
// has to set the asset root itself.
std::vector<engine::SceneEntry> BundledScenes() {
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    engine::SceneLoader::ReadSceneList("Scenes/SceneList", scenes, error);
    return scenes;
}

// What a scene should list: its components' blocks, judged by the registry of this build.
struct Expected {
    Kind kind;
    std::vector<std::string> fields;
};

// Keyed by component and kind because one component can own two blocks, one for the interface and
// one for its marked fields. Field names keep the order in which the registry visits them, and the
// test compares that order too.
std::map<std::pair<const engine::Component*, Kind>, Expected> SaveableBlocks(const engine::Scene& scene) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    std::map<std::pair<const engine::Component*, Kind>, Expected> out;
    for (const auto& obj : scene.objects()) {
        for (const auto& c : obj->components()) {
            if (dynamic_cast<Vorlun::Systems::ISaveable*>(c.get())) out[{c.get(), Kind::ISaveable}] = {Kind::ISaveable, {}};
            std::vector<std::string> marked;
            registry.ForEachField(*c, [&](const engine::FieldInfo& f, void*) {
                if (f.saveable) marked.push_back(f.name);
            });
            if (!marked.empty()) out[{c.get(), Kind::Attribute}] = {Kind::Attribute, marked};
        }
    }
    return out;
}

class BundledSceneSaveablesTest : public testhost::EngineTest, public ::testing::WithParamInterface<engine::SceneEntry> {};

// The fixed list is kept by scripts/scene_saveables.py; a scene edited without rerunning it fails here.
TEST_P(BundledSceneSaveablesTest, ConstantSaveablesListExactlyTheSceneSaveableComponents) {
    engine::Scene& scene = NewScene(GetParam().name);
    const engine::LoadReport report = engine::SceneLoader::LoadFile(GetParam().file, scene);
    ASSERT_TRUE(report.ok) << report.failure;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();

    const SaveGameHandler* saves = scene.FindObjectOfType<SaveGameHandler>(true);
    if (!saves) GTEST_SKIP() << "no save game in " << GetParam().name;

    auto expected = SaveableBlocks(scene);
    std::set<std::string> keys;
    const engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    for (const SaveableDataPair& block : saves->constantSaveables) {
        SCOPED_TRACE(block.BlockKey);
        const engine::Component* c = block.Instance.Get();
        ASSERT_NE(c, nullptr) << "the block names no component";
        const engine::TypeInfo* info = registry.OfComponent(*c);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(IsBlockKey(block.BlockKey, info->name));
        EXPECT_TRUE(keys.insert(block.BlockKey).second) << "key listed twice";
        // A match is erased below, so a second block for the same component and kind finds nothing
        // and fails here.
        const auto it = expected.find({c, block.BlockType});
        ASSERT_NE(it, expected.end()) << c->gameObject().Path() << " " << info->name << " has no such block";
        EXPECT_EQ(block.FieldData, it->second.fields);
        expected.erase(it);
    }
    // Whatever is still here was not named by any block of the handler.
    for (const auto& [where, block] : expected)
        ADD_FAILURE() << where.first->gameObject().Path() << ": "
                      << registry.OfComponent(*where.first)->name << " is not listed";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BundledSceneSaveablesTest, ::testing::ValuesIn(BundledScenes()),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST(BundledSceneListTest, ListsTheBuiltScenesInBuildOrder) {
    std::vector<std::string> names;
    for (const engine::SceneEntry& entry : BundledScenes()) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Splash", "ShipStartScene", "ShipCrashScene", "StreetScene", "ShipScene",
                                               "OfficeScene", "SceneLoader"}));
}

}  // namespace
