/*
 * Tests the item bar together with the real inventory, equipment, button and item-switcher
 * classes, replacing just the ad service and the held items with fakes. The fixture builds the
 * scene but does not step it, so a test can set levels and slot counts before the bar starts.
 * Input goes in as button presses and manager calls; results come back as slot descriptions,
 * sibling order, sprites and printed bar lines. Slots are found by number: -2 is the flashlight,
 * -1 the stun gun, 0 and up are quick slots and 1000 is the extend slot. The ad tests hold an
 * answer back to look at the bar while it waits.
 */
#include "Root/Ui/InGameUi/ItemSwitcherController.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Ui/InGameUi/ItemSlotUIController.h"
#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "tests/Core/Base/ArmsItems/FakeHeldItem.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::AdsManager;
using Brisel::Sdk::AdType;
using Brisel::Sdk::AdWatchResult;
using Root::Equipment::Scripts::EquipmentManager;
using Root::Scrap::Scripts::InventoryManager;
using Root::Scrap::Scripts::Models::InventoryItem;
using Root::Scrap::Scripts::Models::InventoryItemType;
using Root::Ui::InGameUi::ItemSlotUIController;
using Root::Ui::InGameUi::ItemSwitcherController;

// The check is not fatal, so a missing sprite is reported with its path and the null pointer is
// still returned to the caller.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto sprite = engine::Assets::Load<engine::Sprite>(path);
    EXPECT_TRUE(sprite) << path;
    return sprite;
}

// Rewarded ads whose answers the test gives: at once inside the show, or, for an ad put on
// screen, later through Answer.
class ScriptedAds : public Brisel::Sdk::IAdsService {
public:
    // While set, each show is answered with this value before Show returns, and it wins over
    // showNext. It is not used up, so retries get the same answer.
    std::optional<AdWatchResult> immediate;
    bool showNext = false;  // the next show puts an ad on screen
    // Counts each request, including those answered with AdNotReady, so a test can prove that a
    // tap asked for no ad.
    int shows = 0;

    // The callback is taken out and the member cleared before the call, so a callback that asks
    // for another ad can store a new one without it being wiped afterwards. With no ad on screen
    // this does nothing.
    void Answer(AdWatchResult result) {
        Callback callback = std::move(pending_);
        pending_ = nullptr;
        if (callback) callback(result);
    }

    // The handler is dropped, so readiness is never announced; a caller learns of it through
    // IsAdReady or the answer to a show.
    int SubscribeOnAdReady(ReadyHandler) override { return 0; }
    void UnsubscribeOnAdReady(int) override {}
    // There are three outcomes, tried in order: an immediate answer, an ad that stays on screen
    // until Answer, and otherwise AdNotReady. showNext is cleared on use, so it is good for one ad
    // and has to be set again for the next.
    void Show(AdType, Callback callback) override {
        ++shows;
        if (immediate) return callback(*immediate);
        if (showNext) {
            showNext = false;
            pending_ = std::move(callback);
            return;
        }
        callback(AdWatchResult::AdNotReady);
    }
    // Agrees with what the next Show would do, so a caller that asks first and one that simply
    // shows see the same state.
    bool IsAdReady(AdType) override { return showNext || immediate.has_value(); }
    bool IsInitialized() override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void RefreshBanner() override {}
    void SetBannerPosition(std::optional<Brisel::Sdk::BannerPosition>, std::optional<engine::Vector2>) override {}
    engine::Rect GetBannerRect() override { return {}; }
    // The ad counts as on screen for as long as its callback is held, which ends at the start of
    // Answer.
    bool IsShowing() override { return static_cast<bool>(pending_); }

private:
    Callback pending_;
};

