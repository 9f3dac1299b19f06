/*
 * Checks how doors open, close, lock and unlock, by moving their yaw, calling their use method and
 * letting time pass. Mouse doors are judged by their angle from rest, animation doors by the clip
 * a use starts. A locked door opens in stages: a use with the key starts the unlocking, a wait
 * follows, and only a further use opens it, whereas a jammed door is freed by removing its planks.
 * Most checks step the scene first, because the door notices changes in its updates.
 */
#include "Core/Base/DynamicObjects/DynamicKey.h"
#include "Core/Base/DynamicObjects/DynamicObjectPlank.h"

#include "Engine/Core/Runtime.h"
#include "tests/Core/Base/DynamicObjects/DynamicObjectFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace testdyn;

// ---- Mouse door thresholds

struct ThresholdCase {
    const char* name;
    float rest;        // authored world yaw
    float lowerLimit;  // hinge lower limit: below -1 opens towards smaller yaws
    // World yaws in degrees, visited in this order. Each pair lies just on either side of its
    // threshold, so small changes to the numbers can make a case meaningless.
    float shortOfOpen, open, shortOfClosed, closed;
};

class DoorThresholdTest : public DynamicObjectTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DoorThresholdTest, OpensTwoDegreesOutAndClosesHalfADegreeFromRest) {
    const ThresholdCase& c = GetParam();
    DynamicObject* door = MouseDoor(c.rest, c.lowerLimit);
    Step();
    ASSERT_NEAR(door->defaultAngle, c.rest < 0 ? c.rest + 360 : c.rest, 1e-3);

    // With rest at 90, a yaw of 91.9 is 1.9 degrees out and keeps the door closed, while 92.05 is
    // 2.05 degrees out and opens it.
    SetYaw(*door, c.shortOfOpen);
    Step();
    EXPECT_FALSE(door->isOpened) << "short of the opening threshold";
    SetYaw(*door, c.open);
    Step();
    EXPECT_TRUE(door->isOpened);
    EXPECT_EQ(Played("door-open"), 1);
    // The saved angle stays the world yaw, also past 0/360.
    const float expectedYaw = c.open < 0 ? c.open + 360 : c.open;
    EXPECT_NEAR((*door->OnSave())["door_angle"].get<float>(), expectedYaw, 1e-3);

