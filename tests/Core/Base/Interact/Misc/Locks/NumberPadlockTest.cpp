/*
 * Checks a wheel padlock alone and as an item held in the examine view. Clicks on the wheels
 * change single digits of the code, and when its number matches the unlock code and stays so for
 * the wait time, the padlock opens, stops its wheels and raises its event. The fixture counts
 * those events. Set and Turn click relative to where the wheels stand, so tests begin at 000.
 * Further tests cover the opening animation, hiding during the wait, saved blocks and limits on
 * the wheel count.
 */
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlock.h"
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlockDigits.h"

#include "tests/Core/Base/Managers/MainScripts/ExamineManagerFixture.h"
#include "tests/Host/CaseName.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::NumberPadlock;
using Vorlun::Systems::NumberPadlockDigits;

// A three-wheel padlock for 123 as an examine-only item ahead of the camera, started.
class NumberPadlockTest : public ExamineManagerTest {
protected:
    void SetUp() override {
        ExamineManagerTest::SetUp();
        item = Item("Padlock", "Padlock");
        item->itemType = InteractiveItem::ItemType::OnlyExamine;
        item->enableCursor = true;
        padlock = Build(item->gameObject(), 3);
        Step();
        // Forgets sounds from the set-up, so click counts start at zero.
        engine::AudioSystem::ClearCalls();
    }

    // Adds and wires a padlock but does not step, so a caller can still change fields before it
    // starts. UnlockCode is left at the lock's own default, which the tests rely on being 123.
    NumberPadlock* Build(engine::GameObject& object, int digits) {
        auto* lock = object.AddComponent<NumberPadlock>();
        lock->DigitsCount = digits;
        lock->UnlockWaitTime = 1;
        lock->DigitTurnSound = engine::AudioClip::Create("padlock-click", 0.1f);
        lock->UnlockSound = engine::AudioClip::Create("padlock-open", 0.4f);
        // Every padlock built here adds to the same counter, so a test with a second one counts
        // both.
        lock->UnlockEvent.AddListener([this] { ++opened; });
        // Three wheel objects are made whatever digits says, so DigitsCount can differ from the
        // number of wheels present.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* wheel = Spawn("Wheel" + std::to_string(i), &object);
            wheel->AddComponent<NumberPadlockDigits>()->digitIndex = i;
        }
        return lock;
    }
    static void Turn(NumberPadlock* lock, int wheel, int times = 1) {
        // Finds the wheel by child position, which matches digitIndex because Build spawns the
        // wheels in order.
        engine::GameObject* w = lock->gameObject().GetChild(wheel);
        for (int i = 0; i < times; ++i) w->SendMessage("Interact");
    }
    // Adds clicks to each wheel and does not assign digits, so the result equals the given digits
    // only when the wheels stand at 000.
    static void Set(NumberPadlock* lock, const std::array<int, 3>& digits) {
        for (int i = 0; i < 3; ++i) Turn(lock, i, digits[static_cast<size_t>(i)]);
    }
    NumberPadlockDigits* Wheel(int i) const { return padlock->gameObject().GetChild(i)->GetComponent<NumberPadlockDigits>(); }

    InteractiveItem* item = nullptr;
    NumberPadlock* padlock = nullptr;
    int opened = 0;
};

TEST_F(NumberPadlockTest, WheelsStartAtZeroAndEachClickTurnsOneDigitFromNineBackToZero) {
    EXPECT_EQ(padlock->CodeCache, "000");
    EXPECT_EQ(padlock->CurrentCode, 0);
    // Ten clicks bring the wheel from 0 through 9 back to 0. The neighbour must not move, as there
    // is no carry.
    Turn(padlock, 2, 10);
    EXPECT_EQ(padlock->CodeCache, "000");
    Turn(padlock, 0);
    Turn(padlock, 2, 3);
    EXPECT_EQ(padlock->CodeCache, "103");
    EXPECT_EQ(padlock->CurrentCode, 103);
    const auto clicks = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    // 10 + 1 + 3 clicks, one sound for each.
    ASSERT_EQ(clicks.size(), 14u);
    EXPECT_EQ(clicks[0].clip, "padlock-click");
    EXPECT_NEAR(clicks[0].volume, 0.1f, 1e-6f);
}

struct Combination {
    const char* name;
    int unlockCode;
    std::array<int, 3> clicks;  // per wheel, left to right
    // Makes 123 into 124 halfway through the one-second wait, which must cancel the opening.
    bool turnOnWithinTheWait;   // the last wheel goes one on, 0.5 s after the combination is set
    bool opens;
};

class NumberPadlockCombinationTest : public NumberPadlockTest, public ::testing::WithParamInterface<Combination> {};