// The HUD with the item bar, its slot template (background, button, item picture, ad badge), the
// action buttons, and the player's arms holding the stun gun (0) and the flashlight (1). Nothing
// has started yet: a test sets the statics first, then steps.
class ItemBarTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Keeps just the bar's own lines and puts the kind in front, giving entries such as "hud:
        // Item bar: empty, empty, Extend". The lambda captures this, so it has to be removed
        // before the fixture goes.
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (text.rfind("Item bar: ", 0) == 0)
                lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        ads = std::make_shared<ScriptedAds>();
        AdsManager::SetService(ads);

        usual = LoadSprite("Sprites/Inventory/SlotFrameEmpty");
        selected = LoadSprite("Sprites/Inventory/SlotSelected");
        spinner = LoadSprite("Sprites/Inventory/SlotWithItem");
        hud = Spawn("HUD");
        // The three builders fill the pointers that are wired into the bar below, and the first
        // two need hud as parent. Moving the bar ahead of them would wire nulls, and
        // stunGun->gameObject() would go through a null pointer.
        BuildTemplate();
        BuildButtons();
        BuildArms();
        bar = Spawn("ItemBar", hud)->AddComponent<ItemSwitcherController>();
        bar->slotTemplate = slotTemplate;
        bar->spinner = spinner;
        bar->inGameInterfaceController = buttons;
        bar->itemSwitcher = switcher;
        bar->pistol = &stunGun->gameObject();
        bar->flashlight = &flashlight->gameObject();
        bar->itemImages = {{InventoryItemType::Pistol, LoadSprite("Sprites/Items/Revolver")},
                           {InventoryItemType::Flashlight, LoadSprite("Sprites/Items/BatteryFlashlight")},
                           {InventoryItemType::Scrap, LoadSprite("Sprites/Items/BrokenCable")},
                           {InventoryItemType::Extend, LoadSprite("Sprites/Items/Money")}};
    }
    void TearDown() override {
        // Removed before the base teardown, so lines printed while the scene is taken down no
        // longer reach this fixture.
        engine::RemoveObservationListener(observer_);
        EngineTest::TearDown();
    }

    // The template hangs under the HUD, not under the bar, so the bar's child count covers its
    // slots alone. It carries the usual background and a hidden badge, the look that a fresh quick
    // slot is expected to have.
    void BuildTemplate() {
        slotTemplate = Spawn("SlotTemplate", hud);
        slotTemplate->AddComponent<engine::Image>()->sprite = usual;
        auto* button = slotTemplate->AddComponent<engine::Button>();
        auto* widget = slotTemplate->AddComponent<ItemSlotUIController>();
        widget->slotImage = Spawn("Item", slotTemplate)->AddComponent<engine::Image>();
        widget->selectedSprite = selected;
        widget->button = button;
        engine::GameObject* badge = Spawn("Ad", slotTemplate);
        badge->SetActive(false);
        widget->adImage = badge;
        slotTemplate->SetActive(false);
    }
    void BuildButtons() {
        buttons = Spawn("ActionButtons", hud)->AddComponent<Root::Input::InGameInterfaceController>();
        shootButton = Spawn("ShootButton", &buttons->gameObject());
        shootImage = shootButton->AddComponent<engine::Image>();
        shootButton->SetActive(false);
        buttons->shootButton = shootButton;
        buttons->shootButtonImage = shootImage;
        // The keys are the same strings that ItemReasons returns, which is how the tests link a
        // drawn item to the picture on the shoot button.
        buttons->useButtonImages = {{"pistol", LoadSprite("Sprites/Items/Revolver")},
                                    {"flashlight", LoadSprite("Sprites/Items/BatteryFlashlight")}};
    }
    // The order of these two calls is the order in ItemList, and the tests rely on it: currentItem
    // is 0 for the stun gun and 1 for the flashlight.
    void BuildArms() {
        switcher = Spawn("Arms")->AddComponent<Vorlun::Player::ItemSwitcher>();
        stunGun = HeldItem("StunGun");
        flashlight = HeldItem("Flashlight");
    }
    FakeHeldItem* HeldItem(const char* name) {
        engine::GameObject* object = Spawn(name, &switcher->gameObject());
        // The model starts hidden, so ModelShown turning true shows that the item was really
        // drawn.
        Spawn("Model", object)->SetActive(false);
        switcher->ItemList.push_back(object);
        return object->AddComponent<FakeHeldItem>();
    }

    // Searches anew on each call because slots come and go during a test; a number without a slot
    // gives null.
    ItemSlotUIController* Widget(int number) const {
        for (const auto& slot : bar->Slots())
            if (slot.Number == number) return slot.Slot.Get();
        return nullptr;
    }
    // Goes through the widget's button instead of calling the bar, so a button that is not
    // interactable can swallow the tap. The ASSERT leaves this helper alone; the calling test
    // continues.
    void Tap(int number) {
        ItemSlotUIController* widget = Widget(number);
        ASSERT_TRUE(widget) << "slot " << number;
        widget->button->Press();
    }
    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (const auto& slot : bar->Slots()) out.push_back(slot.Number);
        return out;
    }
    // The widgets' numbers in sibling order, as the bar draws them.
    std::vector<int> DrawnNumbers() const {
        // Walks the children first and looks up each one's number, so the result follows the
        // hierarchy and not the order of Slots(). Comparing it with Numbers() therefore shows
        // whether the two agree.
        std::vector<int> out;
        for (engine::GameObject* child : bar->gameObject().children())
            for (const auto& slot : bar->Slots())
                if (slot.Slot.Get() && &slot.Slot->gameObject() == child && !child->IsPendingDestroy())
                    out.push_back(slot.Number);
        return out;
    }
    // A disabled image gives "none" and an enabled one without a sprite gives "no sprite", so a
    // blank but visible picture cannot pass for a hidden one.
    static std::string PictureOf(const ItemSlotUIController& widget) {
        const engine::Image* image = widget.slotImage.Get();
        if (!image->enabled()) return "none";
        return image->sprite ? image->sprite->name() : "no sprite";
    }
    static float Spin(const ItemSlotUIController& widget) { return widget.slotImage->transform().eulerAngles().z; }
    static int ExtendAdShows() {
        int n = 0;
        // Each matching event adds 1, since the whole condition is a bool. This counts what was
        // reported to metrics, whereas ads->shows counts what was asked of the service.
        for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents())
            n += e.Type == "ShowAd" && e.SubType == "Rewarded" && e.Value == "ExtendInventory";
        return n;
    }

    std::shared_ptr<ScriptedAds> ads;
    std::shared_ptr<engine::Sprite> usual, selected, spinner;
    engine::GameObject* hud = nullptr;
    engine::GameObject* slotTemplate = nullptr;
    Root::Input::InGameInterfaceController* buttons = nullptr;
    engine::GameObject* shootButton = nullptr;
    engine::Image* shootImage = nullptr;
    Vorlun::Player::ItemSwitcher* switcher = nullptr;
    FakeHeldItem* stunGun = nullptr;
    FakeHeldItem* flashlight = nullptr;
    ItemSwitcherController* bar = nullptr;
    std::vector<std::string> lines;

