/*
 * Exercises the relay that turns an animation clip's event into calls on other components. Bind
 * adds name-to-method entries to the relay on the model, SendEvent fires those whose name matches,
 * and a probe on the parent item counts what arrives. The first test calls SendEvent directly; the
 * second lets a playing clip call it by name.
 */
#include "Core/Base/Animation/AnimationEvent.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/TypeRegistry.h"

#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Vorlun::Systems::AnimationEvent;

// Counts the calls it receives by name.
class EventProbe : public engine::Component {
public:
    int on = 0;
    int off = 0;
    void On() { ++on; }
    void Off() { ++off; }
    static void Reflect(engine::TypeBuilder<EventProbe>& type) {
        type.Method("On", &EventProbe::On);
        type.Method("Off", &EventProbe::Off);
    }
};

class AnimationEventTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs before each test while the registry is shared by them, so the type is added
        // only if it is not there yet.
        if (!engine::TypeRegistry::Get().Of<EventProbe>()) engine::TypeRegistry::Get().Add<EventProbe>("AnimationEventProbe");
        NewScene();
        item = Spawn("Item");
        probe = item->AddComponent<EventProbe>();
        model = Spawn("Model", item);
        relay = model->AddComponent<AnimationEvent>();
    }

    // Appends a new entry without looking for one of the same name, so two entries may share a
    // name and both fire.
    void Bind(const std::string& name, const std::string& method) {
        AnimationEvent::AnimEvents entry;
        entry.EventCallName = name;
        entry.CallEvent.persistentCalls.emplace_back(engine::Ref<engine::Component>(probe), method,
                                                     engine::PersistentCall::Mode::Void);
        relay->AnimationEvents.push_back(entry);
    }

    engine::GameObject* item = nullptr;
    engine::GameObject* model = nullptr;
    EventProbe* probe = nullptr;
    AnimationEvent* relay = nullptr;
};

TEST_F(AnimationEventTest, FiresEveryEntryOfTheNameAndNoOther) {
    Bind("Light", "On");
    Bind("Dark", "Off");
    Bind("Light", "On");
    relay->SendEvent("Light");
    // Two of the three entries are named Light, so one send makes two calls.
    EXPECT_EQ(probe->on, 2);
    EXPECT_EQ(probe->off, 0);
    relay->SendEvent("Nothing");
    EXPECT_EQ(probe->on, 2);
    EXPECT_EQ(probe->off, 0);
}

// A clip's event reaches a component on the model's parent through the relay.
TEST_F(AnimationEventTest, AClipEventOnTheModelReachesTheItemAbove) {
    Bind("FlashlightOn", "On");
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 0.4f;
    clip->wrapMode = engine::WrapMode::Once;
    engine::AnimationEvent event;
    event.time = 0.2f;
    event.function = "SendEvent";
    event.argType = "string";
    event.stringParameter = "FlashlightOn";
    clip->events.push_back(event);
    auto* animation = model->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(clip, "Draw");
    Step();
    ASSERT_TRUE(animation->Play("Draw"));
    // Half a second passes the event at 0.2 s and the clip's end at 0.4 s; with wrap mode Once the
    // event comes a single time.
    StepSeconds(0.5);
    EXPECT_EQ(probe->on, 1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
