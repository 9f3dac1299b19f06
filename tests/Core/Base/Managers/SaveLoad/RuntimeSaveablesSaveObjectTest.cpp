/*
 * Checks how a SaveObject turns its object's state into a JSON block and back, and how the
 * reference list spawns templates. The saveType decides both directions: OnSave writes only the
 * members of that type, and OnLoad leaves alone what the type doesn't cover, as the Position test
 * shows. These tests call the component directly, without the save handler's section around the
 * block. The closing tests turn to its visibility switches and to the lookup between GUIDs and
 * template paths.
 */
#include "tests/Core/Base/Managers/SaveLoad/RuntimeSaveablesFixture.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/SaveObject.h"

#include "tests/Host/CaseName.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <vector>

namespace runtimesaves {
namespace {

using Vorlun::Systems::SaveObject;
using json = nlohmann::ordered_json;

// ordered_json keeps members in insertion order, so comparing these vectors checks the order as
// well as the names; a default nlohmann::json would sort them by key.
std::vector<std::string> Keys(const json& j) {
    std::vector<std::string> out;
    for (const auto& [k, v] : j.items()) out.push_back(k);
    return out;
}

struct KeysCase {
    const char* name;
    SaveObject::SaveType type;
    std::vector<std::string> keys;
};

class RuntimeSaveablesSaveObjectKeysTest : public RuntimeSaveablesTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(RuntimeSaveablesSaveObjectKeysTest, WritesTheMembersOfItsTypeInOrder) {
    engine::GameObject* crate = engine::SceneLoader::InstantiateTemplate("Templates/Crate");
    ASSERT_NE(crate, nullptr);
    auto* save = crate->GetComponent<SaveObject>();
    save->saveType = GetParam().type;

