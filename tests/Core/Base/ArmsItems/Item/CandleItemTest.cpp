/*
 * Tests the candle item through its life in the hand: drawn and lit, burning down, blown out and
 * handed back to the inventory, or burnt out and put away. Make builds an inventory, a switcher
 * and one candle with its model, and the tests drive them through the switcher or call the item's
 * callbacks directly. The candle's height is the vertical scale of its stick, and it decides
 * whether the candle is handed back, which value text it reports and what is saved. The value
 * tests run under a decimal-comma locale to show that the text does not depend on it.
 */
#include "Core/Base/ArmsItems/Item/CandleItem.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <sstream>
#include <string>

namespace {

using Vorlun::Player::CandleItem;

// A candle held by the switcher: the model (first child, with the clip player) carries the candle
// stick whose vertical scale is its height, the flame, the light and the wick.
class CandleItemTest : public testhost::EngineTest {
protected:
    static constexpr int InventoryID = 9;

    // Builds the whole setup and returns the candle after its first step. The item stays inactive
    // until its fields are filled in and tune has run, so the component starts with the final
    // settings. A second call makes a second setup and points the fixture's members at it, so
    // Height and the other helpers then act on the newer candle.
    CandleItem* Make(const std::function<void(CandleItem&)>& tune = {}) {
        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{InventoryID}}));
        auto* arms = Spawn("Arms");
        switcher = arms->AddComponent<Vorlun::Player::ItemSwitcher>();
        item = Spawn("Candle", arms);
        item->SetActive(false);
        model = Spawn("Model", item);
        model->SetActive(false);
        clips = model->AddComponent<engine::Animation>();
        clips->playAutomatically = false;
        // Empty clips of 0.3 s that carry no events, which is why the tests call BlowOut_Event
        // themselves.
        for (const char* name : {"Draw", "Hide", "BlowOut", "Idle"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->length = 0.3f;
            clips->AddClip(clip, name);
        }
        stick = Spawn("Stick", model);
        flame = Spawn("Flame", model);
        flame->SetActive(false);
        light = Spawn("Light", model);
        light->SetActive(false);
        wick = Spawn("Wick", model);
        switcher->ItemList.push_back(item);

        CandleItem* candle = item->AddComponent<CandleItem>();
        candle->Candle = stick;
        candle->CandleFlame = flame;
        candle->CandleLight = light;
        candle->FlamePosition = wick;
        candle->CandleGO = model;
        candle->BlowOut = std::make_shared<engine::AudioClip>();
        candle->InventoryID = InventoryID;
        candle->blowOutKeepCandle = true;
        candle->scaleKeepCandle = 0.2f;
        candle->DrawAnimation = "Draw";
        candle->HideAnimation = "Hide";
        candle->BlowOutAnimation = "BlowOut";
        candle->IdleAnimation = "Idle";
        candle->reductionRate = 0.01f;
        candle->maxScale = 1;
        candle->minScale = 0.1f;
        if (tune) tune(*candle);
        item->SetActive(true);
        Step();
        return candle;
    }

    float Height() const { return stick->transform().localScale().y; }
    void SetHeight(float y) { stick->transform().SetLocalScale({1, y, 1}); }
    // Goes through the switcher like a real draw; false if the candle is not selected within the
    // limit of 60.
    bool Draw(CandleItem& candle) {
        switcher->SelectSwitcherItem(0);
        return RunUntil([&] { return candle.isSelected; }, 60, "drawn");
    }

    Vorlun::Systems::Inventory* inventory = nullptr;
    Vorlun::Player::ItemSwitcher* switcher = nullptr;
    engine::GameObject* item = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animation* clips = nullptr;
    engine::GameObject* stick = nullptr;
    engine::GameObject* flame = nullptr;
    engine::GameObject* light = nullptr;
    engine::GameObject* wick = nullptr;
};

TEST_F(CandleItemTest, BurnsWhileDrawnAndIsBlownOutWhenPutAway) {
    CandleItem* candle = Make([](CandleItem& c) { c.candleReduction = true; });
    ASSERT_TRUE(Draw(*candle));
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_TRUE(light->activeSelf());
    const float drawnAt = Height();
    EXPECT_LT(drawnAt, 1);  // burning since the draw began
    StepSeconds(10);
    // Exponential decay at a rate of 0.01 over 10 s: a height of 1 would go to exp(-0.1), about
    // 0.905.
    EXPECT_NEAR(Height(), drawnAt * std::exp(-0.1f), 1e-3);  // 1 % of what is left, each second

    wick->transform().SetPosition({0.5f, 1.5f, 0});
    Step();
    EXPECT_NEAR(flame->transform().position().y, 1.5f, 1e-5);

    switcher->DeselectItems();
    EXPECT_TRUE(clips->IsPlaying("BlowOut"));
    const float blownAt = Height();
    engine::AudioSystem::ClearCalls();
    candle->BlowOut_Event();  // as the blow-out clip does
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(light->activeSelf());
    const auto sounds = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_FLOAT_EQ(sounds[0].volume, CandleItem::BlowOutVolume);

    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 60, "put away"));
    EXPECT_FALSE(candle->isSelected);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FLOAT_EQ(Height(), blownAt);  // the burning stopped with the flame
    ASSERT_EQ(testinv::StackCount(*inventory), 1);
    ASSERT_NE(inventory->ItemDataOfItem(InventoryID, -1), nullptr);
    // The height has not changed since the blow-out, so the candle still reports the value that
    // was stored then.
    EXPECT_EQ(inventory->ItemDataOfItem(InventoryID, -1)->data->Get<std::string>("Value"), candle->OnGetValue());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

