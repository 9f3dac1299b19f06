/*
 * Runs actions against simulated devices and checks what they read, which phase they are in and
 * which callbacks fire. A test sets control values on the system, then polls one frame with a
 * growing timestamp; the poll samples the controls and drives phases, interactions and callbacks.
 * Edges such as pressed or released therefore need a Frame call between two control changes.
 * Changes to masks, overrides and the enabled state are expected to show in reads without another
 * poll. Tests that need a special action add it to the shared map and enable it themselves.
 */
#include "Engine/Input/InputAction.h"

#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/InteractionRegistry.h"

namespace {

using engine::InputActionPhase;
using engine::InputActionType;
using engine::InputBinding;
using engine::InputValueKind;
using engine::Vector2;

// Makes a binding that is no part of a composite. The groups text may list several groups
// separated by semicolons.
InputBinding Plain(std::string path, std::string groups, std::string interactions = {}) {
    InputBinding b;
    b.path = std::move(path);
    b.groups = std::move(groups);
    b.interactions = std::move(interactions);
    return b;
}

// Gives five bindings: the head at 0, then up, down, left and right at 1 to 4. Only the parts
// carry the groups; the head has none of its own. The mode travels as a parameter inside the
// head's name.
std::vector<InputBinding> Wasd(int mode, std::string groups) {
    InputBinding head;
    head.name = "2DVector(mode=" + std::to_string(mode) + ")";
    head.isComposite = true;
    std::vector<InputBinding> out{head};
    // Only the first pair is typed; the element type of the list is deduced from it and the other
    // pairs are converted to it.
    for (auto [part, key] : {std::pair{"up", "w"}, {"down", "s"}, {"left", "a"}, {"right", "d"}}) {
        InputBinding b = Plain(std::string("<Keyboard>/") + key, groups);
        b.name = part;
        b.isPartOfComposite = true;
        out.push_back(b);
    }
    return out;
}

// A small asset with a keyboard and a pad, polled at 60 Hz.
class InputActionTest : public ::testing::Test {
protected:
    // The jump pointer is taken before Move is added, and tests add further actions later, so a
    // map must keep its actions at stable addresses as it grows.
    void SetUp() override {
        auto& map = asset.AddMap("Default");
        jump = &map.AddAction("Jump", InputActionType::Button, InputValueKind::Button, "",
                              {Plain("<Keyboard>/space", "PC"), Plain("<Gamepad>/buttonSouth", "Xbox")});
        move = &map.AddAction("Move", InputActionType::Value, InputValueKind::Vector2, "", Wasd(0, "PC"));
        system.Register(asset);
        keyboard = system.AddDevice(engine::InputDeviceClass::Keyboard);
        pad = system.AddDevice(engine::InputDeviceClass::XInputController);
        asset.Enable();
        // One poll with everything released, so that a press in a test is a fresh edge and not a
        // control already held when the action was enabled.
        Frame();
    }
    // The counter rises before the division, so the first poll is at 1/60 s and each later one is
    // 1/60 s further on.
    void Frame() { system.Poll(++frame / 60.0); }

