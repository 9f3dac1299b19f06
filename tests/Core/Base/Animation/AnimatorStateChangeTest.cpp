/*
 * Tests the animator state behaviour that passes a state's entry on to receiver components.
 * Receivers on the animator's own object come first; the parent is asked only when that object has
 * none, and the search goes no higher. The first three tests call OnStateEnter by hand with a
 * prepared state; the last builds a real controller and lets the engine enter the state.
 */
#include "Core/Base/Animation/AnimatorStateChange.h"
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Interfaces/IOnAnimatorState.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Vorlun::Systems::AnimatorStateChange;

// Records names and lengths in step, so index i of both belongs to the same entry.
class StateReceiver : public engine::Component, public Vorlun::Systems::IOnAnimatorState {
public:
    std::vector<std::string> names;
    std::vector<float> lengths;
    void OnStateEnter(const engine::AnimatorStateInfo& state, const std::string& name) override {
        names.push_back(name);
        lengths.push_back(state.length);
    }
};

class AnimatorStateChangeTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudTextTypes();
        engine::RegisterAnimationTypes();
        engine::TypeRegistry::Get().Add<StateReceiver>("AnimatorStateChangeTestReceiver");
        grandparent = Spawn("Player");
        parent = Spawn("Arms", grandparent);
        animated = Spawn("Weapon", parent);
        animator = animated->AddComponent<engine::Animator>();
        state.name = "Reload";
        state.length = 1.5f;
        state.valid = true;
    }
    // A fresh relay carries only the name, and the call is made directly, so no controller and no
    // stepping are needed.
    void Enter(const std::string& name) {
        AnimatorStateChange relay;
        relay.Name = name;
        relay.OnStateEnter(*animator, state, 0);
    }

    engine::GameObject *grandparent = nullptr, *parent = nullptr, *animated = nullptr;
    engine::Animator* animator = nullptr;
    engine::AnimatorStateInfo state;
};

TEST_F(AnimatorStateChangeTest, OwnReceiversAreToldInComponentOrderAndShadowTheParent) {
    auto* first = animated->AddComponent<StateReceiver>();
    auto* second = animated->AddComponent<StateReceiver>();
    auto* onParent = parent->AddComponent<StateReceiver>();
    Enter("Reload");
    Enter("");
    EXPECT_EQ(first->names, (std::vector<std::string>{"Reload", ""})) << "an empty name still reports";
    EXPECT_EQ(second->names, first->names);
    EXPECT_FLOAT_EQ(first->lengths[0], 1.5f);
    EXPECT_TRUE(onParent->names.empty());
    EXPECT_EQ(AnimatorStateChange::GetStates(*animated).size(), 2u);
    EXPECT_EQ(AnimatorStateChange::GetStates(*animated)[0], first);
}

TEST_F(AnimatorStateChangeTest, TheParentIsToldOnlyWhenTheAnimatorsObjectHasNone) {
    auto* onParent = parent->AddComponent<StateReceiver>();
    auto* onGrandparent = grandparent->AddComponent<StateReceiver>();
    Enter("Draw");
    EXPECT_EQ(onParent->names, (std::vector<std::string>{"Draw"}));
    EXPECT_TRUE(onGrandparent->names.empty()) << "two levels only";
}

TEST_F(AnimatorStateChangeTest, NoReceiverAnywhereIsQuiet) {
    // Two levels above the animator, hence out of reach: the relay finds nobody.
    grandparent->AddComponent<StateReceiver>();
    Enter("Draw");
    // Spawned without a parent, so the step up from the animator's object has nowhere to go and
    // must still end quietly.
    engine::GameObject* root = Spawn("Loose");
    auto* rootAnimator = root->AddComponent<engine::Animator>();
    AnimatorStateChange relay;
    relay.OnStateEnter(*rootAnimator, state, 0);
    EXPECT_TRUE(AnimatorStateChange::GetStates(*root).empty());
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(AnimatorStateChangeTest, AControllerStateWithTheRelayReportsOnEntry) {
    // The other tests call the relay themselves; here the engine has to run the animator.
    engine::InstallAnimation();
    auto* receiver = animated->AddComponent<StateReceiver>();
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorController::Layer layer;
    layer.name = "Base Layer";
    layer.entryState = "Draw";
    engine::AnimatorController::State draw;
    draw.name = "Draw";
    draw.length = 0.8f;
    auto relay = std::make_shared<AnimatorStateChange>();
    relay->Name = "Draw";
    draw.behaviours.push_back({relay});
    layer.states = {draw};
    controller->layers = {layer};
    // Resolve comes after the layers are filled in and before the animator gets the controller.
    ASSERT_TRUE(controller->Resolve());
    animator->controller = controller;
    Step();
    // One step enters the entry state once; the length passed on is the controller state's 0.8,
    // not the fixture's 1.5.
    EXPECT_EQ(receiver->names, (std::vector<std::string>{"Draw"}));
    EXPECT_FLOAT_EQ(receiver->lengths.at(0), 0.8f);
}

}  // namespace