struct HandBackCase {
    const char* name;
    float height;
    bool keepCandle;
    int freeSlots;
    bool handedBack;
};

class CandleHandBackTest : public CandleItemTest, public ::testing::WithParamInterface<HandBackCase> {};

TEST_P(CandleHandBackTest, BlownOutCandleGoesBackWithItsValueOnlyWhenTallEnoughAndThereIsRoom) {
    const HandBackCase& c = GetParam();
    CandleItem* candle = Make([&](CandleItem& k) {
        k.blowOutKeepCandle = c.keepCandle;
        // With a range of 0 to 1 the value is the height times 100, so 0.5 is stored as 50.
        k.minScale = 0;
    });
    // Adds one item for each slot that is to be taken: with freeSlots 0 the loop runs SlotAmount
    // times, and with freeSlots at or above SlotAmount not at all.
    for (int i = c.freeSlots; i < inventory->settings.SlotAmount; ++i) inventory->AddItem(0, 1);
    ASSERT_TRUE(Draw(*candle));
    // Set after the draw and with no step before the blow-out, so the rule sees exactly this
    // height.
    SetHeight(c.height);
    candle->BlowOut_Event();
    if (!c.handedBack) {
        EXPECT_FALSE(inventory->CheckItemInventory(InventoryID));
        return;
    }
    ASSERT_EQ(testinv::Carried(*inventory, InventoryID), 1);
    const auto* stack = inventory->ItemDataOfItem(InventoryID, -1);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->itemAmount, 1);
    EXPECT_EQ(stack->data->Get<std::string>("Value"), "50");
    // The fallback is false, so a missing key fails as well.
    EXPECT_TRUE(stack->data->data.value("CanUse", false));
}

// Each refused case breaks one condition alone. The keep height is 0.2 from Make, and a candle of
// exactly 0.2 is refused: it must be taller.
INSTANTIATE_TEST_SUITE_P(Rules, CandleHandBackTest,
                         ::testing::Values(HandBackCase{"TallWithRoom", 0.5f, true, 16, true},
                                           HandBackCase{"AtTheKeepHeight", 0.2f, true, 16, false},
                                           HandBackCase{"BelowTheKeepHeight", 0.1f, true, 16, false},
                                           HandBackCase{"NoEmptySlot", 0.5f, true, 0, false},
                                           HandBackCase{"NotKept", 0.5f, false, 16, false}),
                         [](const ::testing::TestParamInfo<HandBackCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

struct BurntOutCase {
    const char* name;
    float height;
};

class CandleBurntOutTest : public CandleItemTest, public ::testing::WithParamInterface<BurntOutCase> {};

TEST_P(CandleBurntOutTest, IsPutAwayByTheSwitcherAndNotHandedBack) {
    CandleItem* candle = Make([](CandleItem& c) {
        c.candleReduction = true;
        c.reductionRate = 0.5f;
        c.minScale = 0.5f;  // above the keep height: a blow-out now would hand the stub back
    });
    SetHeight(GetParam().height);
    switcher->SelectSwitcherItem(0);
    ASSERT_TRUE(RunUntil([&] { return !flame->activeSelf(); }, 120, "burnt out"));
    EXPECT_LT(Height(), 0.5f);
    EXPECT_FALSE(light->activeSelf());
    // Checked at every poll, because a blow-out clip could start and end before the candle is put
    // away.
    bool blownOut = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            blownOut = blownOut || clips->IsPlaying("BlowOut");
            return switcher->currentItem == -1;
        },
        200, "put away by the switcher"));
    EXPECT_FALSE(model->activeSelf());
    Step(30);
    EXPECT_FALSE(blownOut || clips->IsPlaying("BlowOut"));
    EXPECT_FALSE(inventory->CheckItemInventory(InventoryID));
    EXPECT_FALSE(candle->isSelected);
}

