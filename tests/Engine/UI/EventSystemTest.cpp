/*
 * Feeds scripted pointer, selection and navigation input to a live event system and checks which
 * objects react and in what order. Widgets come from the UIFixture helpers, and tests that hit or
 * press them run Step() first so that a frame has passed. Input then enters through UITestDriver,
 * the event system's own pointer calls, Button::Press or UIInputModule::Process. Results are read
 * back from Recorder's journal, Door's fields, counters captured by listeners, the current
 * selection and the captured log. Top-level widgets are placed relative to (960, 540), so one at
 * {200, 0} is hit at (1160, 540).
 */
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/UIInputModule.h"
#include "Engine/UI/UITestDriver.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vector2;

// Records every UI event it hears, with its object's name, into a shared journal.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler,
                 public engine::ISelectHandler,
                 public engine::IDeselectHandler {
public:
    // Borrowed, not owned. Note() dereferences it without a check, so it has to be set before the
    // first event arrives; Listen() does this right after adding the component.
    std::vector<std::string>* journal = nullptr;
    void Note(const char* what) { journal->push_back(name() + ":" + what); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begindrag"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("enddrag"); }
    void OnDrop(engine::PointerEventData&) override { Note("drop"); }
    void OnSelect(engine::BaseEventData&) override { Note("select"); }
    void OnDeselect(engine::BaseEventData&) override { Note("deselect"); }
};

// A target for editor-bound button listeners, reached by method name only.
class Door : public engine::Component {
public:
    int opened = 0;
    std::string said;
    void Open() { ++opened; }
    void Say(std::string text) { said = text; }
    // Persistent calls name their method as a string, so a test can bind only to the names listed
    // here. "Slam" is absent, which the broken-listener test relies on.
    static void Reflect(engine::TypeBuilder<Door>& type) {
        type.Method("Open", &Door::Open);
        type.Method("Say", &Door::Say);
    }
};

class EventSystemTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // GoogleTest runs SetUp before each test, so this registration is repeated with the same
        // type and name when several tests share a process.
        engine::TypeRegistry::Get().Add<Door>("EventSystemTestDoor");
    }
    Recorder* Listen(engine::GameObject& o) {
        auto* r = o.AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    // One list for all recorders, so the order of events between different objects can be compared
    // as well as the order within one. GoogleTest builds a new fixture per test, so it starts
    // empty.
    std::vector<std::string> journal;
};

TEST_F(EventSystemTest, HitTestPassesThroughGraphicsOfNonBlockingGroups) {
    // Both pictures are centred on (960, 540), so a ray there meets both and the one added later
    // has to win.
    engine::Image* slot = Picture("Slot", nullptr, {0, 0}, {100, 100});
    engine::Image* dragged = Picture("Item", nullptr, {0, 0}, {80, 80});
    Step();
    EXPECT_EQ(engine::EventSystem::RaycastTop({960, 540}), dragged);

    auto* group = dragged->gameObject().AddComponent<engine::CanvasGroup>();
    // The group sits on the picture's own object, and the ray now falls through to the slot behind
    // it.
    group->blocksRaycasts = false;
    EXPECT_EQ(engine::EventSystem::RaycastTop({960, 540}), slot);

    // A child group that ignores its parents blocks again.
    engine::Image* badge = Picture("Badge", &dragged->gameObject(), {0, 0}, {10, 10});
    auto* own = badge->gameObject().AddComponent<engine::CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(engine::EventSystem::RaycastTop({960, 540}), badge);

    // Not a raycast target, disabled or outside: passed over.
    badge->raycastTarget = false;
    // With the badge and the slot out of the way, the item is the one graphic left under the
    // point, and its group still lets rays through. Hence nothing is hit, not the item.
    slot->SetEnabled(false);
    EXPECT_EQ(engine::EventSystem::RaycastTop({960, 540}), nullptr);
    EXPECT_EQ(engine::EventSystem::RaycastTop({0, 0}), nullptr);
}