    // Between half a degree and two degrees from rest the door keeps the state it had: 90.6 would
    // not open a closed door, yet it leaves an open one open. This gap stops a door resting near
    // one threshold from flipping and sounding again and again.
    SetYaw(*door, c.shortOfClosed);
    Step();
    EXPECT_TRUE(door->isOpened) << "short of the closing threshold";
    SetYaw(*door, c.closed);
    Step();
    EXPECT_FALSE(door->isOpened);
    EXPECT_EQ(Played("door-close"), 1);
    EXPECT_EQ(Played("door-open"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, DoorThresholdTest,
    ::testing::Values(ThresholdCase{"UpperLimitSide", 90, 0, 91.9f, 92.05f, 90.6f, 90.45f},
                      ThresholdCase{"LowerLimitSide", 90, -90, 88.1f, 87.95f, 89.4f, 89.55f},
                      ThresholdCase{"UpperSideAcross360", 359, 0, 0.9f, 1.05f, 359.6f, 359.45f},
                      ThresholdCase{"LowerSideAcross0", 1, -90, -0.9f, -1.05f, 0.4f, 0.55f},
                      ThresholdCase{"LimitAtMinusOneCountsAsUpper", 180, -1, 181.9f, 182.05f, 180.6f, 180.45f}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(DynamicObjectTest, AMouseDoorWithoutAHingeLogsAndDoesNotWork) {
    engine::GameObject* frame = Spawn("Frame");
    DynamicObject* door = Fixture("Leaf", Type_Dynamic::Door, Type_Interact::Mouse,
                                  [&](engine::GameObject& o, DynamicObject&) { o.SetParent(frame); });
    // The message names the parent, Frame, and not the leaf that carries the component.
    EXPECT_EQ(logs.Count("[DynamicObject] Frame requires Hinge Joint Component!"), 1);
    // 30 degrees is far past the two-degree threshold, so a working door would have opened and
    // sounded.
    SetYaw(*door, 30);
    Step(2);
    EXPECT_FALSE(door->isOpened);
    EXPECT_EQ(Played("door-open"), 0);
}

TEST_F(DynamicObjectTest, AReleasedMouseDoorBrakesItsMotorToZero) {
    DynamicObject* door = MouseDoor(0, 0);
    hinge->useMotor = true;
    hinge->motorTargetVelocity = 1;
    door->doorStopSpeed = 10;
    door->isHolding = true;
    Step();
    EXPECT_FLOAT_EQ(hinge->motorTargetVelocity, 1) << "held: the driver owns the motor";
    door->isHolding = false;
    // The comparison with 0 allows practically no remainder, so the braking has to arrive at zero
    // and not merely come close. The motor itself stays switched on.
    Step(30);
    EXPECT_FLOAT_EQ(hinge->motorTargetVelocity, 0);
    EXPECT_TRUE(hinge->useMotor);
}

// ---- Locks and keys

class LockedDoorTest : public DynamicObjectTest {
protected:
    static std::shared_ptr<engine::AnimationClip> OnceClip(float length) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = length;
        // A clip that plays once ends by itself, which matters because the door takes no use while
        // a clip is playing; a looping clip would block it for good.
        clip->wrapMode = engine::WrapMode::Once;
        return clip;
    }
    DynamicObject* LockedDoor(Type_Key key, float unlockLength) {
        return Fixture("CrewDoor", Type_Dynamic::Door, Type_Interact::Animation, [&](engine::GameObject& o, DynamicObject& d) {
            d.useType = Type_Use::Locked;
            d.keyType = key;
            d.keyID = 10;
            d.LockedTry = Clip("door-locked");
            // With a length of 0 the door gets no unlock sound at all, which selects the fixed
            // wait of half a second.
            if (unlockLength > 0) d.UnlockSound = Clip("door-unlock", unlockLength);
            d.m_Animation = Animated(o, "open", 0.5f);
            d.m_Animation->AddClip(OnceClip(0.5f), "close");
            d.m_Animation->AddClip(OnceClip(0.3f), "knob");
            d.useAnim = "open";
            d.backUseAnim = "close";
            d.knobAnim = "knob";
        });
    }
};

TEST_F(LockedDoorTest, WithoutTheKeyItRattlesAndStaysLocked) {
    // The database knows item 10, the door's key, but the inventory is never given one, so the try
    // fails for lack of the key and not for an unknown item.
    Vorlun::Systems::Inventory* inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{10}}));
    DynamicObject* door = LockedDoor(Type_Key::Inventory, 0);
    Step();
    ASSERT_EQ(door->inventory.Get(), inventory);
    ASSERT_TRUE(door->isLocked);
    door->UseObject();
    EXPECT_EQ(Played("door-locked"), 1);
    EXPECT_TRUE(door->m_Animation->IsPlaying("knob"));
    // One second is longer than the half-second wait without a sound, so an unlock started by
    // mistake would have finished by now.
    StepSeconds(1);
    EXPECT_TRUE(door->isLocked);
    EXPECT_FALSE(door->isOpened);
    EXPECT_FALSE(door->onceUnlock);
    EXPECT_EQ(door->useType, Type_Use::Locked);
}

TEST_F(LockedDoorTest, AnInventoryKeyWithoutAnInventoryIsLoggedAtEveryTry) {
    DynamicObject* door = LockedDoor(Type_Key::Inventory, 0);
    Step();
    door->UseObject();
    door->UseObject();
    EXPECT_EQ(logs.Count("[DynamicObject] Inventory script is not set!"), 2);
    EXPECT_FALSE(door->CheckHasKey());
    StepSeconds(1);
    EXPECT_TRUE(door->isLocked);
}