private:
    // The handle needed to remove the listener in TearDown.
    int observer_ = 0;
};

TEST_F(ItemBarTest, FreshGameShowsTwoEmptyQuickSlotsAndTheExtendSlotWithItsAdBadge) {
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"hud: Item bar: empty, empty, Extend"}));
    // The extend slot's 1000 sorts it after the quick slots, however many are opened, so it is
    // drawn last.
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{0, 1, 1000}));
    EXPECT_EQ(bar->gameObject().childCount(), 3);
    for (int quick : {0, 1}) {
        EXPECT_EQ(PictureOf(*Widget(quick)), "none") << quick;
        EXPECT_FALSE(Widget(quick)->adImage->activeSelf()) << quick;
    }
    EXPECT_EQ(PictureOf(*Widget(1000)), "Money");
    EXPECT_TRUE(Widget(1000)->adImage->activeSelf());
    Step(3);
    EXPECT_EQ(lines.size(), 1u) << "an unchanged bar prints nothing more";
}

// The levels and quickSlots are set before the bar starts; bar is the expected Describe() text,
// which lacks the "hud: Item bar: " prefix of the printed lines.
struct StartCase {
    const char* name;
    int flashlightLevel;
    int zeusLevel;
    int quickSlots;
    std::string bar;
};

class ItemBarStartTest : public ItemBarTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ItemBarStartTest, StartBuildsTheBarFromTheStatics) {
    const StartCase& c = GetParam();
    // The levels are written directly, not bought through UpLevel, so this covers reading the
    // state at start and not reacting to a purchase.
    EquipmentManager::Flashlight().Level = c.flashlightLevel;
    EquipmentManager::Zeus().Level = c.zeusLevel;
    InventoryManager::SetInventorySlotsCount(c.quickSlots);
    Step();
    EXPECT_EQ(bar->Describe(), c.bar);
    EXPECT_EQ(DrawnNumbers(), Numbers()) << "drawn in number order";
}