TEST_P(NumberPadlockCombinationTest, OpensOnceOnlyWhenTheCombinationIsHeld) {
    const Combination& c = GetParam();
    // Set after the padlock has started, so the lock has to read the code when it compares and not
    // only at its start.
    padlock->UnlockCode = c.unlockCode;
    Set(padlock, c.clicks);
    if (c.turnOnWithinTheWait) {
        StepSeconds(0.5);
        Turn(padlock, 2);
    }
    // Without the extra turn this is 0.8 s of a one-second wait. With it, 1.3 s have passed since
    // the combination was set, so a wait that was not cancelled would already have opened.
    StepSeconds(0.8);
    EXPECT_EQ(opened, 0) << "not before the wait";
    StepSeconds(3);
    // The long step leaves time for a repeated opening, which would push the count past 1.
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(padlock->isUnlocked, c.opens);
}

// The code is compared as a number read left to right: the wheels 0, 0, 7 read as 7 and open,
// while 7, 0, 0 reads as 700 and does not.
INSTANTIATE_TEST_SUITE_P(Codes, NumberPadlockCombinationTest,
                         ::testing::Values(Combination{"123 held", 123, {1, 2, 3}, false, true},
                                           Combination{"123 passed through", 123, {1, 2, 3}, true, false},
                                           Combination{"7 at 007", 7, {0, 0, 7}, false, true},
                                           Combination{"7 at 700 stays shut", 7, {7, 0, 0}, false, false}),
                         [](const ::testing::TestParamInfo<Combination>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(NumberPadlockTest, OpeningStopsTheWheelsEndsTheExaminationAndThePutBackTakesThePadlockAway) {
    ASSERT_EQ(examine->firstExamine.Get(), item) << "the ray finds the padlock";
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);

    Set(padlock, {1, 2, 3});
    // Just past the one-second wait, while the padlock is still being examined.
    StepSeconds(1.1);
    ASSERT_EQ(opened, 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Wheel(i)->isUsable);
    // Calls the wheel directly, so the wheel itself must refuse the turn once the lock is open.
    Wheel(0)->Interact();
    EXPECT_EQ(padlock->CodeCache, "123");

    // The opening only ends the examination. The put-back follows within these frames and is what
    // makes the object inactive.
    Step(2);
    EXPECT_FALSE(examine->isObjectHeld);
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(opened, 1);
}

TEST_F(NumberPadlockTest, PuttingItBackLockedLeavesItInTheWorld) {
    PressExamine();
    ASSERT_TRUE(examine->isObjectHeld);
    StepSeconds(0.6);
    PressExamine();
    ASSERT_EQ(drops, 1);
    // No wheel was turned, so the same put-back that removes an open padlock must leave this one
    // active.
    EXPECT_TRUE(item->gameObject().activeSelf());
}

TEST_F(NumberPadlockTest, TheShackleAnimationPlaysWithItsSoundBeforeTheEvent) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 0.5f;
    auto* animation = item->gameObject().AddComponent<engine::Animation>();
    // Keeps the clip still until the padlock plays it.
    animation->playAutomatically = false;
    animation->AddClip(clip, "Open");
    padlock->m_animation = animation;
    padlock->unlockAnimation = "Open";

    Set(padlock, {1, 2, 3});
    // Drops the 1 + 2 + 3 clicks of the wheels, so the opening sound is the only one left to find.
    engine::AudioSystem::ClearCalls();
    StepSeconds(1.1);
    EXPECT_TRUE(animation->IsPlaying("Open"));
    EXPECT_TRUE(padlock->isPlayed);
    const auto sounds = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "padlock-open");
    EXPECT_NEAR(sounds[0].volume, 0.75f, 1e-6f);
    // This is 1.7 s after the combination was set. The clip began at about 1 s and ended at about
    // 1.5 s, yet the event is still to come. The next step reaches 2.2 s, by which time it has
    // fired.
    StepSeconds(0.6);  // the clip has ended; half a second still to go
    EXPECT_EQ(opened, 0);
    StepSeconds(0.5);
    EXPECT_EQ(opened, 1);
}

TEST_F(NumberPadlockTest, AWheelEasesToItsNextDigitOnItsOwnAxisOnly) {
    engine::GameObject* object = Spawn("Tilted");
    NumberPadlock* lock = Build(*object, 3);
    lock->RotateSpeed = 5;
    NumberPadlockDigits* wheel = object->GetChild(1)->GetComponent<NumberPadlockDigits>();
    wheel->rotateAround = NumberPadlockDigits::RotateAround::Z;
    // A tilt on another axis, which the turning about Z must preserve.
    wheel->transform().SetLocalEulerAngles({20, 0, 0});
    // Starts the padlock and its wheels before the first turn, as the fixture does for its own.
    Step();

    // Ten digits share 360 degrees, so each click is 36 and two clicks aim at 72.
    Turn(lock, 1, 2);
    // A single frame, to catch the wheel on its way between the two bounds below.
    Step();
    const float early = wheel->transform().localEulerAngles().z;
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(early, 72.0f) << "it eases, it does not jump";
    StepSeconds(1);
    const engine::Vector3 angles = wheel->transform().localEulerAngles();
    EXPECT_NEAR(angles.z, 72, 0.1f);
    EXPECT_NEAR(angles.x, 20, 0.1f);
    EXPECT_NEAR(angles.y, 0, 0.1f);
}