TEST_F(EventSystemTest, ClickReachesTopmostButtonThenPersistentThenRunTimeListeners) {
    // Back covers x 860 to 1060 and y 440 to 640; Front covers 910 to 1010 and 490 to 590. The
    // centre therefore hits both, while (1050, 620) hits Back alone.
    engine::Image* backImage = Picture("Back", nullptr, {0, 0}, {200, 200});
    auto* back = backImage->gameObject().AddComponent<engine::Button>();
    engine::Image* frontImage = Picture("Front", nullptr, {0, 0}, {100, 100});
    auto* front = frontImage->gameObject().AddComponent<engine::Button>();
    auto* door = Spawn("Door")->AddComponent<Door>();

    std::vector<std::string> order;
    front->onClick.persistentCalls.push_back({engine::Ref<engine::Component>(door), "Open"});
    engine::PersistentCall say{engine::Ref<engine::Component>(door), "Say"};
    say.mode = engine::PersistentCall::Mode::String;
    say.stringArgument = "knock";
    front->onClick.persistentCalls.push_back(say);
    // The check runs at click time: opened is already 1 only if the persistent "Open" call ran
    // before this listener.
    front->onClick.AddListener([&] { order.push_back(door->opened == 1 ? "runtime after persistent" : "runtime first"); });
    int backClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    Step();

    ASSERT_TRUE(engine::UITestDriver::Click(front->gameObject()));
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(door->said, "knock");
    EXPECT_EQ(order, std::vector<std::string>{"runtime after persistent"});
    EXPECT_EQ(backClicks, 0);

    // Outside the front button the back one is topmost.
    ASSERT_TRUE(engine::UITestDriver::ClickAt({1050, 620}));
    EXPECT_EQ(backClicks, 1);

    // Not interactable: no click; a canvas group can take interaction away too.
    front->SetInteractable(false);
    // The driver still reports success here, because the press is delivered even though the button
    // does not fire. The click must not fall through to Back either: the last check would then
    // count 2 instead of 1.
    ASSERT_TRUE(engine::UITestDriver::Click(front->gameObject()));
    EXPECT_EQ(door->opened, 1);
    front->SetInteractable(true);
    // Back's own flag is left alone; the group on its object is enough to stop the click.
    backImage->gameObject().AddComponent<engine::CanvasGroup>()->interactable = false;
    ASSERT_TRUE(engine::UITestDriver::ClickAt({1050, 620}));
    EXPECT_EQ(backClicks, 1);
}

