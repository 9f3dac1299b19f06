/*
 * Steps animators through small state machines, built in code or read from JSON, and checks which
 * state they reach and what they call on the way. Builder functions put the controller data
 * together; once resolved, it goes to an Animator on a spawned object before the first Step. State
 * behaviours write their enters and exits into one shared log, while animation events reach a
 * component that records its calls. Unless a test changes it, a frame lasts 0.125 s, which is
 * exact in binary, so the frame on which a state ends can be counted.
 */
#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Assets.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Controller = engine::AnimatorController;

// One enter or exit as a behaviour saw it. Both kinds go into the same list so that their order is
// kept; exit is true for OnStateExit.
struct EnterRecord {
    std::string object, behaviour, state;
    float length;
    bool loop;
    int layer;
    bool exit;
};
// Static because behaviours belong to the controller data and hold no link to the fixture. The log
// outlives each test, so SetUp has to clear it.
std::vector<EnterRecord>& Entered() {
    static std::vector<EnterRecord> log;
    return log;
}

// Logs its own Name with the object's, so records stay apart when one controller, and so one
// probe, serves two animators. Name is reflected so that JSON can set it.
class EnterProbe : public engine::StateMachineBehaviour {
public:
    std::string Name;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override {
        Entered().push_back({animator.gameObject().name(), Name, state.name, state.length, state.loop, layer, false});
    }
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override {
        Entered().push_back({animator.gameObject().name(), Name, state.name, state.length, state.loop, layer, true});
    }
    static void Reflect(engine::TypeBuilder<EnterProbe>& type) {
        type.Base<engine::StateMachineBehaviour>();
        type.Field("Name", &EnterProbe::Name);
    }
};

// Receives animation events. An event names its function as text, which is why both methods are
// registered in Reflect under the names the tests use.
class EventSink : public engine::Component {
public:
    std::vector<std::string> calls;
    void Footstep() { calls.push_back("Footstep"); }
    void Hit(int amount) { calls.push_back("Hit " + std::to_string(amount)); }
    static void Reflect(engine::TypeBuilder<EventSink>& type) {
        type.Method("Footstep", &EventSink::Footstep);
        type.Method("Hit", &EventSink::Hit);
    }
};

Controller::Transition To(std::string to, std::vector<Controller::Condition> conditions = {}) {
    Controller::Transition t;
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}
Controller::Condition When(std::string parameter, std::string mode = "If", float threshold = 0) {
    Controller::Condition c;
    c.parameter = std::move(parameter);
    c.mode = std::move(mode);
    c.threshold = threshold;
    return c;
}
Controller::State State(std::string name, float length, bool loop = false) {
    Controller::State s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}
Controller::Parameter Param(std::string name, std::string type) {
    Controller::Parameter p;
    p.name = std::move(name);
    p.type = std::move(type);
    return p;
}

class AnimatorTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAnimationTypes();
        engine::InstallAnimation();
        engine::TypeRegistry::Get().Add<EnterProbe>("EnterProbe");
        engine::TypeRegistry::Get().Add<EventSink>("EventSink");
        Entered().clear();
        frameDelta = 0.125f;
    }
    // Idle (loop 1 s) -> Fire on trigger "Shoot"; Fire (0.5 s) -> Idle at its end; any state ->
    // Hurt on trigger "Hit"; Hurt -> Idle on bool "Recovered".
    std::shared_ptr<Controller> Gun() {
        auto c = std::make_shared<Controller>();
        c->parameters = {Param("Shoot", "Trigger"), Param("Hit", "Trigger"), Param("Recovered", "Bool"),
                         Param("Speed", "Float"), Param("Ammo", "Int")};
        Controller::Layer base;
        base.name = "Base Layer";
        base.entryState = "Idle";
        auto idle = State("Idle", 1, true);
        idle.transitions = {To("Fire", {When("Shoot")})};
        auto fire = State("Fire", 0.5f);
        auto back = To("Idle");
        // Exit time is a fraction of the state's length, so 1 means the full 0.5 s of Fire.
        back.hasExitTime = true;
        back.exitTime = 1;
        fire.transitions = {back};
        auto hurt = State("Hurt", 2);
        hurt.transitions = {To("Idle", {When("Recovered")})};
        // Tests reach into this list by index: 0 is Idle, 1 is Fire, 2 is Hurt. Keep the order.
        base.states = {idle, fire, hurt};
        base.anyStateTransitions = {To("Hurt", {When("Hit")})};
        c->layers = {base};
        EXPECT_TRUE(c->Resolve());
        return c;
    }
    // The controller is set before any Step, and the animator enters its entry state in the first
    // one. sink points at the newest object's component, so a second call replaces it.
    engine::Animator* Animated(std::shared_ptr<Controller> c, const char* name = "Gun") {
        auto* o = Spawn(name);
        sink = o->AddComponent<EventSink>();
        auto* a = o->AddComponent<engine::Animator>();
        a->controller = std::move(c);
        return a;
    }
    std::string Current(engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
    EventSink* sink = nullptr;
};

