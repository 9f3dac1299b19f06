/*
 * Tests interactive rebinding, where the system listens for the next button press and stores its
 * path as the override of one binding. An operation is configured, started and then advanced by
 * polls, ending in a completion, a cancel or a silent disposal. The fixture logs the two callbacks
 * so that tests can check both which one ran and that it ran once. Several cases concern lifetime:
 * the operation, its binding's mask or the whole asset may change while it is running.
 */
#include "Engine/Input/InputRebindingOperation.h"

#include <gtest/gtest.h>

#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputSystem.h"

namespace {

engine::InputBinding Plain(std::string path, std::string groups) {
    engine::InputBinding b;
    b.path = std::move(path);
    b.groups = std::move(groups);
    return b;
}

class InputRebindingOperationTest : public ::testing::Test {
protected:
    // The order of AddDevice calls matters: when several devices have a press in the same frame,
    // the one added first wins.
    void SetUp() override {
        use = &asset.AddMap("Default").AddAction("Use", engine::InputActionType::Button, engine::InputValueKind::Button, "",
                                                 {Plain("<Keyboard>/e", "PC"), Plain("<Gamepad>/buttonWest", "Xbox")});
        system.Register(asset);
        system.AddDevice(engine::InputDeviceClass::Keyboard);
        system.AddDevice(engine::InputDeviceClass::Mouse);
        system.AddDevice(engine::InputDeviceClass::XInputController);
        asset.Enable();
        Frame();
    }
    void Frame() { system.Poll(++frame / 60.0); }
    // The callbacks are attached before Start because Start itself can cancel, as it does for a
    // binding outside the mask.
    std::shared_ptr<engine::InputRebindingOperation> Start(int index) {
        auto op = system.PerformInteractiveRebinding(*use, index);
        op->WithCancelingThrough("<Keyboard>/escape")
            .OnCancel([this](auto&) { log.push_back("cancel"); })
            .OnComplete([this](auto&) { log.push_back("complete"); });
        op->Start();
        return op;
    }

    // The system is declared first and so destroyed last, after the asset registered with it.
    engine::InputSystem system;
    engine::InputActionAsset asset;
    engine::InputAction* use = nullptr;
    std::vector<std::string> log;
    int frame = 0;
};

TEST_F(InputRebindingOperationTest, FirstButtonPressedBecomesTheOverride) {
    auto op = Start(0);
    system.SetControl("<Mouse>/position", engine::Vector2{100, 50});  // pointers never count
    system.SetControl("<Mouse>/delta", engine::Vector2{5, 5});
    Frame();
    EXPECT_TRUE(log.empty());
    // The pad is pressed before the keyboard, but both presses fall into one poll, so device order
    // decides and not the order of these calls.
    system.Press("<Gamepad>/leftStick/up");
    system.Press("<Keyboard>/g");
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
    EXPECT_EQ(op->SelectedPath(), "<Keyboard>/g");  // devices in order: the keyboard first
    EXPECT_EQ(use->Bindings()[0].EffectivePath(), "<Keyboard>/g");
}

TEST_F(InputRebindingOperationTest, CancelThroughPathCancels) {
    auto op = Start(0);
    system.Press("<Keyboard>/escape");
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(op->IsCanceled());
    // The cancel key is neither taken as the new binding nor left behind as an override.
    EXPECT_FALSE(use->Bindings()[0].overridePath.has_value());
}

TEST_F(InputRebindingOperationTest, ApplyCallbackReplacesDefaultApplyAndMayCancel) {
    std::string chosen;
    std::shared_ptr<engine::InputRebindingOperation> held = system.PerformInteractiveRebinding(*use, 1);
    // With this callback set, the operation hands over the chosen path instead of writing the
    // override itself. Canceling inside it must lead to the cancel callback only, without a
    // completion afterwards.
    held->OnApplyBinding([&](engine::InputRebindingOperation& op, const std::string& path) {
            chosen = path;
            op.Cancel();  // as a duplicate check does
        })
        .OnCancel([&](engine::InputRebindingOperation& op) {
            log.push_back("cancel");
            op.Dispose();
            // This drops the test's own reference while the operation is still inside its
            // callback, so the caller has to keep it alive until the callback returns.
            held.reset();  // the last reference goes inside the callback
        })
        .OnComplete([&](auto&) { log.push_back("complete"); });
    held->Start();
    system.Press("<Gamepad>/rightShoulder");
    Frame();
    EXPECT_EQ(chosen, "<XInputController>/rightShoulder");
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(use->Bindings()[1].overridePath.has_value());
    EXPECT_EQ(held, nullptr);
}

TEST_F(InputRebindingOperationTest, MaskedOutBindingNeverMatchesARebind) {
    asset.SetBindingMask("Xbox");
    auto op = Start(0);  // a PC binding under an Xbox mask
    // The cancel is logged before any poll, so it comes from Start itself. The press that follows
    // must not revive the operation or log a second time.
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    system.Press("<Keyboard>/g");
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(use->Bindings()[0].overridePath.has_value());

    // A running operation whose binding leaves the mask is canceled too.
    log.clear();
    asset.ClearBindingMask();
    auto second = Start(0);
    asset.SetBindingMask("Xbox");
    // The g key is still down from the first half. Releasing it leaves no new press in this frame,
    // so the cancel can come only from the mask.
    system.Release("<Keyboard>/g");
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
}

TEST_F(InputRebindingOperationTest, PressBeforeStartIsNoCandidateAndDisposeSilences) {
    system.Press("<Keyboard>/g");
    Frame();
    auto op = Start(0);
    Frame();  // g is held, not pressed after the start
    EXPECT_TRUE(log.empty());
    // Dispose ends the operation without the cancel callback, unlike Cancel, so the log stays
    // empty and the later press changes nothing.
    op->Dispose();
    system.Press("<Keyboard>/h");
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(use->Bindings()[0].overridePath.has_value());
}

TEST_F(InputRebindingOperationTest, DestroyedAssetDisposesItsOperations) {
    // Held by pointer so the asset can be destroyed in the middle of the test, while the system
    // and the operation live on.
    auto other = std::make_unique<engine::InputActionAsset>();
    auto& action = other->AddMap("M").AddAction("A", engine::InputActionType::Button, engine::InputValueKind::Button, "",
                                                {Plain("<Keyboard>/a", "")});
    system.Register(*other);
    auto op = system.PerformInteractiveRebinding(action, 0);
    op->Start();
    other.reset();
    // The operation must be disposed as soon as the asset is gone, before the next poll could
    // reach its action.
    EXPECT_TRUE(op->IsDisposed());
    system.Press("<Keyboard>/b");
    Frame();  // must not touch the freed action
}

}  // namespace
