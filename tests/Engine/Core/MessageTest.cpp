/*
 * Checks two ways of notifying code: messages sent to components by method name, and Event
 * subscriptions. A name reaches a component through the methods its Reflect registers, so SetUp
 * registers Door and Lamp before messages are sent. Receivers write to the shared received list,
 * which shows who was called and in what order, while the event tests keep their own local
 * records.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> received;

class Door : public engine::Component {
public:
    void UseObject() { received.push_back("door:" + gameObject().name()); }
    void ApplyDamage(int amount) { received.push_back("damage:" + std::to_string(amount)); }
    static void Reflect(engine::TypeBuilder<Door>& type) {
        type.Method("UseObject", &Door::UseObject).Method("ApplyDamage", &Door::ApplyDamage);
    }
};

class Lamp : public engine::Component {
public:
    void UseObject() { received.push_back("lamp"); }
    bool IsLit() const { return true; }
    static void Reflect(engine::TypeBuilder<Lamp>& type) {
        type.Method("UseObject", &Lamp::UseObject).Method("IsLit", &Lamp::IsLit);
    }
};

class MessageTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Get().Add<Door>("MsgDoor");
        engine::TypeRegistry::Get().Add<Lamp>("MsgLamp");
        received.clear();
    }
};

TEST_F(MessageTest, SendReachesEveryReceiverInComponentOrderAndMissingReceiverIsNoError) {
    auto* o = Spawn("Cabinet");
    o->AddComponent<Door>();
    o->AddComponent<Lamp>();
    o->SendMessage("UseObject");
    // Neither component registers this name, so the message passes without a call or an error.
    o->SendMessage("Interact");
    EXPECT_EQ(received, (std::vector<std::string>{"door:Cabinet", "lamp"}));
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(MessageTest, ArgumentsConvertAndWrongTypesAreRefused) {
    auto* o = Spawn("Zombie");
    o->AddComponent<Door>();
    o->SendMessage("ApplyDamage", 25);
    o->SendMessage("ApplyDamage", 12.9f);  // converts to int
    // A number is converted, with 12.9 cut to 12, but text is not: the method is not called and
    // the mismatch is logged.
    o->SendMessage("ApplyDamage", std::string("lots"));
    EXPECT_EQ(received, (std::vector<std::string>{"damage:25", "damage:12"}));
    EXPECT_TRUE(logs.Contains("wrong type"));
}

TEST_F(MessageTest, UpwardsAndBroadcastFollowTheHierarchyAndSkipInactive) {
    auto* root = Spawn("Root");
    auto* mid = Spawn("Mid", root);
    auto* leaf = Spawn("Leaf", mid);
    auto* off = Spawn("Off", root);
    for (auto* o : {root, mid, leaf, off}) o->AddComponent<Door>();
    off->SetActive(false);
    leaf->SendMessageUpwards("UseObject");
    // Sending upwards begins with the object itself, then visits each parent in turn.
    EXPECT_EQ(received, (std::vector<std::string>{"door:Leaf", "door:Mid", "door:Root"}));
    received.clear();
    root->BroadcastMessage("UseObject");
    // Broadcasting visits a parent before its children. Off has a Door too, but is missing because
    // it is inactive.
    EXPECT_EQ(received, (std::vector<std::string>{"door:Root", "door:Mid", "door:Leaf"}));
}

TEST_F(MessageTest, NamedMemberReadThroughTheRegistry) {
    auto* lamp = Spawn("Lamp")->AddComponent<Lamp>();
    engine::Variant result;
    // The return value tells whether the call was made, and the method's own result comes back
    // through the last argument.
    ASSERT_TRUE(engine::TypeRegistry::Get().Call(*lamp, "IsLit", {}, &result));
    EXPECT_EQ(std::get<bool>(result), true);
    EXPECT_FALSE(engine::TypeRegistry::Get().Call(*lamp, "Missing"));
}

TEST(EventTest, DispatchOrderAndChangesDuringDispatchApplyAfterIt) {
    engine::Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Unsubscribe(second);  // still called this time
        // A handler added during a dispatch waits for the next one, so Invoke(1) records just a1
        // and b1.
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    e.Invoke(2);
    // By now b is gone and the first late handler has joined, giving a2 and late2. The late
    // handler added during this dispatch waits again.
    EXPECT_EQ(calls[0], "a2");
    EXPECT_EQ(calls[1], "late2");
}

class EventOwnerTest : public testhost::EngineTest {};

TEST_F(EventOwnerTest, SubscriptionBoundToADestroyedComponentIsNeverCalled) {
    engine::Event<> textsLoaded;
    auto* listener = Spawn("Label")->AddComponent<Lamp>();
    int calls = 0;
    // Naming the listener as owner ties the subscription to its lifetime, so no explicit
    // unsubscribe is needed.
    textsLoaded.Subscribe(*listener, [&] { ++calls; });
    textsLoaded.Invoke();
    engine::Destroy(&listener->gameObject());
    Step();
    textsLoaded.Invoke();
    EXPECT_EQ(calls, 1);
    // The dead subscription is dropped from the count as well as skipped.
    EXPECT_EQ(textsLoaded.Count(), 0);
}

}  // namespace
