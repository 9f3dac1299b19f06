/*
 * Checks the small helpers shared by the game code: singleton lookup, random draws, angles and
 * ranges, object paths, bracketed tokens in texts, and member access by registered name. Inventory
 * is a sample manager that serves both the singleton and the reflection tests. Most cases call a
 * static helper and compare its result directly. The input text test also needs a facade and
 * follows it from absent, through not ready, to ready.
 */
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/InputTypes.h"
#include "Core/Helpers/MinMaxValue.h"
#include "Core/Helpers/RandomHelper.h"
#include "Core/Helpers/ReflectionUtil.h"
#include "Core/Helpers/Singleton.h"
#include "Root/Common/TransformHelper.h"
#include "Core/Helpers/Utilities.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"

#include <gtest/gtest.h>

namespace {

using Kestrane::Utility::Utilities;

class Inventory : public Singleton<Inventory> {
public:
    int slots = 4;
    // The registered strings are what a ReflectName is matched against, so renaming one here
    // breaks the lookup in the reflection test even though the code still compiles.
    static void Reflect(engine::TypeBuilder<Inventory>& type) {
        type.Field("slots", &Inventory::slots);
        type.Method("Clear", &Inventory::Clear);
    }
    void Clear() { slots = 0; }
};

class HelpersTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        engine::TypeRegistry::Get().Add<Inventory>("Inventory");
    }
};

TEST_F(HelpersTest, SingletonFindsInactiveManagersAndSearchesAgainAfterDestroy) {
    // HasReference reports what is already known and does not search, while Instance searches and
    // logs when it finds nothing.
    EXPECT_FALSE(Inventory::HasReference());
    EXPECT_EQ(Inventory::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains("The singleton reference to a Inventory does not found!"));

    auto* first = Spawn("First");
    auto* inv = first->AddComponent<Inventory>();
    first->SetActive(false);
    EXPECT_EQ(Inventory::Instance(), inv);
    engine::Destroy(first);
    // Destruction takes effect in the step. The remembered reference then counts as absent, which
    // makes the next Instance call search again and find the second manager.
    Step();
    EXPECT_FALSE(Inventory::HasReference());
    auto* second = Spawn("Second")->AddComponent<Inventory>();
    EXPECT_EQ(Inventory::Instance(), second);
}

