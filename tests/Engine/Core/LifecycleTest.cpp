/*
 * Checks when component callbacks run and in what order, from creation through the frame stages to
 * disabling. Recorder appends "label.event" to the shared journal in each callback, and the tests
 * step frames and then compare the whole journal or the positions of entries in it. The fixture
 * clears the journal before each test, and some tests clear it again to look at a single change.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    std::string label;
    void OnCreate() override { journal.push_back(label + ".create"); }
    void OnEnable() override { journal.push_back(label + ".enable"); }
    void OnStart() override { journal.push_back(label + ".start"); }
    void OnFixedStep() override { journal.push_back(label + ".fixed"); }
    void OnFrame() override { journal.push_back(label + ".frame"); }
    void OnAfterFrame() override { journal.push_back(label + ".after"); }
    void OnDisable() override { journal.push_back(label + ".disable"); }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }
    void OnSceneStarted() override { journal.push_back(label + ".sceneStarted"); }
};

// Spawns another recorder from its frame callback.
class Spawner : public engine::Component {
public:
    void OnFrame() override {
        if (spawned) return;
        spawned = true;
        // AddComponent passes its arguments on to the component's constructor, so the label is set
        // before OnCreate writes it.
        gameObject().AddComponent<Recorder>("late");
    }
    bool spawned = false;
};

class Thrower : public engine::Component {
public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

class FrameCounter : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class LifecycleTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
    // Gives the position of the first match, or -1 if there is none. As -1 is below every real
    // position, an order check alone does not prove that its left entry exists.
    int Index(const std::string& entry) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == entry) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedStepAndFrame) {
    auto* o = Spawn("A");
    o->AddComponent<Recorder>("a");
    // Creation and enabling happen inside AddComponent, before any frame is stepped.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
    // One frame of 1/60 s is shorter than a fixed step of 0.02 s; two frames last about 0.033 s,
    // enough for a fixed step to appear.
    Step(2);
    int start = Index("a.start");
    ASSERT_GE(start, 0);
    EXPECT_LT(start, Index("a.fixed"));
    EXPECT_LT(start, Index("a.frame"));
    EXPECT_LT(Index("a.frame"), Index("a.after"));
    EXPECT_EQ(Index("a.sceneStarted"), start + 1);
}

TEST_F(LifecycleTest, EveryObjectIsCreatedAndEnabledBeforeAnyStarts) {
    Spawn("A")->AddComponent<Recorder>("a");
    Spawn("B")->AddComponent<Recorder>("b");
    Step();
    // Starting waits for the step, so B, spawned after A, is already enabled when A starts. Starts
    // then follow spawn order.
    EXPECT_LT(Index("b.enable"), Index("a.start"));
    EXPECT_LT(Index("a.start"), Index("b.start"));
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsNextFrameBeforeItsFirstFrame) {
    auto* o = Spawn("A");
    o->AddComponent<Spawner>();
    Step();  // spawns "late" during the frame callbacks
    EXPECT_EQ(Index("late.frame"), -1);
    EXPECT_EQ(Index("late.start"), -1);
    Step();
    ASSERT_GE(Index("late.start"), 0);
    EXPECT_LT(Index("late.start"), Index("late.frame"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameButStartsOnEnable) {
    auto* o = Spawn("A");
    auto* r = o->AddComponent<Recorder>("a");
    // Disabled before its first frame, the component has its start postponed, not dropped: it
    // comes in the first step after enabling.
    r->SetEnabled(false);
    Step(3);
    EXPECT_EQ(Index("a.start"), -1);
    EXPECT_EQ(Index("a.frame"), -1);
    r->SetEnabled(true);
    Step();
    EXPECT_GE(Index("a.start"), 0);
    EXPECT_GE(Index("a.frame"), 0);
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeInHierarchyOrderAndReactivationEnables) {
    auto* parent = Spawn("P");
    auto* child = Spawn("C", parent);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    Step();
    journal.clear();
    parent->SetActive(false);
    // The parent is notified before the child, the reverse of the order used when a subtree is
    // destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    journal.clear();
    Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    // Reactivation brings just the enable notices; creation is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.enable", "c.enable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    auto* o = Spawn("A");
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    Step();
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    // The creation held back while the object was inactive runs inside SetActive, without waiting
    // for a step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedWithPathAndTheFrameGoesOn) {
    expectExceptions = true;
    auto* parent = Spawn("Root");
    auto* o = Spawn("Bad", parent);
    o->AddComponent<Thrower>();
    auto* counter = Spawn("Good")->AddComponent<FrameCounter>();
    Step(2);
    // The throwing object was spawned first, so the counter reaches 2 only if each exception is
    // contained and the stage continues.
    EXPECT_EQ(counter->frames, 2);
    EXPECT_GE(logs.Count("Root/Bad"), 2);
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAccumulator) {
    Spawn("A")->AddComponent<Recorder>("a");
    Step();  // start
    auto count = [] {
        int n = 0;
        for (auto& e : journal) n += e == "a.fixed";
        return n;
    };
    journal.clear();
    Step(60);  // one second at 60 fps: fifty steps of 0.02 s
    // A carry of up to 1/60 s from the starting frame does not change the count: 1.0167 s still
    // holds 50 whole steps, and the remainder stays below one step.
    EXPECT_EQ(count(), 50);
    journal.clear();
    // At scale 0 no scaled time builds up, so frames go on without fixed steps.
    engine::Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(count(), 0);
}

TEST_F(LifecycleTest, PriorityRunsEarlierWithinAStage) {
    struct Early : Recorder {
        Early() : Recorder("early") {}
    };
    // The priority is set before the component is added. The lower value runs first, so Early
    // overtakes the Recorder that was added before it.
    engine::TypeRegistry::Get().Add<Early>("EarlyRecorder").priority = -10;
    Spawn("A")->AddComponent<Recorder>("normal");
    Spawn("B")->AddComponent<Early>();
    Step(2);
    EXPECT_LT(Index("early.frame"), Index("normal.frame"));
}

}  // namespace