// Bought items come first, flashlight before stun gun, then one entry for each quick slot. Three
// slots with both items give 2 + 3 + 1 = 6 entries; with four slots the extend entry is gone, so
// that is again 2 + 4 = 6.
INSTANTIATE_TEST_SUITE_P(Statics, ItemBarStartTest,
                         ::testing::Values(StartCase{"nothing bought", 0, 0, 2, "empty, empty, Extend"},
                                           StartCase{"flashlight bought", 2, 0, 2, "Flashlight, empty, empty, Extend"},
                                           StartCase{"stun gun bought", 0, 1, 2, "Stun gun, empty, empty, Extend"},
                                           StartCase{"both bought, three slots", 1, 3, 3,
                                                     "Flashlight, Stun gun, empty, empty, empty, Extend"},
                                           StartCase{"four slots leave no extend slot", 1, 1, 4,
                                                     "Flashlight, Stun gun, empty, empty, empty, empty"}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(ItemBarTest, BuyingAnUpgradeAddsItsSlotAtTheLeftAtOnce) {
    Step();
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    // No step lies between purchase and check, so the slot has to be added inside UpLevel, through
    // whatever the bar hooked up at its start.
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{-2, 0, 1, 1000})) << "within the purchase, before the next frame";
    EquipmentManager::UpLevel(EquipmentManager::Zeus());
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());  // a second level adds no second slot
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{-2, -1, 0, 1, 1000}));
    EXPECT_EQ(PictureOf(*Widget(-2)), "BatteryFlashlight");
    EXPECT_EQ(PictureOf(*Widget(-1)), "Revolver");
    Step(2);
    // Three purchases happened between two steps, yet one line follows: printing waits for the
    // frame and shows the final state, while the slots themselves change at once.
    EXPECT_EQ(lines, (std::vector<std::string>{"hud: Item bar: empty, empty, Extend",
                                               "hud: Item bar: Flashlight, Stun gun, empty, empty, Extend"}))
        << "one line for the frame's changes";
}

TEST_F(ItemBarTest, CarriedScrapShowsInSlotZeroAndRecyclingClearsItAndItsSelection) {
    Step();
    ASSERT_TRUE(InventoryManager::TryTakeItem(InventoryItem{InventoryItemType::Scrap, "scrap-1"}));
    EXPECT_EQ(PictureOf(*Widget(0)), "BrokenCable");
    EXPECT_EQ(PictureOf(*Widget(1)), "none");
    // This step lets the line with the unselected scrap be printed. Without it the pickup and the
    // tap would share a frame, and "Scrap, empty, Extend" would be missing from the list below.
    Step();
    Tap(0);
    EXPECT_EQ(Widget(0)->gameObject().GetComponent<engine::Image>()->sprite, selected);
    Step();

    (void)InventoryManager::ConvertScrapToSilver();
    // Emptying the slot has to drop the selection as well; otherwise the brackets and the
    // highlight would stay on a slot that holds nothing.
    EXPECT_EQ(bar->Describe(), "empty, empty, Extend");
    EXPECT_EQ(PictureOf(*Widget(0)), "none");
    EXPECT_EQ(Widget(0)->gameObject().GetComponent<engine::Image>()->sprite, usual) << "highlight removed";
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "hud: Item bar: empty, empty, Extend", "hud: Item bar: Scrap, empty, Extend",
                         "hud: Item bar: [Scrap], empty, Extend", "hud: Item bar: empty, empty, Extend"}));
}

// Runs tap a slot by its object's name, so the name follows what the slot holds.
TEST_F(ItemBarTest, EachSlotObjectIsNamedAfterWhatItHoldsAndRenamedWhenThatChanges) {
    // Follows the order of Slots(), so positions shift when items are bought: slot 0 is at index 0
    // in a fresh bar and at index 2 once both upgrades have slots.
    const auto names = [this] {
        std::vector<std::string> out;
        for (const auto& slot : bar->Slots()) out.push_back(slot.Slot->gameObject().name());
        return out;
    };
    Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"Slot-Empty", "Slot-Empty", "Slot-Extend"}));
    EquipmentManager::UpLevel(EquipmentManager::Flashlight());
    EquipmentManager::UpLevel(EquipmentManager::Zeus());
    ASSERT_TRUE(InventoryManager::TryTakeItem(InventoryItem{InventoryItemType::Scrap, "scrap-1"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Slot-Flashlight", "Slot-StunGun", "Slot-Scrap", "Slot-Empty",
                                                 "Slot-Extend"}));
    (void)InventoryManager::ConvertScrapToSilver();
    EXPECT_EQ(names()[2], "Slot-Empty") << "an emptied slot is renamed";
}

