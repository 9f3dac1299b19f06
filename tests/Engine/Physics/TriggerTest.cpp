/*
 * Moves a kinematic sphere into, through and out of a static trigger box and reads the enter, stay
 * and exit reports that each side's log collected. Reports are produced by steps, so every move or
 * removal is followed by at least one before the logs are read. Further cases cover compound
 * bodies, pairs without a body, ignored layers and a scene unload. Several also check that the
 * count of live trigger pairs returns to zero, since a leftover pair would mean a missed exit.
 */
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "tests/Engine/Physics/PhysicsTestBase.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using physicstest::TriggerLog;

// A trigger box at the origin and a kinematic "Mover" with a sphere, moved by transform writes.
class PhysicsTriggerTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        trigger = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        // Each side has its own log, so the tests can see that both are told. The zone itself has
        // no body; the mover's is what makes the pair report.
        zoneLog = trigger->gameObject().AddComponent<TriggerLog>();
        mover = Spawn("Mover");
        mover->transform().SetPosition({-5, 0, 0});
        mover->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        body = mover->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        moverLog = mover->AddComponent<TriggerLog>();
    }
    // Moves by transform writes until the zone has reported `event`.
    void MoveInside() {
        // Contact is due near x = -1.5, about 35 moves from the start at -5. The limit of 100 ends
        // the loop if no enter ever comes.
        for (int i = 0; i < 100 && zoneLog->Count("Enter:Mover") == 0; ++i) {
            mover->transform().Translate({0.1f, 0, 0}, true);
            Step();
        }
        // A fatal assertion returns only from this helper; the calling test carries on.
        ASSERT_EQ(zoneLog->Count("Enter:Mover"), 1);
    }
    engine::BoxCollider* trigger = nullptr;
    TriggerLog* zoneLog = nullptr;
    engine::GameObject* mover = nullptr;
    engine::Rigidbody* body = nullptr;
    TriggerLog* moverLog = nullptr;
};

TEST_F(PhysicsTriggerTest, KinematicBodyMovedThroughReportsEnterStayExitOnBothSides) {
    MoveInside();
    // Entered on real contact: the sphere's surface has reached the box face at x = -1.
    EXPECT_LE(mover->transform().position().x, -1.4f);
    EXPECT_EQ(moverLog->Count("Enter:Zone"), 1);
    // Contact lasts from about x = -1.5 to 1.5, some 30 moves, which is ample for more than 10
    // stays. Going on to 6 leaves the sphere well clear, so the exit has been reported.
    while (mover->transform().position().x < 6) {
        mover->transform().Translate({0.1f, 0, 0}, true);
        Step();
    }
    EXPECT_EQ(zoneLog->Count("Enter:Mover"), 1);
    EXPECT_EQ(zoneLog->Count("Exit:Mover"), 1);
    EXPECT_GT(zoneLog->Count("Stay:Mover"), 10);
    EXPECT_EQ(moverLog->Count("Exit:Zone"), 1);
    EXPECT_EQ(zoneLog->events.front(), "Enter:Mover");
    EXPECT_EQ(zoneLog->events.back(), "Exit:Mover");
    EXPECT_EQ(engine::Physics::triggerPairCount(), 0);
}

TEST_F(PhysicsTriggerTest, ExitIsReportedWhenASideGoesAway) {
    enum class How { DeactivateMover, DisableMoverCollider, DestroyMover, DeactivateZone, DestroyZoneCollider };
    for (How how : {How::DeactivateMover, How::DisableMoverCollider, How::DestroyMover, How::DeactivateZone,
                    How::DestroyZoneCollider}) {
        SCOPED_TRACE(int(how));
        // GoogleTest sets the fixture up once per test, so each round rebuilds it by hand. The
        // member pointers are refreshed by this, and those of the previous round must not be kept.
        TearDown();
        SetUp();
        MoveInside();
        switch (how) {
            case How::DeactivateMover: mover->SetActive(false); break;
            case How::DisableMoverCollider: mover->GetComponent<engine::SphereCollider>()->SetEnabled(false); break;
            case How::DestroyMover: engine::Destroy(mover); break;
            case How::DeactivateZone: trigger->gameObject().SetActive(false); break;
            // Only the collider component goes; the object and its log stay, so the exit can still
            // be counted.
            case How::DestroyZoneCollider: engine::Destroy(trigger); break;
        }
        Step(3);
        EXPECT_EQ(zoneLog->Count("Exit:Mover"), 1);
        EXPECT_EQ(engine::Physics::triggerPairCount(), 0);
        // Destroying the mover takes its log with it, so the pointer may not be read in that case.
        if (how != How::DestroyMover) {
            EXPECT_EQ(moverLog->Count("Exit:Zone"), 1);
            EXPECT_EQ(moverLog->Count("Enter:Zone"), 1) << "no re-entry";
        }
    }
}

