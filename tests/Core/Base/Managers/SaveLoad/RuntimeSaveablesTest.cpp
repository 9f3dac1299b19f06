/*
 * Exercises the save handler's list of runtime saveables: how an object gets its type, how a spawn
 * is named, how records are removed, and how the list is written to and rebuilt from JSON.
 * Register puts records straight into the list, while the load tests build their sections by hand.
 * A load spawns a copy from a member's prefabPath, then uses the class name at the front of a
 * block key to find the component that receives the data. A bad member or block is skipped without
 * stopping the others.
 */
#include "tests/Core/Base/Managers/SaveLoad/RuntimeSaveablesFixture.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/SaveObject.h"

#include "tests/Host/CaseName.h"

#include <algorithm>

namespace runtimesaves {
namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::SaveableDataPair;
using Vorlun::Systems::SaveGameHandler;
using json = nlohmann::ordered_json;
using Kind = SaveableDataPair::DataBlockType;

// class + "_" + 32 lower-case hex digits
bool IsBlockKey(const std::string& key, const std::string& prefix) {
    // 33 is the underscore plus 32 digits: with the prefix RS_Probe, 8 characters long, a key must
    // have 41. The length is compared first so that key[prefix.size()] is inside the string.
    if (key.size() != prefix.size() + 33 || key.compare(0, prefix.size(), prefix) != 0 || key[prefix.size()] != '_')
        return false;
    return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()) + 1, key.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A record set straight into the registry, so these tests need no block collection.
void Register(SaveGameHandler& saves, engine::GameObject* obj, const std::string& guid) {
    // An existing probe is reused, so registering the same object twice adds a second record but
    // no second component. The record points to the probe, so destroying the probe leaves the
    // record with nothing to save.
    auto* probe = obj->GetComponent<RuntimeProbe>();
    if (!probe) probe = obj->AddComponent<RuntimeProbe>();
    saves.runtimeSaveables.emplace_back(guid, obj,
                                        std::vector<SaveableDataPair>{{Kind::ISaveable, "RuntimeProbe_k", probe, {}}});
}

TEST_F(RuntimeSaveablesTest, SaveableTypeIsConstantBeforeRuntimeBeforeNone) {
    engine::GameObject* fixed = Spawn("Fixed");
    engine::GameObject* spawned = Spawn("Spawned");
    engine::GameObject* plain = Spawn("Plain");
    saves->constantSaveables.push_back({Kind::ISaveable, "SaveObject_a", fixed->AddComponent<Vorlun::Systems::SaveObject>(), {}});
    Register(*saves, spawned, ProbeGuid);
    Register(*saves, fixed, ProbeGuid);  // listed both ways: the fixed list wins

    EXPECT_EQ(saves->GetSaveableType(fixed), SaveGameHandler::SaveableType::Constant);
    EXPECT_EQ(saves->GetSaveableType(spawned), SaveGameHandler::SaveableType::Runtime);
    EXPECT_EQ(saves->GetSaveableType(plain), SaveGameHandler::SaveableType::None);
    EXPECT_EQ(saves->GetSaveableType(nullptr), SaveGameHandler::SaveableType::None);
}

struct RemoveCase {
    const char* name;
    bool registered;
    bool destroy;
    bool forceDestroy;
    bool destroyed;
};

class RuntimeSaveablesRemoveTest : public RuntimeSaveablesTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RuntimeSaveablesRemoveTest, DropsEveryRecordAndDestroysAsAsked) {
    const RemoveCase& c = GetParam();
    engine::GameObject* obj = Spawn("Dropped");
    engine::GameObject* other = Spawn("Other");
    if (c.registered) {
        Register(*saves, obj, ProbeGuid);
        Register(*saves, obj, CrateGuid);  // two records of one object both go
    }
    Register(*saves, other, ProbeGuid);
    // After the Step obj may be gone, so the final check goes through this Ref rather than the raw
    // pointer.
    engine::Ref<engine::GameObject> held(obj);

    saves->RemoveSaveableObject(obj, c.destroy, c.forceDestroy);
    Step();

    EXPECT_EQ(Named("Dropped") == nullptr, c.destroyed);
    // The record of other must survive in every case: the list shrinks from three to one when obj
    // was registered, and stays at one when it wasn't.
    ASSERT_EQ(saves->runtimeSaveables.size(), 1u);
    EXPECT_EQ(saves->runtimeSaveables[0].Obj.Get(), other);
    EXPECT_EQ(saves->GetSaveableType(held.Get()), SaveGameHandler::SaveableType::None);
}