TEST_F(AnimatorTest, TriggersFireTheirTransitionOnceAndAreConsumed) {
    auto* a = Animated(Gun());
    Step();
    EXPECT_EQ(Current(a), "Idle");
    a->SetTrigger("Shoot");
    // A trigger reads as set until a transition uses it, so this is true before the Step and false
    // after it.
    EXPECT_TRUE(a->GetBool("Shoot"));
    Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Fire"));
    EXPECT_FALSE(a->GetBool("Shoot")) << "consumed";

    // A reset trigger fires nothing.
    Step(4);
    EXPECT_EQ(Current(a), "Idle");
    a->SetTrigger("Shoot");
    a->ResetTrigger("Shoot");
    // Three frames are enough to notice a trigger that was wrongly kept: Fire needs four frames to
    // end, so the animator would still be in it.
    Step(3);
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeLeavesAStateWhenItsNormalisedTimeIsReached) {
    auto* a = Animated(Gun());
    Step();
    a->SetTrigger("Shoot");
    Step();
    ASSERT_EQ(Current(a), "Fire");
    // Three frames are 0.375 s, and 0.375 / 0.5 = 0.75, short of the exit time. The next frame
    // reaches 1.0 and leaves.
    Step(3);
    EXPECT_EQ(Current(a), "Fire");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).loop);
    Step();
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsApplyFromEveryStateButNotToThemselves) {
    auto* a = Animated(Gun());
    Step();
    a->SetTrigger("Shoot");
    Step();
    a->SetTrigger("Hit");
    Step();
    EXPECT_EQ(Current(a), "Hurt") << "from Fire";
    a->SetTrigger("Hit");
    // Hurt lasts 2 s, so two frames give 0.25 / 2 = 0.125. Entering it again would have restarted
    // that time.
    Step(2);
    EXPECT_EQ(Current(a), "Hurt");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f) << "not re-entered";
    EXPECT_TRUE(a->GetBool("Hit")) << "a transition that was skipped does not consume the trigger";
}

TEST_F(AnimatorTest, AtMostOneTransitionPerLayerPerFrameInDeclaredOrder) {
    // The layer names no entry state, so it starts in the first one listed, A. "Go" stays true
    // throughout, so A and B could both be left on any frame.
    auto c = std::make_shared<Controller>();
    c->parameters = {Param("Go", "Bool")};
    Controller::Layer base;
    base.name = "Base";
    auto first = State("A", 1);
    first.transitions = {To("B", {When("Go")}), To("C", {When("Go")})};
    auto second = State("B", 1);
    second.transitions = {To("C", {When("Go")})};
    base.states = {first, second, State("C", 1)};
    c->layers = {base};
    ASSERT_TRUE(c->Resolve());
    auto* a = Animated(c);
    a->SetBool("Go", true);
    // One frame both enters A and takes its first transition. Stopping at B shows the limit, since
    // B could go on to C at once.
    Step();
    EXPECT_EQ(Current(a), "B") << "the first passing transition, and only one";
    Step();
    EXPECT_EQ(Current(a), "C");
    EXPECT_TRUE(a->GetBool("Go")) << "bools are not consumed";
}