    // Members are destroyed in reverse order, so the asset goes first, while the system it is
    // registered with still exists.
    engine::InputSystem system;
    engine::InputActionAsset asset;
    // Both pointers belong to the asset and are valid only as long as it lives.
    engine::InputAction* jump = nullptr;
    engine::InputAction* move = nullptr;
    int keyboard = 0, pad = 0;
    int frame = 0;
};

// The two lists run in parallel and expected needs at least as many entries as values, because the
// test indexes it once per value.
struct FrameCase {
    const char* name;
    std::vector<float> values;  // the control's value set before each poll
    std::vector<std::string> expected;  // per frame: "P" pressed this frame, "H" held, "R" released, "-" nothing
};

class InputActionFramesTest : public InputActionTest, public ::testing::WithParamInterface<FrameCase> {};

// Encodes the three reads of each frame as one string. For the tap {1, 0, 0} the first frame is
// both pressed and held, "PH"; the second is released and no longer held, "R"; the third gives
// "-".
TEST_P(InputActionFramesTest, ReadsFollowTheSampledValue) {
    const FrameCase& c = GetParam();
    for (size_t i = 0; i < c.values.size(); ++i) {
        system.SetControl("<Keyboard>/space", c.values[i]);
        Frame();
        std::string got;
        if (jump->WasPressedThisFrame()) got += "P";
        if (jump->IsHeld()) got += "H";
        if (jump->WasReleasedThisFrame()) got += "R";
        if (got.empty()) got = "-";
        EXPECT_EQ(got, c.expected[i]) << c.name << " frame " << i;
        EXPECT_EQ(jump->ReadBool(), jump->IsHeld());
    }
}

// The cases fix the press point at 0.5, inclusive: 0.49 does nothing, 0.5 presses, and dropping to
// 0.3 releases.
INSTANTIATE_TEST_SUITE_P(Frames, InputActionFramesTest,
                         ::testing::Values(FrameCase{"tap", {1, 0, 0}, {"PH", "R", "-"}},
                                           FrameCase{"hold", {1, 1, 1, 0}, {"PH", "H", "H", "R"}},
                                           FrameCase{"below press point", {0.4f, 0.49f, 0}, {"-", "-", "-"}},
                                           FrameCase{"at press point", {0.5f, 0.3f}, {"PH", "R"}},
                                           FrameCase{"press again", {1, 0, 1}, {"PH", "R", "PH"}}),
                         [](const auto& info) {
                             // Spaces are not allowed in gtest case names, so "at press point"
                             // becomes "at_press_point".
                             std::string n = info.param.name;
                             for (char& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(InputActionTest, ButtonCallbacksCarryContextAndCanBeRemoved) {
    std::vector<std::string> log;
    // Only this token is kept, because only this listener is removed halfway through.
    const int started = jump->SubscribeStarted([&](const auto& c) { log.push_back("started " + c.controlPath); });
    // to_string prints a float with six decimals, so a full press is logged as "1.000000".
    jump->SubscribePerformed([&](const auto& c) { log.push_back("performed " + std::to_string(c.ReadFloat())); });
    jump->SubscribeCanceled([&](const auto&) { log.push_back("canceled"); });
    // The generic Gamepad path reaches the XInput pad, and the callback then reports the path with
    // that device's own layout.
    system.Press("<Gamepad>/buttonSouth");
    Frame();
    EXPECT_EQ(jump->Phase(), InputActionPhase::Performed);
    Frame();  // held: nothing new
    system.Release("<Gamepad>/buttonSouth");
    Frame();
    EXPECT_EQ(jump->Phase(), InputActionPhase::Waiting);
    jump->Unsubscribe(started);
    // A tap spans two polls: the first sees the press, the second the release. That gives
    // "performed" and "canceled", with no "started" since its listener is gone.
    system.Tap("<Keyboard>/space");
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"started <XInputController>/buttonSouth", "performed 1.000000", "canceled",
                                             "performed 1.000000", "canceled"}));
}

TEST_F(InputActionTest, ListenerRemovedDuringDispatchIsSkipped) {
    int second = 0;
    int token = 0;
    // The token is captured by reference because it gets its value only on the next line.
    // Listeners run in the order they subscribed, so this one removes the second before its turn,
    // and the dispatch already under way must notice that.
    jump->SubscribePerformed([&](const auto&) { jump->Unsubscribe(token); });
    token = jump->SubscribePerformed([&](const auto&) { ++second; });
    system.Press("<Keyboard>/space");
    Frame();
    EXPECT_EQ(second, 0);
}

struct CompositeCase {
    int mode;
    std::vector<std::pair<const char*, float>> keys;
    Vector2 expected;
};

class InputCompositeTest : public InputActionTest, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(InputCompositeTest, BuildsVectorFromParts) {
    const CompositeCase& c = GetParam();
    auto& map = *asset.FindMap("Default");
    auto& action = map.AddAction("Walk", InputActionType::Value, InputValueKind::Vector2, "", Wasd(c.mode, "PC"));
    // The asset was enabled in SetUp, before this action existed, so the action is enabled on its
    // own.
    action.Enable();
    for (auto [key, value] : c.keys) system.SetControl(std::string("<Keyboard>/") + key, value);
    Frame();
    // A tolerance is needed because the diagonal is divided by the square root of 2 in floating
    // point.
    EXPECT_NEAR(action.ReadVector2().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(action.ReadVector2().y, c.expected.y, 1e-5f);
}

// With w and d down the raw vector is (1, 1): mode 0 scales it to length 1, about (0.707, 0.707),
// and mode 1 leaves it. With w at 0.3 and a at 0.6, mode 2 keeps the analog values as (-0.6, 0.3),
// while mode 1 treats each key as on or off: 0.3 is below the press point and 0.6 above it, giving
// (-1, 0). Opposite keys add up to zero.
INSTANTIATE_TEST_SUITE_P(Modes, InputCompositeTest,
                         ::testing::Values(CompositeCase{0, {{"w", 1}, {"d", 1}}, {0.70710678f, 0.70710678f}},
                                           CompositeCase{1, {{"w", 1}, {"d", 1}}, {1, 1}},
                                           CompositeCase{2, {{"w", 0.3f}, {"a", 0.6f}}, {-0.6f, 0.3f}},
                                           CompositeCase{1, {{"w", 0.3f}, {"a", 0.6f}}, {-1, 0}},
                                           CompositeCase{0, {{"w", 1}, {"s", 1}}, {0, 0}}),
    [](const ::testing::TestParamInfo<CompositeCase>& info) {
        std::string text = "mode " + std::to_string(info.param.mode);
        for (const auto& [key, value] : info.param.keys) text += std::string(" ") + key;
        return testhost::CaseName(info.index, text);
    });

TEST_F(InputActionTest, MaskSilencesBindingsOutsideTheGroup) {
    int performed = 0;
    jump->SubscribePerformed([&](const auto&) { ++performed; });
    // Jump keeps only its pad binding under this mask; all of Move's parts are in PC, so Move has
    // nothing left to read.
    asset.SetBindingMask("Xbox");
    system.Press("<Keyboard>/space");
    system.SetControl("<Keyboard>/w", 1);
    Frame();
    EXPECT_FALSE(jump->ReadBool());
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 0));
    EXPECT_EQ(performed, 0);
    EXPECT_TRUE(jump->IsBindingInMask(1));
    EXPECT_FALSE(jump->IsBindingInMask(0));
    EXPECT_FALSE(move->IsBindingInMask(0));  // a head follows its parts