// Which flag counts depends on registration. In these cases a registered object goes when destroy
// is set, and forceDestroy alone leaves it; an unregistered one goes when forceDestroy is set, and
// destroy alone leaves it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSaveablesRemoveTest,
    ::testing::Values(RemoveCase{"picked up: stays in the world, out of the save", true, false, false, false},
                      RemoveCase{"corpse removed", true, true, true, true},
                      RemoveCase{"registered, only forced", true, false, true, false},
                      RemoveCase{"unregistered, forced", false, false, true, true},
                      RemoveCase{"unregistered, destroy without force", false, true, false, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// The default name is RS_ plus the last part of the template path, so Templates/Probe gives
// RS_Probe; a given name is used as it is, without the prefix.
TEST_F(RuntimeSaveablesTest, SpawnNamesTheCopyAfterItsTemplateOrTheGivenName) {
    engine::GameObject* unnamed =
        saves->InstantiateSaveableReference({ProbeGuid, "Templates/Probe"}, {1, 2, 3}, {0, 90, 0}, "");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->name(), "RS_Probe");
    EXPECT_FLOAT_EQ(unnamed->transform().position().x, 1);
    EXPECT_FLOAT_EQ(unnamed->transform().position().z, 3);
    EXPECT_NEAR(unnamed->transform().eulerAngles().y, 90, 1e-3);

    engine::GameObject* named = saves->InstantiateSaveableReference({ProbeGuid, "Templates/Probe"}, {}, {}, "Spare");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name(), "Spare");

    EXPECT_EQ(saves->InstantiateSaveableReference({"guid-missing", "Templates/Missing"}, {}, {}, ""), nullptr);
    EXPECT_EQ(saves->InstantiateSaveableReference({"guid-none", ""}, {}, {}, ""), nullptr);
}

TEST_F(RuntimeSaveablesTest, SpawnByTemplateNeedsTheTemplateListed) {
    EXPECT_EQ(saves->InstantiateSaveable("Templates/Unlisted", {}, {}, ""), nullptr);
    engine::GameObject* crate = saves->InstantiateSaveable("Templates/Crate", {0, 1, 0}, {}, "");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name(), "RS_Crate");

    // Without the reference list a spawn by template path has nothing to look in and returns null.
    // The count of one below is the crate from before, so the failed call left no second one
    // behind.
    saves->objectReferences.reset();
    EXPECT_EQ(saves->InstantiateSaveable("Templates/Crate", {}, {}, ""), nullptr);
    EXPECT_EQ(CountNamed("RS_Crate"), 1);
}

// Callers have three results to tell apart: no value when the list is empty, a JSON null when it
// has records but none could be written, and an object otherwise.
TEST_F(RuntimeSaveablesTest, SectionIsAbsentForAnEmptyListAndNullWhenEveryRecordIsSkipped) {
    EXPECT_FALSE(saves->WriteRuntimeSaveables().has_value());

    engine::GameObject* noPath = Spawn("NoPath");
    Register(*saves, noPath, "");
    engine::GameObject* lost = Spawn("Lost");
    Register(*saves, lost, ProbeGuid);
    // The object stays but the component its record points to goes; Step completes the destruction
    // before the save.
    engine::Destroy(lost->GetComponent<RuntimeProbe>());
    Step();

    const std::optional<json> section = saves->WriteRuntimeSaveables();
    ASSERT_TRUE(section.has_value());
    EXPECT_TRUE(section->is_null()) << section->dump();
}

TEST_F(RuntimeSaveablesTest, MemberKeyIsTheNameAndAGuidNewAtEverySave) {
    Register(*saves, Spawn("RS_Probe"), ProbeGuid);

    const std::optional<json> first = saves->WriteRuntimeSaveables();
    const std::optional<json> second = saves->WriteRuntimeSaveables();
    ASSERT_TRUE(first && first->is_object() && first->size() == 1u);
    ASSERT_TRUE(second && second->is_object() && second->size() == 1u);
    // The key changes with every save, so it is read from the result; indexing the const json
    // below is only valid with a key that exists.
    const std::string key = first->begin().key();
    EXPECT_TRUE(IsBlockKey(key, "RS_Probe")) << key;
    EXPECT_NE(key, second->begin().key());
    EXPECT_EQ((*first)[key]["prefabPath"], ProbeGuid);
    EXPECT_TRUE((*first)[key]["runtimeData"].is_object());
}

// The part of the block key before the underscore, RuntimeProbe, selects the component; the suffix
// _0123 plays no part in the match.
TEST_F(RuntimeSaveablesTest, RestoreHandsEachBlockToItsComponentByClassName) {
    json section = {{"RS_Probe_00112233445566778899aabbccddeeff",
                     Member(ProbeGuid, {{"RuntimeProbe_0123", Block(0, {{"value", 7}})}})}};

    saves->LoadRuntimeSaveables(section);

    engine::GameObject* copy = Named("Probe");  // the spawn's own name
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<RuntimeProbe>()->value, 7);
    EXPECT_FLOAT_EQ(copy->transform().position().Magnitude(), 0);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Every member here has data, since one without data would be passed over with no message. Four of