TEST_F(NumberPadlockTest, TheCombinationOpensAfterThePadlockIsShownAgainDuringTheWait) {
    Set(padlock, {1, 2, 3});
    // Half of the wait has passed when the padlock is hidden.
    StepSeconds(0.5);
    item->gameObject().SetActive(false);
    StepSeconds(1);
    EXPECT_EQ(opened, 0);
    item->gameObject().SetActive(true);
    // Enough for a whole new one-second wait, so the test holds whether or not the first half
    // second still counts.
    StepSeconds(1.2);
    EXPECT_EQ(opened, 1);
}

TEST_F(NumberPadlockTest, ARestoredOpenPadlockFiresItsEventAndLeavesTheWorld) {
    // Event, flag and removal are all checked without a step, so the load has to do them itself.
    padlock->OnLoad(nlohmann::ordered_json{{"isUnlocked", true}});
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(padlock->isUnlocked);
    EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(NumberPadlockTest, TheOpenStateRoundTripsThroughItsBlock) {
    EXPECT_EQ(*padlock->OnSave(), (nlohmann::ordered_json{{"isUnlocked", false}}));
    Set(padlock, {1, 2, 3});
    StepSeconds(1.2);
    const nlohmann::ordered_json block = *padlock->OnSave();
    EXPECT_EQ(block, (nlohmann::ordered_json{{"isUnlocked", true}}));

    // Not an examine item, unlike the fixture's padlock, so restoring it must work without one.
    NumberPadlock* other = Build(*Spawn("OtherPadlock"), 3);
    Step();
    other->OnLoad(block);
    EXPECT_TRUE(other->isUnlocked);
    EXPECT_EQ(*other->OnSave(), block);
}

struct WheelCount {
    const char* name;
    int digits;
};

class NumberPadlockWheelCountTest : public NumberPadlockTest, public ::testing::WithParamInterface<WheelCount> {};

TEST_P(NumberPadlockWheelCountTest, OutsideOneToNineIsRefusedAndLogged) {
    engine::GameObject* object = Spawn("OddPadlock");
    NumberPadlock* lock = Build(*object, GetParam().digits);
    lock->UnlockCode = 0;  // what an empty combination would read as
    Step();
    EXPECT_TRUE(logs.Contains("a padlock takes 1 to 9, so it stays locked")) << logs.Dump();
    Turn(lock, 0);
    // A refused wheel count leaves the code empty, and a click on an existing wheel must not put
    // digits into it.
    EXPECT_EQ(lock->CodeCache, "");
    // Twice the wait time, so an opening that was merely delayed would show.
    StepSeconds(2);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(lock->isUnlocked);
}

// Ten and zero lie just outside the accepted range on either side, and the negative count must not
// be used as a length.
INSTANTIATE_TEST_SUITE_P(Counts, NumberPadlockWheelCountTest,
                         ::testing::Values(WheelCount{"ten wheels", 10}, WheelCount{"no wheels", 0},
                                           WheelCount{"negative", -3}),
                         [](const ::testing::TestParamInfo<WheelCount>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(NumberPadlockTest, NineWheelsTakeTheLargestCombination) {
    engine::GameObject* object = Spawn("LongPadlock");
    NumberPadlock* lock = Build(*object, 9);
    Step();
    // Only three wheel objects exist, so the code is written directly and turned by index. One
    // turn of the last digit, from 8 to 9, gives the largest code.
    lock->CodeCache = "999999998";
    lock->InteractDigit(8);
    // Nine nines still fit a 32-bit int, whose maximum is 2147483647. Ten digits would not in
    // general.
    EXPECT_EQ(lock->CurrentCode, 999999999);
    // With nine wheels the indices run from 0 to 8, so 9 is one past the end: it is logged and the
    // code stays as it was.
    lock->InteractDigit(9);
    EXPECT_TRUE(logs.Contains("Wheel 9 is not one of the 9 wheels"));
    EXPECT_EQ(lock->CodeCache, "999999999");
}

struct PadlockBlock {
    const char* name;
    nlohmann::ordered_json token;
};

class NumberPadlockBadBlockTest : public NumberPadlockTest, public ::testing::WithParamInterface<PadlockBlock> {};

TEST_P(NumberPadlockBadBlockTest, IsLoggedAndChangesNothing) {
    padlock->OnLoad(GetParam().token);
    EXPECT_TRUE(logs.Contains("has no readable \"isUnlocked\""));
    EXPECT_FALSE(padlock->isUnlocked);
    EXPECT_EQ(opened, 0);
    // A restored open padlock leaves the world, so still being active shows that the bad block was
    // not taken as open.
    EXPECT_TRUE(item->gameObject().activeSelf());
}

// The first block holds a real boolean under a different key, the second the right key with text,
// and the last a bare boolean with no key.
INSTANTIATE_TEST_SUITE_P(Blocks, NumberPadlockBadBlockTest,
                         ::testing::Values(PadlockBlock{"missing key", {{"unlocked", true}}},
                                           PadlockBlock{"text value", {{"isUnlocked", "True"}}},
                                           PadlockBlock{"not an object", true}),
                         [](const ::testing::TestParamInfo<PadlockBlock>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