TEST_F(EventSystemTest, BrokenPersistentListenersAreLoggedOnceAndSkipped) {
    auto* button = Picture("Button", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<engine::Button>();
    auto* door = Spawn("Door")->AddComponent<Door>();
    // The two broken entries come before the good one, so "Open" runs only if a failed call does
    // not end the loop over the list.
    button->onClick.persistentCalls.push_back({engine::Ref<engine::Component>(door), "Slam"});
    button->onClick.persistentCalls.push_back({engine::Ref<engine::Component>(), "Open"});
    button->onClick.persistentCalls.push_back({engine::Ref<engine::Component>(door), "Open"});
    Step();
    button->Press();
    button->Press();
    EXPECT_EQ(door->opened, 2);
    // Two presses meet each broken entry twice, yet one message is expected for each, while the
    // good call runs both times.
    EXPECT_EQ(logs.Count("has no method \"Slam\""), 1);
    EXPECT_EQ(logs.Count("has no target"), 1);
}

// A window is shown by binding its object's switch: any component of the object serves as target.
TEST_F(EventSystemTest, SetActiveSwitchesTheTargetsObjectAndWantsABoolean) {
    auto* button = Picture("Button", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<engine::Button>();
    engine::GameObject* window = Spawn("Window");
    auto* door = window->AddComponent<Door>();
    window->SetActive(false);
    // Door registers no "SetActive", so the name has to be handled by the call itself and applied
    // to the object that owns the target. The target's object is inactive at this point and must
    // still be reachable.
    engine::PersistentCall show{engine::Ref<engine::Component>(door), "SetActive"};
    show.mode = engine::PersistentCall::Mode::Bool;
    show.boolArgument = true;
    button->onClick.persistentCalls.push_back(show);
    Step();
    button->Press();
    EXPECT_TRUE(window->activeSelf());

    engine::PersistentCall hide = show;
    hide.boolArgument = false;
    // Assigning replaces the whole list. Appending would leave the show call in place, and both
    // would run on the press.
    button->onClick.persistentCalls = {hide};
    button->Press();
    EXPECT_FALSE(window->activeSelf());

    // Without a boolean the switch is not guessed.
    button->onClick.persistentCalls = {{engine::Ref<engine::Component>(door), "SetActive", engine::PersistentCall::Mode::Void}};
    // The window is hidden now, so a call that toggled it or assumed true would show it. The
    // second press checks that the complaint is not repeated.
    button->Press();
    button->Press();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(logs.Count("\"SetActive\" needs a boolean argument"), 1);
    EXPECT_EQ(door->opened, 0);
}

TEST_F(EventSystemTest, PointerSequenceDropsBeforeEndDrag) {
    // The slot spans x 1110 to 1210 and the item 920 to 1000, which leaves a gap between them for
    // the first move to land in.
    engine::Image* slotImage = Picture("Slot", nullptr, {200, 0}, {100, 100});
    engine::Image* itemImage = Picture("Item", nullptr, {0, 0}, {80, 80});
    Listen(slotImage->gameObject());
    Listen(itemImage->gameObject());
    Step();

    // A plain click gives the undragged order, and leaves the pointer resting over the item. That
    // is why the second press below records no new "Item:enter".
    ASSERT_TRUE(engine::UITestDriver::ClickAt({960, 540}));
    EXPECT_EQ(journal, (std::vector<std::string>{"Item:enter", "Item:down", "Item:up", "Item:click"}));
    journal.clear();

    eventSystem->PointerDown({960, 540});
    // The dragged item stops blocking rays once pressed, as the inventory's does at drag start.
    itemImage->gameObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // (1060, 540) is over neither picture: the item is left first, then the drag begins and
    // reports its first movement in the same call.
    eventSystem->PointerMove({1060, 540});
    eventSystem->PointerMove({1160, 540});
    eventSystem->PointerUp({1160, 540});
    // Drag, up and end-drag keep going to the pressed item although rays now pass through it,
    // while enter and drop go to the slot under the pointer. The drop comes before the end of the
    // drag, so a handler of the latter can already see its outcome. No click follows a drag that
    // ends over another object.
    EXPECT_EQ(journal, (std::vector<std::string>{"Item:down", "Item:exit", "Item:begindrag", "Item:drag", "Slot:enter",
                                                 "Item:drag", "Item:up", "Slot:drop", "Item:enddrag"}));
    EXPECT_TRUE(eventSystem->pointerPosition() == Vector2(1160, 540));
}

TEST_F(EventSystemTest, SelectionSendsNoticesAndCanBeCleared) {
    engine::GameObject* a = Spawn("A");
    engine::GameObject* b = Spawn("B");
    Listen(*a);
    Listen(*b);
    ASSERT_TRUE(engine::UITestDriver::Select(a));
    ASSERT_TRUE(engine::UITestDriver::Select(a));  // no change, no notice
    ASSERT_TRUE(engine::UITestDriver::Select(b));
    ASSERT_TRUE(engine::UITestDriver::Select(nullptr));
    // The old object hears its deselect before the new one hears its select, and selecting null
    // sends only the deselect.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:select", "A:deselect", "B:select", "B:deselect"}));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, PressingAButtonSelectsItAndPressingElsewhereClears) {
    auto* button = Picture("Button", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<engine::Button>();
    Step();
    ASSERT_TRUE(engine::UITestDriver::Click(button->gameObject()));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &button->gameObject());
    // (10, 10) lies far outside the button, which spans x 910 to 1010, so the press hits nothing
    // and the selection is dropped.
    ASSERT_TRUE(engine::UITestDriver::ClickAt({10, 10}));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, OnlyOneEventSystemPerScene) {
    EXPECT_TRUE(engine::EventSystem::Exists());
    Spawn("Second")->AddComponent<engine::EventSystem>();
    EXPECT_TRUE(logs.Contains("more than one event system"));
    EXPECT_EQ(engine::EventSystem::current(), eventSystem);
    eventSystem->gameObject().SetActive(false);
    // Only the first system's loss of its place is checked; whether the second takes over or none
    // is current is left open.
    EXPECT_NE(engine::EventSystem::current(), eventSystem);
}

TEST_F(EventSystemTest, InputModuleNavigatesExplicitAndAutomaticLinksAndSubmits) {
    auto make = [&](const char* n, Vector2 at) {
        return Picture(n, nullptr, at, {50, 50})->gameObject().AddComponent<engine::Button>();
    };
    engine::Button* left = make("Left", {-100, 0});
    engine::Button* middle = make("Middle", {0, 0});
    engine::Button* right = make("Right", {100, 0});
    engine::Button* below = make("Below", {0, -100});
    int submitted = 0;
    right->onClick.AddListener([&] { ++submitted; });
    auto* module = eventSystem->gameObject().AddComponent<engine::UIInputModule>();
    Step();

    ASSERT_TRUE(engine::UITestDriver::Select(&middle->gameObject()));
    // The arguments are the move direction, an optional submit flag and the seconds passed since
    // the last call.
    module->Process({{1, 0}}, 0.016f);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &right->gameObject());
    module->Process({{1, 0}, true}, 0.016f);  // held: no repeat yet; submit clicks
    EXPECT_EQ(submitted, 1);
    // A neutral call releases the stick, so the next direction counts as a fresh press and not as
    // a hold.
    module->Process({{0, 0}}, 0.016f);
    module->Process({{0, -1}}, 0.016f);  // automatic: nearest below in that direction
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &below->gameObject());

    below->navigation.mode = engine::Navigation::Mode::Explicit;
    below->navigation.selectOnLeft = engine::Ref<engine::Selectable>(left);
    // Turning from down to left without a neutral call in between also counts as a new move, so no
    // delay applies.
    module->Process({{-1, 0}}, 0.016f);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &left->gameObject());
    // Holding repeats after the delay: left has nothing further left, right of it is middle.
    module->Process({{1, 0}}, 0.016f);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &middle->gameObject());
    // The direction is unchanged since the last call, so this is a hold; 0.6 s is long enough to
    // repeat, whereas the 0.016 s hold earlier was not.
    module->Process({{1, 0}}, 0.6f);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &right->gameObject());
}

}  // namespace