// Follows the count from 2 to 3 to 4. After the first ad the extend slot remains for another
// round; the second ad reaches the limit, so its widget is destroyed and the selection goes with
// it.
TEST_F(ItemBarTest, TwoWatchedExtendAdsOpenSlotsTwoAndThreeAndRetireTheExtendSlot) {
    Step();
    ads->showNext = true;
    Tap(1000);
    EXPECT_EQ(PictureOf(*Widget(1000)), spinner->name());
    EXPECT_FALSE(Widget(1000)->button->interactable());
    EXPECT_EQ(ExtendAdShows(), 1);
    StepSeconds(1.0);
    // The absolute value lets the image turn either way.
    EXPECT_GT(std::abs(Spin(*Widget(1000))), 1.0f) << "the image turns while the ad is asked for";
    Tap(1000);  // no clicks meanwhile
    EXPECT_EQ(ads->shows, 1);

    ads->Answer(AdWatchResult::Rewarded);
    // Time has to pass before the count is read: the bar takes up the answer while frames run, not
    // necessarily inside Answer.
    StepSeconds(1.5);
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), 3);
    EXPECT_EQ(bar->Describe(), "empty, empty, empty, [Extend]") << "the extend slot stays selected";
    EXPECT_EQ(PictureOf(*Widget(1000)), "Money");
    EXPECT_TRUE(Widget(1000)->button->interactable());

    // The slot is still selected from the first round, so this tap deselects it and shows stays 1.
    // The tap after it selects again and asks for the second ad.
    Tap(1000);  // a second tap only deselects it
    EXPECT_EQ(ads->shows, 1);
    ads->showNext = true;
    Tap(1000);
    ads->Answer(AdWatchResult::Rewarded);
    StepSeconds(2.5);
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), 4);
    EXPECT_EQ(ExtendAdShows(), 2);
    EXPECT_EQ(bar->Describe(), "empty, empty, empty, empty");
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(bar->gameObject().childCount(), 4) << "the extend widget is destroyed";

    // Slot 3 was opened by the second ad, so selecting it shows that its button is wired; tapping
    // slot 0 then moves the selection instead of adding a second one.
    Tap(3);
    EXPECT_EQ(bar->Describe(), "empty, empty, empty, [empty]");
    Tap(0);
    EXPECT_EQ(bar->Describe(), "[empty], empty, empty, empty");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

struct UnwatchedCase {
    const char* name;
    AdWatchResult answer;  // given at once by every show
    double seconds;        // until the bar has the answer
};

class ItemBarUnwatchedAdTest : public ItemBarTest, public ::testing::WithParamInterface<UnwatchedCase> {};

TEST_P(ItemBarUnwatchedAdTest, OpensNothingAndTheExtendSlotIsUsableAgain) {
    const UnwatchedCase& c = GetParam();
    Step();
    // The answer arrives inside the tap itself, so the bar also has to cope with a callback that
    // runs before its request has returned.
    ads->immediate = c.answer;
    Tap(1000);
    StepSeconds(c.seconds);
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), 2);
    // Failing changes neither the slot count nor the selection: the extend slot stays selected,
    // and its picture and button go back to normal.
    EXPECT_EQ(bar->Describe(), "empty, empty, [Extend]");
    EXPECT_EQ(PictureOf(*Widget(1000)), "Money");
    EXPECT_TRUE(Widget(1000)->button->interactable());
    // The angle is sampled after the answer and compared 30 steps later. It need not be 0; it must
    // just stop changing.
    const float angle = Spin(*Widget(1000));
    Step(30);
    EXPECT_FLOAT_EQ(Spin(*Widget(1000)), angle) << "the spin is stopped";
}