TEST_F(HelpersTest, RandomHelperNeverRepeats) {
    Kestrane::Helpers::RandomHelper one, two, zero;
    // The upper bound is exclusive, so Range(0, 1) has 0 as its sole value and must repeat it.
    // With two values, avoiding the previous one forces a strict alternation, here beginning with
    // 1. An empty range gives 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(one.Range(0, 1), 0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(two.Range(0, 2));
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(zero.Range(0, 0), 0);
    for (int i = 0; i < 50; ++i) EXPECT_NE(Utilities::RandomUnique(0, 3, 1), 1);
    // Nine values are asked of a range that holds five, and the result has each once instead of
    // padding or looping on. It is sorted because the order is random.
    auto all = Utilities::RandomArray(0, 5, 9);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(HelpersTest, MinMaxAnglesAndRanges) {
    Kestrane::Helpers::MinMaxValue r(5, 2);
    EXPECT_TRUE(r.Flipped());
    EXPECT_EQ(r.ToVector2(), (engine::Vector2{2, 5}));
    EXPECT_EQ(r.Flip().value, 2);
    // A single full turn is added or taken off: -400 + 360 is -40, and 725 - 360 is 365, which is
    // still above a full circle. Callers cannot count on a result within 360 after several turns.
    EXPECT_FLOAT_EQ(Utilities::FixAngle(-400), -40);
    EXPECT_FLOAT_EQ(Utilities::FixAngle(725), 365);
    // Both ends of the range are excluded.
    EXPECT_FALSE(Utilities::IsInRange({0, 1}, 0));
    EXPECT_FALSE(Utilities::IsInRange({0, 1}, 1));
    // Layer numbers wrap at 32 bits: 35 - 32 is 3, so layer 35 matches the mask with bit 3 set.
    EXPECT_TRUE(Utilities::CompareLayer(1 << 3, 35));

    auto* me = Spawn("Me");
    EXPECT_EQ(Utilities::RealSignedAngle(me->transform(), {0, 0, 5}), 0);
    EXPECT_EQ(Utilities::RealSignedAngle(me->transform(), {5, 0, 0}), 90);
    EXPECT_EQ(Utilities::RealSignedAngle(me->transform(), {-5, 0, 0}), -90);
    // Directly behind, -180 and 180 are the same direction, so the sign is left open.
    EXPECT_EQ(std::abs(Utilities::RealSignedAngle(me->transform(), {0, 0, -5})), 180);
}

TEST_F(HelpersTest, PathsAndTaggedAncestors) {
    auto* root = Spawn("Root");
    root->SetTag("Door");
    auto* mid = Spawn("Mid", root);
    auto* leaf = Spawn("Leaf", mid);
    leaf->SetTag("Door");
    // An object without a parent gives the text "null" instead of its own name, although the
    // root's name does appear in the path of a descendant.
    EXPECT_EQ(Utilities::GameObjectPath(*root), "null");
    EXPECT_EQ(Utilities::GameObjectPath(*leaf), "Root/Mid/Leaf");
    // The search starts at the parent: the leaf has the tag itself but is skipped, and the
    // untagged Mid is passed over on the way to the root.
    EXPECT_EQ(Root::Common::Helpers::TransformHelper::GetParentWithTag("Door", leaf->transform()), &root->transform());
    EXPECT_EQ(Root::Common::Helpers::TransformHelper::GetParentWithTag("Door", root->transform()), nullptr);
}

TEST_F(HelpersTest, BracketTextsAreLiteral) {
    // A text without a token comes back whole, so a caller cannot tell it from a token by the
    // result alone. With several tokens the first one is returned.
    EXPECT_EQ(Utilities::RegexBetween("no token here", '{', '}'), "no token here");
    EXPECT_EQ(Utilities::RegexBetween("a {b} {c}", '{', '}'), "b");
    EXPECT_EQ(Utilities::RegexBetweens("[x] and [y]", '[', ']'), (std::vector<std::string>{"x", "y"}));
    // Empty brackets are not a token and stay in the text.
    EXPECT_EQ(Utilities::RegexReplace("press [Use] or [Fire] []", '[', ']', "F"), "press F or F []");
    EXPECT_TRUE(Utilities::RegexMatch("costs {value} silver", '{', '}', "value"));
    EXPECT_FALSE(Utilities::RegexMatch("costs {v.lue} silver", '{', '}', "va.ue"));  // no pattern characters
    EXPECT_EQ(Utilities::RegexReplaceTag("{value}/{value}", '{', '}', "value", "3"), "3/3");
    EXPECT_TRUE(Utilities::RegexMatchWord("The USE key", "use"));
    // The word must stand alone; case is ignored, but "use" inside "reuse" does not count.
    EXPECT_FALSE(Utilities::RegexMatchWord("reuse", "use"));
    EXPECT_EQ(Utilities::GetBetween("Hold {Use} to open", '{', '}'), "Use");
    EXPECT_EQ(Utilities::ReplacePart("{a} then {a}", '{', '}', "x"), "x then x");
    EXPECT_EQ(Utilities::TitleCase("left stick XML"), "Left Stick XML");
}

TEST_F(HelpersTest, ActionNamesInTextsShowTheirKey) {
    EXPECT_EQ(Utilities::GetStringWithInput("Press [Use]", '[', ']', '[', ']'), "Press [Use]");  // no facade
    InputHandler* h = MakeFacade();
    EXPECT_EQ(Utilities::GetStringWithInput("Press [Use]", '[', ']', '[', ']'), "Press [Use]");  // not ready
    RunUntil([] { return InputHandler::InputIsInitialized(); }, 10);
    // The shown key depends on the active device, so it is set by hand here. An action that does
    // not exist leaves the text as it was, as does input that is not ready.
    h->activeDevice = Device::MouseKeyboard;
    EXPECT_EQ(Utilities::GetStringWithInput("Press [Use]", '[', ']', '[', ']'), "Press [F]");
    EXPECT_EQ(Utilities::GetStringWithInput("Press [Fly]", '[', ']'), "Press [Fly]");
}

TEST_F(HelpersTest, ReflectionUtilUsesRegisteredMembers) {
    auto* inv = Spawn("Inv")->AddComponent<Inventory>();
    Kestrane::Utility::ReflectionUtil::Reflection field;
    field.Instance = inv;
    field.ReflectName = "slots";
    ASSERT_TRUE(Kestrane::Utility::ReflectionUtil::Setup(field));
    EXPECT_EQ(std::get<int>(Kestrane::Utility::ReflectionUtil::Get(field)), 4);
    EXPECT_TRUE(Kestrane::Utility::ReflectionUtil::Set(field, {engine::Variant(7)}));
    EXPECT_EQ(inv->slots, 7);

    Kestrane::Utility::ReflectionUtil::Reflection method = field;
    // The copy comes from a reflection already set up for the field, so Setup has to look the
    // member up again. Slots going from 7 to 0 shows that Set now calls Clear.
    method.ReflectType = Kestrane::Utility::ReflectionUtil::ReflectType::Method;
    method.ReflectName = "Clear";
    ASSERT_TRUE(Kestrane::Utility::ReflectionUtil::Setup(method));
    EXPECT_TRUE(Kestrane::Utility::ReflectionUtil::Set(method, {}));
    EXPECT_EQ(inv->slots, 0);

    Kestrane::Utility::ReflectionUtil::Reflection missing = field;
    // The copied flag is true from the field's setup; clearing it lets the last check show that a
    // failed Setup leaves it false.
    missing.IsSettedUp = false;
    missing.ReflectName = "nothing";
    EXPECT_FALSE(Kestrane::Utility::ReflectionUtil::Setup(missing));
    EXPECT_FALSE(missing.IsSettedUp);
}

}  // namespace