TEST_F(AnimatorTest, TransitionsWithADurationEnterAtTheStartAndExitAtTheEnd) {
    auto c = Gun();
    // A blend of 0.25 s, which is two frames.
    c->layers[0].states[0].transitions[0].duration = 0.25f;
    auto probe = std::make_shared<EnterProbe>();
    probe->Name = "fire";
    c->layers[0].states[1].behaviours.push_back({probe});
    auto idleProbe = std::make_shared<EnterProbe>();
    idleProbe->Name = "idle";
    c->layers[0].states[0].behaviours.push_back({idleProbe});
    auto* a = Animated(c);
    Step();
    ASSERT_EQ(Entered().size(), 1u);
    EXPECT_EQ(Entered()[0].behaviour, "idle") << "the entry state is entered on the first frame";
    EXPECT_FLOAT_EQ(Entered()[0].length, 1);
    EXPECT_TRUE(Entered()[0].loop);

    a->SetTrigger("Shoot");
    Step();
    // Idle stays the current state until the blend ends, though Fire has already been entered.
    // Idle's exit is logged only when the blend is over.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "Fire");
    ASSERT_EQ(Entered().size(), 2u);
    EXPECT_EQ(Entered()[1].state, "Fire");
    EXPECT_FLOAT_EQ(Entered()[1].length, 0.5f);
    EXPECT_FALSE(Entered()[1].exit);
    // Fire runs for both frames of the blend, so it ends up at 0.25 / 0.5 = 0.5 rather than at 0.
    Step(2);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "Fire");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "it played during the blend";
    ASSERT_EQ(Entered().size(), 3u);
    EXPECT_TRUE(Entered()[2].exit);
    EXPECT_EQ(Entered()[2].state, "Idle");
    EXPECT_EQ(probe->Name, "fire");
    EXPECT_EQ(Entered()[1].object, "Gun");
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderEvenWhenAFrameSkipsPastThem) {
    auto c = std::make_shared<Controller>();
    Controller::Layer base;
    base.name = "Base";
    auto walk = State("Walk", 1, true);
    engine::AnimationEvent step, hit;
    step.function = "Footstep";
    step.time = 0.75f;
    hit.function = "Hit";
    hit.time = 0.25f;
    // Selects the argument that is passed: "int" sends intParameter, so the sink records "Hit 3".
    hit.argType = "int";
    hit.intParameter = 3;
    walk.events = {step, hit};
    base.states = {walk};
    c->layers = {base};
    ASSERT_TRUE(c->Resolve());
    auto* a = Animated(c);
    frameDelta = 0.2f;
    Step(2);  // 0 -> 0.4
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Hit 3"}));
    frameDelta = 0.3f;
    // At speed 3 one frame of 0.3 s advances 0.9 s, past the end of the pass. The hit comes second
    // here, although it is the earlier event within a pass, because it belongs to the next one.
    a->speed = 3;
    Step();  // 0.4 -> 1.3: the step at 0.75 and the next pass's hit at 1.25
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Hit 3", "Footstep", "Hit 3"}));

    sink->calls.clear();
    a->speed = 1;
    a->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(sink->calls.empty()) << "a disabled animator is frozen";
    // Normalised time is not wrapped by a loop: 1.3 is one full pass and 0.3 of the next.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.3f, 1e-4f);
    a->SetEnabled(true);
    // Unlike disabling, speed 0 leaves the animator running, but its time stands still and no
    // event is crossed.
    a->speed = 0;
    Step(2);
    EXPECT_TRUE(sink->calls.empty());

    a->FireEvent("Nobody");
    EXPECT_TRUE(logs.Contains("animation event \"Nobody\" has no receiver"));
}