// Skipped and Failed end the request at once, so 0.1 seconds is enough. AdNotReady is asked again,
// and 13 seconds leaves room for the tries to run out.
INSTANTIATE_TEST_SUITE_P(Results, ItemBarUnwatchedAdTest,
                         ::testing::Values(UnwatchedCase{"closed early", AdWatchResult::Skipped, 0.1},
                                           UnwatchedCase{"failed to show", AdWatchResult::Failed, 0.1},
                                           UnwatchedCase{"never ready after every try", AdWatchResult::AdNotReady,
                                                         13.0}),
                         [](const ::testing::TestParamInfo<UnwatchedCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// slotsAfter is the quick slot count from a start of 2: a watched ad gives 3, a closed one leaves
// 2.
struct GoneCase {
    const char* name;
    AdWatchResult answer;
    int slotsAfter;
};

class ItemBarGoneTest : public ItemBarTest, public ::testing::WithParamInterface<GoneCase> {};

// The reward belongs to the inventory and not to the widget, so it has to survive the bar. The
// callback kept by the fake service is what still links the answer to the inventory here.
TEST_P(ItemBarGoneTest, AnAnswerAfterTheBarIsGoneTouchesNoUiButAWatchedAdStillOpensTheSlot) {
    const GoneCase& c = GetParam();
    Step();
    ads->showNext = true;
    Tap(1000);
    // The bar is a child of the HUD and goes with it. The step below carries out the destruction
    // before the answer comes, and from then on the test reads just the inventory and the log,
    // since the fixture's pointers to the bar and its buttons no longer hold.
    engine::Destroy(hud);  // the scene's HUD goes while the ad is on screen
    Step();
    ads->Answer(c.answer);
    StepSeconds(2.5);
    EXPECT_EQ(InventoryManager::InventorySlotsCount(), c.slotsAfter);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Results, ItemBarGoneTest,
                         ::testing::Values(GoneCase{"watched", AdWatchResult::Rewarded, 3},
                                           GoneCase{"closed early", AdWatchResult::Skipped, 2}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

// The tap selects the item and registers the "pistol" reason at once, while the shoot button is
// looked at after a step. Putting the gun away takes longer: the deselect is counted at the tap,
// but currentItem turns -1 later.
TEST_F(ItemBarTest, StunGunSlotDrawsTheStunGunWithTheShootButtonAndATapAgainPutsItAway) {
    EquipmentManager::Zeus().Level = 1;
    Step();
    Tap(-1);
    EXPECT_EQ(switcher->currentItem, 0);
    EXPECT_EQ(stunGun->selects, 1);
    EXPECT_EQ(buttons->ItemReasons(), (std::vector<std::string>{"pistol"}));
    Step();
    EXPECT_TRUE(shootButton->activeSelf());
    EXPECT_EQ(shootImage->sprite->name(), "Revolver");
    EXPECT_EQ(bar->Describe(), "[Stun gun], empty, empty, Extend");

    Tap(-1);
    EXPECT_EQ(stunGun->deselects, 1);
    // Fatal on purpose, since the checks below describe the state once the gun has been put away.
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 10, "the stun gun put away"));
    EXPECT_FALSE(stunGun->ModelShown());
    EXPECT_TRUE(buttons->ItemReasons().empty());
    EXPECT_FALSE(shootButton->activeSelf());
    EXPECT_EQ(bar->Describe(), "Stun gun, empty, empty, Extend");
}

// One tap has to do both halves of the switch. Index 0 is put away before index 1 counts as drawn,
// and the "pistol" reason must be replaced, not joined, by "flashlight", so that the shoot button
// shows the picture of the item in hand.
TEST_F(ItemBarTest, FlashlightWhileTheStunGunIsSelectedPutsTheStunGunAwayAndDrawsTheFlashlight) {
    EquipmentManager::Flashlight().Level = 1;
    EquipmentManager::Zeus().Level = 1;
    Step();
    Tap(-1);
    Step();
    Tap(-2);
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == 1; }, 10, "the flashlight drawn"));
    EXPECT_FALSE(stunGun->ModelShown());
    EXPECT_TRUE(flashlight->ModelShown());
    EXPECT_EQ(flashlight->selects, 1);
    EXPECT_EQ(buttons->ItemReasons(), (std::vector<std::string>{"flashlight"}));
    EXPECT_EQ(bar->Describe(), "[Flashlight], Stun gun, empty, empty, Extend");
    EXPECT_EQ(shootImage->sprite->name(), "BatteryFlashlight");
}

}  // namespace