    const std::optional<json> block = save->OnSave();
    // An empty key list means that OnSave must return no block at all. The early return matters
    // because the checks below dereference the optional.
    if (GetParam().keys.empty()) {
        EXPECT_FALSE(block.has_value());
        return;
    }
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(Keys(*block), GetParam().keys);
    // Position and Rotation blocks have no active_state, and a const json must not be indexed with
    // a key it lacks, hence the test before reading it.
    if (block->contains("active_state")) {
        EXPECT_EQ(Keys((*block)["active_state"]), (std::vector<std::string>{"renderer", "activeSelf"}));
    }
}

// The first three keys are those of the plain Transform type; seven rigidbody_ members follow, ten
// in all.
const std::vector<std::string> Rigid = {"active_state",        "position",          "angles",
                                        "rigidbody_kinematic", "rigidbody_gravity", "rigidbody_mass",
                                        "rigidbody_drag",      "rigidbody_angdrag", "rigidbody_freeze",
                                        "rigidbody_velocity"};

// Casting 9 gives a saveType that has no members to write. CaseName builds the test names because
// GoogleTest allows only letters, digits and underscores there, and some of these names contain
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSaveablesSaveObjectKeysTest,
    ::testing::Values(KeysCase{"transform", SaveObject::SaveType::Transform, {"active_state", "position", "angles"}},
                      KeysCase{"transform and body", SaveObject::SaveType::TransformRigidbody, Rigid},
                      KeysCase{"position", SaveObject::SaveType::Position, {"position"}},
                      KeysCase{"rotation", SaveObject::SaveType::Rotation, {"angles"}},
                      KeysCase{"active", SaveObject::SaveType::ObjectActive, {"active_state"}},
                      KeysCase{"unknown value", static_cast<SaveObject::SaveType>(9), {}}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(RuntimeSaveablesTest, PositionTypeRestoresOnlyThePosition) {
    engine::GameObject* obj = Spawn("Lamp");
    auto* save = obj->AddComponent<SaveObject>();
    save->saveType = SaveObject::SaveType::Position;
    obj->transform().SetPosition({4, 0.5f, -2});

    // 4, 0.5 and -2 are exact in binary floating point, so the whole text can be compared without
    // rounding noise.
    const json block = *save->OnSave();
    EXPECT_EQ(block.dump(), R"({"position":{"x":4.0,"y":0.5,"z":-2.0}})");

    obj->transform().SetPosition({});
    // The block also offers a 90 degree turn and an inactive state; a Position SaveObject must
    // leave both alone, so the angle stays 0 and the object active. Whole numbers are accepted as
    // coordinates too.
    save->OnLoad({{"position", {{"x", 1}, {"y", 2}, {"z", 3}}},
                  {"angles", {{"x", 0}, {"y", 90}, {"z", 0}}},
                  {"active_state", {{"activeSelf", false}}}});
    EXPECT_FLOAT_EQ(obj->transform().position().x, 1);
    EXPECT_FLOAT_EQ(obj->transform().position().y, 2);
    EXPECT_FLOAT_EQ(obj->transform().position().z, 3);
    EXPECT_NEAR(obj->transform().eulerAngles().y, 0, 1e-3);
    EXPECT_TRUE(obj->activeSelf());
}

TEST_F(RuntimeSaveablesTest, TransformAndBodyComeBackFromTheirBlock) {
    engine::GameObject* crate = engine::SceneLoader::InstantiateTemplate("Templates/Crate");
    ASSERT_NE(crate, nullptr);
    auto* body = crate->GetComponent<engine::Rigidbody>();
    crate->transform().SetPosition({2, 1, 5});
    crate->transform().SetEulerAngles({0, 45, 0});
    crate->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 20;
    body->drag = 0.5f;
    body->angularDrag = 0.25f;
    body->SetFreezeRotation(true);
    body->SetVelocity({0, -1, 2});
    // The saveType isn't set here, so the test relies on the Crate template carrying one that
    // covers the body.
    const json block = *crate->GetComponent<SaveObject>()->OnSave();

    // A second crate receives the block, so values still sitting in the first one can't satisfy
    // the checks.
    engine::GameObject* copy = engine::SceneLoader::InstantiateTemplate("Templates/Crate");
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<SaveObject>()->OnLoad(block);
    auto* copyBody = copy->GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(copy->transform().position().z, 5);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 45, 1e-3);
    EXPECT_FALSE(copy->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(copyBody->isKinematic);
    EXPECT_FALSE(copyBody->useGravity);
    EXPECT_FLOAT_EQ(copyBody->mass, 20);
    EXPECT_FLOAT_EQ(copyBody->drag, 0.5f);
    EXPECT_FLOAT_EQ(copyBody->angularDrag, 0.25f);
    EXPECT_TRUE(copyBody->freezeRotation());
    EXPECT_FLOAT_EQ(copyBody->velocity().z, 2);
}

// Three bad shapes go in one after another: an empty object, a position with text for x beside a
// number for active_state, and an array instead of an object. None may throw or alter what is
// checked, so x stays 1 and the object active.
TEST_F(RuntimeSaveablesTest, DamagedOrEmptyBlockMovesNothing) {
    engine::GameObject* obj = Spawn("Prop");
    auto* save = obj->AddComponent<SaveObject>();
    obj->transform().SetPosition({1, 1, 1});
    save->OnLoad(json::object());
    save->OnLoad({{"position", {{"x", "far"}, {"y", 0}, {"z", 0}}}, {"active_state", 3}});
    save->OnLoad(json::array({1, 2}));
    EXPECT_FLOAT_EQ(obj->transform().position().x, 1);
    EXPECT_TRUE(obj->activeSelf());
}

TEST_F(RuntimeSaveablesTest, RendererSwitchesGoThroughAWorldItemWhenThereIsOne) {
    engine::GameObject* prop = Spawn("Prop");
    auto* mesh = prop->AddComponent<engine::MeshRenderer>();
    auto* collider = prop->AddComponent<engine::BoxCollider>();
    auto* save = prop->AddComponent<SaveObject>();
    save->RendererDisable();
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(collider->enabled());
    save->RendererEnable();
    EXPECT_TRUE(mesh->enabled());
    EXPECT_TRUE(collider->enabled());

    // With a world item present the item does the hiding instead: its child is deactivated too,
    // while the plain prop above had its own renderer and collider switched.
    engine::GameObject* item = engine::SceneLoader::InstantiateTemplate("Templates/Item");
    ASSERT_NE(item, nullptr);
    engine::GameObject* child = Spawn("Model", item);
    item->GetComponent<SaveObject>()->RendererDisable();
    EXPECT_FALSE(child->activeSelf());  // the item's own hiding, which also hides its children
    EXPECT_FALSE(item->GetComponent<engine::Collider>()->enabled());

    save->DisableObject();
    EXPECT_FALSE(prop->activeSelf());
    save->EnableObject();
    EXPECT_TRUE(prop->activeSelf());
}

TEST_F(RuntimeSaveablesTest, ReferencesTakeTheFirstMatchAndSpawnAtThePose) {
    references->References.push_back({ProbeGuid, "Templates/Crate"});  // a later duplicate loses
    EXPECT_EQ(references->GetObjectReference(ProbeGuid)->Object, "Templates/Probe");
    EXPECT_FALSE(references->GetObjectReference("GUID-PROBE").has_value());  // exact texts
    EXPECT_TRUE(references->HasReference(CrateGuid));
    EXPECT_TRUE(references->HasReferenceTemplate("Templates/Item"));
    EXPECT_FALSE(references->HasReferenceTemplate("Templates/Unlisted"));

    engine::GameObject* probe =
        references->Instantiate(ProbeGuid, {1, 0, 2}, engine::Quaternion::Euler({0, 90, 0}));
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(probe->GetComponent<RuntimeProbe>(), nullptr);
    EXPECT_FLOAT_EQ(probe->transform().position().z, 2);
    EXPECT_NEAR(probe->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(references->Instantiate("guid-unknown", {}, engine::Quaternion::Identity()), nullptr);

    // This lookup runs from path to GUID. Templates/Crate is now listed twice, under CrateGuid and
    // in the ProbeGuid entry added above, and the earlier CrateGuid wins.
    auto result = references->InstantiateTemplate("Templates/Crate", {0, 3, 0}, engine::Quaternion::Identity());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Reference.GUID, CrateGuid);
    ASSERT_NE(result->Instantiation, nullptr);
    EXPECT_FLOAT_EQ(result->Instantiation->transform().position().y, 3);
    EXPECT_FALSE(references->InstantiateTemplate("Templates/Missing", {}, engine::Quaternion::Identity()).has_value());
    EXPECT_FALSE(references->InstantiateTemplate("Templates/Unlisted", {}, engine::Quaternion::Identity()).has_value());
}

}  // namespace
}  // namespace runtimesaves