TEST_F(AnimatorTest, TestFakeForcesStatesAndRecordsParameterWrites) {
    auto c = Gun();
    auto probe = std::make_shared<EnterProbe>();
    probe->Name = "hurt";
    c->layers[0].states[2].behaviours.push_back({probe});
    auto* a = Animated(c);
    std::vector<engine::Animator::ParameterWrite> writes;
    // The animator writes into this local vector and outlives the test body, so it is detached
    // with nullptr at the end.
    a->RecordParameterWrites(&writes);

    // No Step has run yet: forcing a state takes effect at once and calls the enter of its
    // behaviours.
    EXPECT_TRUE(a->ForceState("Hurt"));
    EXPECT_EQ(Current(a), "Hurt");
    ASSERT_EQ(Entered().size(), 1u);
    EXPECT_FLOAT_EQ(Entered()[0].length, 2);
    EXPECT_FALSE(a->ForceState("Nowhere"));
    EXPECT_FALSE(logs.Errors().empty());

    a->FireEvent("Hit", 7);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Hit 7"}));

    a->SetFloat("Speed", 2.5f);
    a->SetInteger("Ammo", 4);
    a->SetBool("Recovered", true);
    a->SetFloat("Ammo", 1);    // wrong kind: refused
    a->SetBool("Missing", true);  // unknown: refused
    // Five writes were tried. The two refused ones are logged but not recorded, and "Ammo" keeps
    // its 4.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].name, "Speed");
    EXPECT_EQ(std::get<float>(writes[0].value), 2.5f);
    EXPECT_EQ(std::get<int>(writes[1].value), 4);
    EXPECT_EQ(a->GetInteger("Ammo"), 4);
    EXPECT_TRUE(logs.Contains("parameter \"Missing\" does not exist"));
    EXPECT_TRUE(logs.Contains("parameter \"Ammo\" is a Int, not a Float"));
    a->RecordParameterWrites(nullptr);
}

TEST_F(AnimatorTest, ControllerFromDataWithBehavioursAndBrokenReferences) {
    engine::Assets::SetRoot(tempRoot);
    // Holds three mistakes: a parameter of unknown type, a transition to a state that does not
    // exist and a behaviour of unknown type. Each costs one error, and the rest of the controller
    // still works.
    std::ofstream(tempRoot / "Gun.json") << R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Shoot", "type": "Trigger"}, {"name": "Odd", "type": "Colour"}],
        "layers": [{"name": "Base Layer", "entryState": "Draw", "states": [
            {"name": "Draw", "length": 0.8, "behaviours": [{"type": "EnterProbe", "fields": {"Name": "Draw"}}],
             "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1},
                             {"to": "Nowhere", "conditions": [{"parameter": "Shoot"}]}]},
            {"name": "Idle", "length": 1, "loop": true,
             "behaviours": [{"type": "NoSuchBehaviour"}, {"type": "EnterProbe", "fields": {"Name": ""}}]}]}]}})";
    auto c = engine::Assets::Load<Controller>("Gun");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->valid()) << logs.Dump();
    EXPECT_EQ(logs.Errors().size(), 3u) << logs.Dump();  // unknown type, unknown state, unknown behaviour
    EXPECT_EQ(c->parameters.size(), 1u);

    auto* first = Animated(c, "First");
    auto* second = Animated(c, "Second");
    Step();
    ASSERT_EQ(Entered().size(), 2u);
    EXPECT_EQ(Entered()[0].behaviour, "Draw");
    EXPECT_FLOAT_EQ(Entered()[0].length, 0.8f);
    // Eight frames in all are 1 s, past the 0.8 s of Draw, whose exit time of 1 then leads to
    // Idle.
    Step(7);
    EXPECT_EQ(Current(first), "Idle");
    EXPECT_EQ(Current(second), "Idle");
    std::vector<EnterRecord> enters;
    for (const auto& e : Entered())
        if (!e.exit) enters.push_back(e);
    // Two animators entering Draw and Idle make 4; their two exits from Draw bring the whole log
    // to 6.
    ASSERT_EQ(enters.size(), 4u);
    EXPECT_EQ(enters[2].behaviour, "") << "an empty name is still reported";
    EXPECT_EQ(enters[2].object, "First");
    EXPECT_EQ(enters[3].object, "Second");
    EXPECT_EQ(Entered().size(), 6u) << "with each animator's exit from Draw";

    std::ofstream(tempRoot / "Empty.json") << R"({"type": "AnimatorController", "fields": {"layers": []}})";
    // A controller without layers still loads but is not valid. An animator can be stepped with it
    // and reports a state info that is not valid either.
    auto empty = engine::Assets::Load<Controller>("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->valid());
    auto* idle = Animated(empty, "Idle");
    Step();
    EXPECT_FALSE(idle->GetCurrentAnimatorStateInfo(0).valid);
}

}  // namespace