    // The space key is still down here, so the single performed call must come from the pad.
    system.Press("<Gamepad>/buttonSouth");
    Frame();
    EXPECT_TRUE(jump->ReadBool());
    EXPECT_EQ(performed, 1);

    asset.ClearBindingMask();  // reads follow at once
    // The w key has been down since before the last poll, so Move reads (0, 1) as soon as the mask
    // no longer hides its parts.
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 1));
}

TEST_F(InputActionTest, GroupsAreSplitWithEmptyEntriesKept) {
    InputBinding b = Plain("<Keyboard>/a", "PC;;Xbox");
    // The empty entry between the two semicolons is kept as a group of its own, which is why
    // HasGroup accepts an empty name. Group names are compared with case.
    EXPECT_EQ(b.GroupList(), (std::vector<std::string>{"PC", "", "Xbox"}));
    EXPECT_TRUE(b.HasGroup(""));
    EXPECT_FALSE(b.HasGroup("pc"));
}

TEST_F(InputActionTest, OverridesChangeReadsAndDisplayAtOnce) {
    // The e key goes down while no binding names it. The system still keeps its state, so the
    // override below reads it without another poll.
    system.Press("<Keyboard>/e");
    Frame();
    EXPECT_FALSE(jump->ReadBool());
    ASSERT_TRUE(jump->ApplyBindingOverride(0, "<Keyboard>/e"));
    EXPECT_TRUE(jump->ReadBool());
    EXPECT_EQ(jump->Bindings()[0].EffectivePath(), "<Keyboard>/e");
    EXPECT_EQ(jump->BindingDisplayString(0), "E");

    // An override of "null" unbinds: the binding reads nothing and shows an empty text, although
    // its original path stays stored for the removal below.
    ASSERT_TRUE(jump->ApplyBindingOverride(0, "null"));
    EXPECT_FALSE(jump->ReadBool());
    EXPECT_EQ(jump->BindingDisplayString(0), "");

    ASSERT_TRUE(jump->RemoveBindingOverride(0));
    EXPECT_EQ(jump->BindingDisplayString(0), "Space");
    // Jump has only bindings 0 and 1. An index out of range is answered with false or an empty
    // optional.
    EXPECT_FALSE(jump->ApplyBindingOverride(7, "<Keyboard>/e"));
    EXPECT_FALSE(jump->BindingDisplayString(7).has_value());
}