TEST_F(PhysicsTriggerTest, ReportsReachTheBodyOwnerOfAChildCollider) {
    // A second collider on a child of the body: one report per collider pair.
    auto* child = Spawn("Arm", mover);
    // The arm's radius is 0.3 against the body's 0.5, so along x its surface trails by 0.2 and the
    // body's sphere enters first.
    child->transform().SetLocalPosition({0, 0.5f, 0});
    child->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    auto* armLog = child->AddComponent<TriggerLog>();
    MoveInside();
    EXPECT_EQ(zoneLog->Count("Enter:Arm"), 0) << "the arm is not inside yet";
    mover->transform().SetPosition({0, 0, 0});
    engine::Runtime::Get().Frame(0.02f);
    EXPECT_EQ(zoneLog->Count("Enter:Arm"), 1);
    EXPECT_EQ(armLog->Count("Enter:Zone"), 1);
    // One enter came from its own sphere in MoveInside and one from the arm now.
    EXPECT_EQ(moverLog->Count("Enter:Zone"), 2) << "owner hears both of its colliders";
}

TEST_F(PhysicsTriggerTest, CollidersOfOneBodyNeverTriggerEachOther) {
    // A sensor on the body itself and one on a grandchild, both overlapping the body's sphere.
    auto* sensor = mover->AddComponent<engine::BoxCollider>();
    sensor->size = {2, 2, 2};
    sensor->isTrigger = true;
    // Two levels below the body, so ownership has to be found further up than the direct parent.
    auto* hand = Spawn("Hand", Spawn("Arm", mover));
    auto* reach = hand->AddComponent<engine::SphereCollider>();
    reach->radius = 0.6f;
    reach->isTrigger = true;
    auto* handLog = hand->AddComponent<TriggerLog>();
    Step(3);
    EXPECT_TRUE(moverLog->events.empty());
    EXPECT_TRUE(handLog->events.empty());
    EXPECT_EQ(engine::Physics::triggerPairCount(), 0);

    // Another body still sets both sensors off.
    auto* other = Spawn("Other");
    // Half a metre from the mover's centre, inside both the box reaching 1 and the sphere reaching
    // 0.6.
    other->transform().SetPosition({-5, 0, 0.5f});
    other->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    other->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Step(2);
    EXPECT_EQ(handLog->Count("Enter:Other"), 1);
    EXPECT_EQ(moverLog->Count("Enter:Other"), 2) << "the owner hears each of its sensors";
}

TEST_F(PhysicsTriggerTest, StaticOnlyPairsReportNothing) {
    // With the body gone, both sides are static colliders and overlapping is not enough for a
    // report.
    engine::Destroy(body);
    Step();
    mover->transform().SetPosition({0, 0, 0});
    Step(5);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(moverLog->events.empty());
    // Overlapping bounding boxes without contact stay silent too.
    body = mover->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    // The box's corner is at (1, 1) and the sphere's centre 0.45 beyond it on both axes, about
    // 0.64 away and more than the radius of 0.5. The bounding boxes still overlap, since 1.45 -
    // 0.5 = 0.95.
    mover->transform().SetPosition({1.45f, 1.45f, 0});  // the sphere sits off the box's corner
    Step(3);
    EXPECT_TRUE(zoneLog->events.empty());
    mover->transform().SetPosition({1.3f, 0, 0});
    Step();
    EXPECT_EQ(zoneLog->Count("Enter:Mover"), 1);
}

TEST_F(PhysicsTriggerTest, LayerMatrixSuppressesPairs) {
    mover->SetLayer(8);
    engine::Physics::IgnoreLayerCollision(0, 8);
    // Set as (0, 8) and read as (8, 0): the order of the layers does not matter.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 0));
    mover->transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_TRUE(zoneLog->events.empty());
    // The sphere is already inside, so lifting the ignore must bring the enter without any further
    // move.
    engine::Physics::IgnoreLayerCollision(0, 8, false);
    Step();
    EXPECT_EQ(zoneLog->Count("Enter:Mover"), 1);
}

}  // namespace

namespace {

// Kept outside the component, because the count is read after the scene has taken the component
// down.
int exitsHeard = 0;

class ExitCounter : public engine::Component, public engine::ITriggerListener {
public:
    void OnTriggerExit(engine::Collider&) override { ++exitsHeard; }
};

TEST_F(PhysicsTriggerTest, UnloadingTheSceneReportsNoExitsToItsDisabledListeners) {
    trigger->gameObject().AddComponent<ExitCounter>();
    MoveInside();
    // Cleared after the entry, so only exits caused by the unload could raise it.
    exitsHeard = 0;
    NewScene("Next");  // tears the old scene down
    Step();
    EXPECT_EQ(exitsHeard, 0);
    EXPECT_EQ(engine::Physics::triggerPairCount(), 0);
}

}  // namespace