// the five have a path that can't be spawned: unknown, not loadable, absent, or a number. Each
// logs once, and the value 2 shows that the one copy came from RS_Probe_2.
TEST_F(RuntimeSaveablesTest, UnknownTemplateIsLoggedAndSkippedTheRestRestored) {
    json section = {{"RS_Gone_1", Member("guid-unknown", {{"RuntimeProbe_1", Block(0, {{"value", 1}})}})},
                    {"RS_Probe_2", Member(ProbeGuid, {{"RuntimeProbe_2", Block(0, {{"value", 2}})}})},
                    {"RS_Broken_3", Member("guid-missing", {{"RuntimeProbe_3", Block(0, {{"value", 3}})}})},
                    {"RS_NoPath_4", {{"runtimeData", {{"RuntimeProbe_4", Block(0, {{"value", 4}})}}}}},
                    {"RS_NumberPath_5", Member("", {{"RuntimeProbe_5", Block(0, {{"value", 5}})}})}};
    section["RS_NumberPath_5"]["prefabPath"] = 5;

    saves->LoadRuntimeSaveables(section);

    EXPECT_EQ(logs.Count("[Runtime Saveable Load] Cannot instantiate null object."), 4) << logs.Dump();
    EXPECT_EQ(CountNamed("Probe"), 1);
    EXPECT_EQ(Named("Probe")->GetComponent<RuntimeProbe>()->value, 2);
}

struct SectionCase {
    const char* name;
    json section;
};

class RuntimeSaveablesNothingTest : public RuntimeSaveablesTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(RuntimeSaveablesNothingTest, SectionWithNothingToMakeCreatesNothing) {
    // The root count is compared with its own starting value because the fixture may already have
    // objects in the scene.
    const size_t before = engine::Runtime::Get().activeScene()->roots().size();
    saves->LoadRuntimeSaveables(GetParam().section);
    EXPECT_EQ(engine::Runtime::Get().activeScene()->roots().size(), before);
    EXPECT_TRUE(saves->runtimeSaveables.empty());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSaveablesNothingTest,
    ::testing::Values(
        SectionCase{"null section", nullptr}, SectionCase{"text section", "runtime"},
        SectionCase{"empty runtime data", {{"RS_Probe_1", {{"prefabPath", ProbeGuid}, {"runtimeData", json::object()}}}}},
        SectionCase{"runtime data not an object", {{"RS_Probe_1", {{"prefabPath", ProbeGuid}, {"runtimeData", 3}}}}},
        SectionCase{"member not an object", {{"RS_Probe_1", json::array({1, 2})}}}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct BlockCase {
    const char* name;
    json block;
    int loads;
};

class RuntimeSaveablesBlockTest : public RuntimeSaveablesTest, public ::testing::WithParamInterface<BlockCase> {};

// A non-empty runtimeData is enough for the copy to be made; the shape of the block decides only
// whether the component is given its data.
TEST_P(RuntimeSaveablesBlockTest, ISaveableBlockIsHandedOverOnlyWithData) {
    saves->LoadRuntimeSaveables({{"RS_Probe_1", Member(ProbeGuid, {{"RuntimeProbe_1", GetParam().block}})}});
    engine::GameObject* copy = Named("Probe");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<RuntimeProbe>()->loads, GetParam().loads);
}

// The block is handed over, once, when block_type is the number 0 and block_data is a non-empty
// object. Type 1 marks single fields and takes another route, so it counts no load even though its
// data is well formed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSaveablesBlockTest,
    ::testing::Values(BlockCase{"with data", {{"block_type", 0}, {"block_data", {{"value", 4}}}}, 1},
                      BlockCase{"empty data", {{"block_type", 0}, {"block_data", json::object()}}, 0},
                      BlockCase{"plain value", {{"block_type", 0}, {"block_data", 5}}, 0},
                      BlockCase{"other type", {{"block_type", 2}, {"block_data", {{"value", 4}}}}, 0},
                      BlockCase{"type as text", {{"block_type", "0"}, {"block_data", {{"value", 4}}}}, 0},
                      BlockCase{"marked-field type", {{"block_type", 1}, {"block_data", {{"value", 4}}}}, 0}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// The class name is cut from the key, so DragSound_1 is reported as DragSound. The spawned copy
// has no such component, and the load goes on to the next block, which sets 9.
TEST_F(RuntimeSaveablesTest, MarkedFieldBlockOfAMissingClassIsLogged) {
    saves->LoadRuntimeSaveables(
        {{"RS_Probe_1", Member(ProbeGuid, {{"DragSound_1", Block(1, {{"isPlayed", true}})},
                                           {"RuntimeProbe_2", Block(0, {{"value", 9}})}})}});
    EXPECT_EQ(logs.Count("[Runtime Saveable Load] DragSound was not found!"), 1) << logs.Dump();
    EXPECT_EQ(Named("Probe")->GetComponent<RuntimeProbe>()->value, 9);
}

// The block carries only a position, so the Destroy setting does not come from the saved data. The
// item is not actually picked up here; only the setting is checked.
TEST_F(RuntimeSaveablesTest, RecreatedWorldItemIsDestroyedWhenPickedUpAgain) {
    saves->LoadRuntimeSaveables(
        {{"RS_Item_1", Member(ItemGuid, {{"SaveObject_1", Block(0, {{"position", {{"x", 1}, {"y", 0}, {"z", 2}}}})}})}});
    engine::GameObject* copy = Named("Item");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<InteractiveItem>()->disableType, InteractiveItem::DisableType::Destroy);
    EXPECT_FLOAT_EQ(copy->transform().position().z, 2);
}

}  // namespace
}  // namespace runtimesaves