struct UnlockCase {
    const char* name;
    Type_Key key;
    float unlockLength;  // 0: no unlock sound, the wait is 0.5 s
    float wait;
};

class UnlockTest : public LockedDoorTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, TheKeyOnlyUnlocksAfterTheWaitAndAFurtherUseOpens) {
    const UnlockCase& c = GetParam();
    Vorlun::Systems::Inventory* inventory =
        testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{10, Vorlun::Systems::ItemType::Normal, true}}));
    DynamicObject* door = LockedDoor(c.key, c.unlockLength);
    if (c.key == Type_Key::Inventory) {
        // Two units are given so that using one leaves a visible 1; the count is checked again
        // after opening to show that only the unlocking costs a key.
        testinv::Give(*inventory, 10, 2);
    } else {
        auto* key = Spawn("ScriptKey")->AddComponent<Vorlun::Systems::DynamicKey>();
        key->dynamicObject = door;
        // The script key reports itself to the door directly, so this case needs no item in the
        // inventory.
        key->OnItemEvent();
    }
    Step();
    ASSERT_TRUE(door->CheckHasKey());

    door->UseObject();
    EXPECT_EQ(Played("door-locked"), 0) << "no rattle with the key at hand";
    EXPECT_EQ(Played("door-unlock"), c.unlockLength > 0 ? 1 : 0);
    EXPECT_TRUE(door->hasKey);
    EXPECT_TRUE(door->onceUnlock);
    if (c.key == Type_Key::Inventory) {
        EXPECT_EQ(testinv::Carried(*inventory, 10), 1) << "one unit of the key is used";
    }
    EXPECT_FALSE(door->isOpened) << "the use that unlocks does not open";

    // Brackets the end of the wait: for 0.8 s the door is still locked at 0.7 s and free at 0.9 s.
    StepSeconds(c.wait - 0.1);
    EXPECT_TRUE(door->isLocked);
    // This use falls inside the wait. It must neither open the door nor rattle it, nor spend a
    // second key, as the final count confirms.
    door->UseObject();
    EXPECT_FALSE(door->isOpened) << "still locked: no second try either";
    EXPECT_EQ(Played("door-locked"), 0);
    StepSeconds(0.2);
    EXPECT_FALSE(door->isLocked);
    // The lock flag clears first, and the use type is checked only after one more update.
    Step();
    EXPECT_EQ(door->useType, Type_Use::Normal);

    door->UseObject();
    EXPECT_TRUE(door->isOpened);
    EXPECT_TRUE(door->m_Animation->IsPlaying("open"));
    EXPECT_EQ(Played("door-open"), 1);
    if (c.key == Type_Key::Inventory) {
        EXPECT_EQ(testinv::Carried(*inventory, 10), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, UnlockTest,
                         ::testing::Values(UnlockCase{"InventoryKeyWaitsForTheUnlockSound", Type_Key::Inventory, 0.8f, 0.8f},
                                           UnlockCase{"InventoryKeyWithoutSoundWaitsHalfASecond", Type_Key::Inventory, 0, 0.5f},
                                           UnlockCase{"ScriptKeyFoundByItsItem", Type_Key::Script, 0, 0.5f}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(LockedDoorTest, UnlockDoorFreesItAtOnceAndAnimationDoorsToggleOnEachUse) {
    DynamicObject* door = LockedDoor(Type_Key::Script, 0.8f);
    door->keyID = -1;
    Step();
    door->UseObject();
    EXPECT_EQ(Played("door-locked"), 1);
    // Needs no key and no wait: the door is free at once although its unlock sound lasts 0.8 s,
    // and onceUnlock stays false because the keyed sequence never ran.
    door->UnlockDoor();
    EXPECT_EQ(Played("door-unlock"), 1);
    EXPECT_FALSE(door->isLocked);
    EXPECT_FALSE(door->onceUnlock);
    door->UnlockDoor();
    EXPECT_EQ(Played("door-unlock"), 1) << "an open lock does not sound again";
    StepSeconds(0.4);  // the knob's rattle ends first: no use is taken while a clip plays

    door->UseObject();
    EXPECT_TRUE(door->isOpened);
    door->UseObject();
    EXPECT_TRUE(door->isOpened) << "a use while the clip plays is not taken";
    // Longer than the 0.5 s open clip, so the next use is accepted and turns the door back to
    // closing.
    StepSeconds(0.6);
    door->UseObject();
    EXPECT_FALSE(door->isOpened);
    EXPECT_TRUE(door->m_Animation->IsPlaying("close"));
    door->DoorCloseEvent();
    EXPECT_EQ(Played("door-close"), 1);
}

// ---- Planks

TEST_F(DynamicObjectTest, AJammedDoorUnlocksTheUpdateAfterItsThirdPlankAndIsNormalTheNext) {
    std::vector<Vorlun::Systems::DynamicObjectPlank*> planks;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* o = Spawn("Plank" + std::to_string(i));
        o->transform().SetPosition({0, 0.5f + 0.5f * static_cast<float>(i), -0.5f});
        o->SetTag("Plank");
        o->SetLayer(8);
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* plank = o->AddComponent<Vorlun::Systems::DynamicObjectPlank>();
        plank->strenght = 5;
        plank->woodCrack = {Clip("wood-crack")};
        planks.push_back(plank);
    }
    DynamicObject* gate = MouseDoor(0, 0, Type_Use::Jammed);
    gate->useJammedPlanks = true;
    // The gate holds the planks by their rigid bodies, and they are handed over before the first
    // step, after which the gate is locked and its planks are kinematic.
    for (auto* plank : planks) gate->Planks.emplace_back(plank->gameObject().GetComponent<engine::Rigidbody>());
    Step();
    auto* gateBody = gate->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(gate->isLocked);
    // While jammed, the gate is held by frozen rotation and its hinge limits are off; both are put
    // back once the last plank is gone.
    EXPECT_TRUE(gateBody->freezeRotation());
    EXPECT_FALSE(hinge->useLimits);
    for (auto* plank : planks) EXPECT_TRUE(plank->gameObject().GetComponent<engine::Rigidbody>()->isKinematic);

    planks[0]->gameObject().SendMessage("UseObject");
    planks[1]->gameObject().SendMessage("UseObject");
    Step();
    EXPECT_TRUE(gate->isLocked) << "one plank still holds it";
    // Used planks leave the gate's list, so its size is the number still holding: 3 - 2 = 1.
    EXPECT_EQ(gate->Planks.size(), 1u);
    auto* first = planks[0]->gameObject().GetComponent<engine::Rigidbody>();
    // A removed plank becomes loose debris: it falls under gravity, and its tag, layer and
    // component no longer mark it as something to use.
    EXPECT_FALSE(first->isKinematic);
    EXPECT_TRUE(first->useGravity);
    EXPECT_TRUE(planks[0]->gameObject().CompareTag("Untagged"));
    EXPECT_EQ(planks[0]->gameObject().layer(), 0);
    EXPECT_FALSE(planks[0]->enabled());
    EXPECT_EQ(Played("wood-crack"), 2);

    // Called directly here and by message above; both routes must count as removing a plank.
    planks[2]->UseObject();
    Step();
    EXPECT_FALSE(gate->isLocked);
    EXPECT_EQ(gate->useType, Type_Use::Jammed) << "Normal only from the next update";
    Step();
    EXPECT_EQ(gate->useType, Type_Use::Normal);
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_FALSE(gateBody->freezeRotation());
}

}  // namespace