// Both heights burn at a rate of 0.5 down to 0.5, which takes ln(h / 0.5) / 0.5 seconds: about
// 0.04 s from 0.51, inside the 0.3 s draw clip, and about 0.36 s from 0.6, after it.
INSTANTIATE_TEST_SUITE_P(Height, CandleBurntOutTest,
                         ::testing::Values(BurntOutCase{"DuringTheDrawClip", 0.51f},
                                           BurntOutCase{"AfterTheDrawClip", 0.6f}),
                         [](const ::testing::TestParamInfo<BurntOutCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(CandleItemTest, InstantActivationLightsItAndDeactivationHidesEverything) {
    CandleItem* candle = Make([](CandleItem& c) { c.candleReduction = true; });
    // Called directly, without a draw: the candle is selected at once and goes straight to its
    // idle clip.
    candle->OnSwitcherActivate();
    EXPECT_TRUE(candle->isSelected);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_TRUE(clips->IsPlaying("Idle"));
    StepSeconds(1);
    EXPECT_LT(Height(), 1);
    candle->OnSwitcherDeactivate();
    const float left = Height();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Height(), left);
    EXPECT_FALSE(candle->isSelected);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(light->activeSelf());

    candle->OnSwitcherActivate();
    candle->OnSwitcherDeactivate();  // while the idle clip plays
    EXPECT_TRUE(Draw(*candle));      // the clip did not freeze with the hidden model
}

TEST_F(CandleItemTest, CandleMarkedSelectedIsDrawnAgainAtStart) {
    // The flag is set before the item is activated, so the candle finds itself selected at start
    // and draws itself without the switcher.
    CandleItem* candle = Make([](CandleItem& c) { c.isSelected = true; });
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_TRUE(clips->IsPlaying("Draw"));
    EXPECT_TRUE(candle->isSelected);
}

// Decimal comma, as on a phone set to German; the named locale when the system has one.
std::locale CommaLocale() {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        // The constructor throws when the system does not have the locale, and the next name is
        // tried.
        try {
            return std::locale(name);
        } catch (const std::runtime_error&) {
        }
    }
    // The locale takes over the facet and deletes it with its last copy, so the new needs no
    // delete.
    return std::locale(std::locale::classic(), new Comma);
}

class CandleValueTest : public CandleItemTest {
protected:
    void SetUp() override {
        CandleItemTest::SetUp();
        std::locale::global(CommaLocale());
    }
    void TearDown() override {
        // The global locale belongs to the whole process, so it is put back before the next test.
        std::locale::global(std::locale::classic());
        CandleItemTest::TearDown();
    }
};

TEST_F(CandleValueTest, ValueIsInvariantTextUnderACommaLocale) {
    // A stream takes the global locale when it is constructed, so this one shows which decimal
    // sign is used.
    std::ostringstream probe;
    probe << 12.5;
    ASSERT_EQ(probe.str(), "12,5");  // the locale is in force

    CandleItem* candle = Make([](CandleItem& c) {
        // Over a range of 0 to 2, the value 50 gives a height of 1 and 12.5 gives 12.5 / 100 * 2 =
        // 0.25.
        c.minScale = 0;
        c.maxScale = 2;
    });
    // Uneven x and z show that only the vertical scale is written.
    stick->transform().SetLocalScale({0.3f, 1.5f, 0.4f});
    candle->OnSetValue("50");
    EXPECT_FLOAT_EQ(Height(), 1);  // halfway
    EXPECT_FLOAT_EQ(stick->transform().localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(stick->transform().localScale().z, 0.4f);
    EXPECT_EQ(candle->OnGetValue(), "50");
    candle->OnSetValue("12.5");
    EXPECT_FLOAT_EQ(Height(), 0.25f);
    EXPECT_EQ(candle->OnGetValue(), "12.5");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(CandleValueTest, UnreadableValueOrAnEmptyRangeIsRefusedAndTheHeightKept) {
    CandleItem* candle = Make();
    // The text 12,5 would be a number under the locale in force but is refused, as are empty text,
    // words, non-finite values and 1e999, which is beyond a double.
    for (const char* text : {"", "abc", "12,5", "NaN", "Infinity", "1e999"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        logs.Clear();
        SetHeight(0.7f);
        candle->OnSetValue(text);
        EXPECT_FLOAT_EQ(Height(), 0.7f);
        EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    }

    // A range of zero leaves nothing to divide by. Setting keeps the height and reading gives 0,
    // and each logs the complaint, hence two.
    candle->minScale = candle->maxScale = 0.5f;
    logs.Clear();
    candle->OnSetValue("50");
    EXPECT_FLOAT_EQ(Height(), 0.7f);
    EXPECT_EQ(candle->OnGetValue(), "0");
    EXPECT_EQ(logs.Count("maxScale and minScale must differ"), 2) << logs.Dump();
}

TEST_F(CandleItemTest, SaveBlockRoundTripsTheHeight) {
    CandleItem* saved = Make();
    SetHeight(0.35f);
    const auto block = saved->OnSave();
    ASSERT_EQ(block.size(), 1u);
    const double height = std::get<double>(block.at("candleScale"));
    EXPECT_FLOAT_EQ(static_cast<float>(height), 0.35f);

    // Height now reads the new candle's stick, so the 0.35 below can come only from OnLoad.
    CandleItem* loaded = Make();
    loaded->OnLoad(nlohmann::ordered_json{{"candleScale", height}});
    EXPECT_FLOAT_EQ(Height(), 0.35f);

    // Not an object, key missing, value a string, value null: each is refused with one error, and
    // the height loaded before stays.
    for (const char* text : {R"([])", R"({})", R"({"candleScale": "0.5"})", R"({"candleScale": null})"}) {
        SCOPED_TRACE(text);
        logs.Clear();
        loaded->OnLoad(nlohmann::ordered_json::parse(text));
        EXPECT_FLOAT_EQ(Height(), 0.35f);
        EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    }
}

}  // namespace