TEST_F(InputActionTest, DisplayStringsComeFromTheFixedTable) {
    auto& map = *asset.FindMap("Default");
    // The bindings and the expected texts are paired by index, so a new one has to be added at the
    // same place in both lists. The Hold interaction appears in front of the key without its
    // parameters.
    auto& action = map.AddAction("Show", InputActionType::Button, InputValueKind::Button, "",
                                 {Plain("<Keyboard>/leftShift", ""), Plain("<Gamepad>/buttonSouth", ""),
                                  Plain("<Gamepad>/leftStick/up", ""), Plain("<Keyboard>/numpad7", ""),
                                  Plain("<Keyboard>/f12", ""), Plain("<Gamepad>/dpad/left", ""),
                                  Plain("<Keyboard>/e", "", "Hold(duration=1)"), Plain("<Mouse>/leftButton", "")});
    const std::vector<std::string> expected = {"Left Shift", "Button South", "Left Stick Up", "Numpad 7",
                                               "F12", "D-Pad Left", "Hold E", "Left Button"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(action.BindingDisplayString(static_cast<int>(i)), expected[i]);
    // A composite head joins its parts in binding order, up, down, left, right; index 2 is the
    // down part alone.
    EXPECT_EQ(move->BindingDisplayString(0), "W/S/A/D");
    EXPECT_EQ(move->BindingDisplayString(2), "S");
}

TEST_F(InputActionTest, DisabledActionReadsZeroAndFiresNothing) {
    int fired = 0;
    jump->SubscribePerformed([&](const auto&) { ++fired; });
    jump->SubscribeCanceled([&](const auto&) { ++fired; });
    system.Press("<Keyboard>/space");
    Frame();
    ASSERT_EQ(fired, 1);
    // Disabling a held button returns it to Waiting without calling the canceled listener; fired
    // stays at 1 until the end of the test.
    asset.Disable();
    EXPECT_FALSE(jump->ReadBool());
    EXPECT_EQ(jump->Phase(), InputActionPhase::Waiting);
    // The release is polled before the new press, so the press is a true edge that an enabled
    // action would report.
    system.Release("<Keyboard>/space");
    Frame();
    system.Press("<Keyboard>/space");
    system.SetControl("<Keyboard>/d", 1);
    Frame();
    EXPECT_FALSE(jump->WasPressedThisFrame());
    EXPECT_EQ(move->ReadVector2(), Vector2(0, 0));
    // The boxed read tells "no value" apart from zero, which the typed reads cannot do.
    EXPECT_FALSE(jump->ReadValueBoxed().has_value());
    EXPECT_EQ(fired, 1);
}

// A key already down when the action is enabled must not count as a press. The action stays in
// Waiting until a poll has seen the key released, and the next press then works as usual.
TEST_F(InputActionTest, ButtonHeldWhenEnabledWaitsForRelease) {
    asset.Disable();
    system.Press("<Keyboard>/space");
    Frame();
    asset.Enable();
    Frame();
    EXPECT_FALSE(jump->WasPressedThisFrame());
    EXPECT_EQ(jump->Phase(), InputActionPhase::Waiting);
    system.Release("<Keyboard>/space");
    Frame();
    system.Press("<Keyboard>/space");
    Frame();
    EXPECT_TRUE(jump->WasPressedThisFrame());
}

TEST_F(InputActionTest, HoldPerformsAfterItsDuration) {
    // The duration of 0.05 s equals three frames at 60 Hz, so elapsed time equal to the duration
    // has to be enough to perform.
    auto& action = asset.FindMap("Default")->AddAction("Charge", InputActionType::Button, InputValueKind::Button,
                                                       "Hold(duration=0.05)", {Plain("<Keyboard>/h", "")});
    action.Enable();
    std::vector<InputActionPhase> phases;
    for (auto* list : {&phases}) {
        // The pointer is captured by value because the loop variable ends with the loop, while the
        // vector it points to lives on to the end of the test.
        action.SubscribeStarted([list](const auto& c) { list->push_back(c.phase); });
        action.SubscribePerformed([list](const auto& c) { list->push_back(c.phase); });
        action.SubscribeCanceled([list](const auto& c) { list->push_back(c.phase); });
    }
    system.Press("<Keyboard>/h");
    Frame();  // t0: started
    Frame();  // +1/60
    Frame();  // +2/60
    EXPECT_EQ(phases, std::vector<InputActionPhase>{InputActionPhase::Started});
    Frame();  // +3/60 = 0.05: performed
    EXPECT_EQ(action.Phase(), InputActionPhase::Performed);
    system.Release("<Keyboard>/h");
    Frame();
    EXPECT_EQ(phases, (std::vector<InputActionPhase>{InputActionPhase::Started, InputActionPhase::Performed,
                                                     InputActionPhase::Canceled}));
    // Released early: canceled, never performed.
    phases.clear();
    // The release is seen one frame after the start, at about 0.017 s of the required 0.05 s.
    system.Tap("<Keyboard>/h");
    Frame();
    Frame();
    EXPECT_EQ(phases, (std::vector<InputActionPhase>{InputActionPhase::Started, InputActionPhase::Canceled}));
}

// Performs once per press and cancels on release, as a game's own interaction would.
class LatchInteraction : public engine::InputInteraction {
public:
    // Acts only on the two changes of state: from idle to actuated it performs, from actuated back
    // to idle it cancels. A control that stays held matches neither branch, so nothing repeats.
    void Process(engine::InputInteractionContext& context) override {
        const bool actuated = context.ControlIsActuated();
        if (waiting_ && !actuated) {
            waiting_ = false;
            context.Canceled();
        } else if (!waiting_ && actuated) {
            waiting_ = true;
            // Staying performed keeps the action in that phase until Canceled is called on
            // release.
            context.PerformedAndStayPerformed();
        }
    }
    // Clears the latch so that a press after a reset performs again instead of being taken for one
    // still held.
    void Reset() override { ++resets; waiting_ = false; }
    // Static because the registry's factory creates the instances and the test never gets hold of
    // one.
    static inline int resets = 0;

private:
    bool waiting_ = false;
};

TEST_F(InputActionTest, CustomInteractionFromTheRegistry) {
    // The name has to be registered before an action that uses it is exercised, and it is removed
    // at the end because the registry is reached through a global function and would carry it into
    // other tests.
    engine::Interactions().Register("TestLatch", [] { return std::make_unique<LatchInteraction>(); });
    auto& action = asset.FindMap("Default")->AddAction("Latch", InputActionType::Button, InputValueKind::Button,
                                                       "TestLatch", {Plain("<Keyboard>/k", "")});
    action.Enable();
    std::string log;
    action.SubscribeStarted([&](const auto& c) { log += "S(" + c.interaction + ")"; });
    action.SubscribePerformed([&](const auto&) { log += "P"; });
    action.SubscribeCanceled([&](const auto&) { log += "C"; });
    system.Press("<Keyboard>/k");
    Frame();
    Frame();
    system.Release("<Keyboard>/k");
    Frame();
    // The interaction never signals a start itself, yet the started listener runs before the
    // performed one. The second frame with the key held adds nothing.
    EXPECT_EQ(log, "S(TestLatch)PC");
    // Zeroed just before Disable, so earlier resets cannot satisfy the check.
    LatchInteraction::resets = 0;
    action.Disable();
    EXPECT_GT(LatchInteraction::resets, 0);
    engine::Interactions().Unregister("TestLatch");
}

TEST_F(InputActionTest, ValueActionReportsEachChangeThenCancels) {
    std::vector<Vector2> performed;
    int canceled = 0;
    move->SubscribePerformed([&](const auto& c) { performed.push_back(c.ReadVector2()); });
    move->SubscribeCanceled([&](const auto&) { ++canceled; });
    // A stick delivers a whole vector, in contrast to Move, which builds one from keys; its value
    // must arrive unchanged.
    auto& stickMove = asset.FindMap("Default")->AddAction("Stick", InputActionType::Value, InputValueKind::Vector2, "",
                                                          {Plain("<Gamepad>/leftStick", "")});
    stickMove.Enable();
    system.SetControl("<Gamepad>/leftStick", Vector2{0.2f, 0.4f});
    system.SetControl("<Keyboard>/d", 1);
    Frame();
    EXPECT_EQ(stickMove.ReadVector2(), Vector2(0.2f, 0.4f));
    EXPECT_EQ(move->ReadVector2(), Vector2(1, 0));
    system.SetControl("<Keyboard>/w", 1);
    Frame();
    // Both keys go up before a single poll. With a poll between them, Move would pass through (0,
    // 1) and perform a third time.
    system.SetControl("<Keyboard>/d", 0);
    system.SetControl("<Keyboard>/w", 0);
    Frame();
    // The changes to (1, 0) and to the diagonal each perform once; the return to zero counts as
    // the cancel, not as another performed.
    ASSERT_EQ(performed.size(), 2u);
    EXPECT_EQ(performed[1], Vector2(0.70710678f, 0.70710678f));
    EXPECT_EQ(canceled, 1);
}

}  // namespace
