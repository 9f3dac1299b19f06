/*
 * Measures the health a DamageOverTime zone takes from the player over simulated time. The player
 * waits 50 units from the volume at the origin; EnterZone and LeaveZone just move the transform,
 * and the following steps let physics report the contact to the zone. The last test looks instead
 * at how a zone with no health assigned finds one.
 */
#include "Core/Base/Triggers/Events/DamageOverTime.h"

#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Physics/Rigidbody.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"

namespace {

using Vorlun::Systems::DamageOverTime;

// A real volume and body: the zone is driven by the physics steps' stay and exit reports.
class DamageOverTimeTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        player->transform().SetPosition({50, 0, 0});
        // Kinematic, so gravity does not carry the player out of the volume and the tests alone
        // decide where it is.
        player->AddComponent<engine::Rigidbody>()->isKinematic = true;
        health = player->AddComponent<Vorlun::Player::HealthManager>();
        health->Health = 100;
        zone = Volume("Fire")->AddComponent<DamageOverTime>();
        zone->health = health;
        Step();
    }
    void EnterZone() { player->transform().SetPosition({0, 0, 0}); }
    void LeaveZone() { player->transform().SetPosition({50, 0, 0}); }

    Vorlun::Player::HealthManager* health = nullptr;
    DamageOverTime* zone = nullptr;
};

// Health goes 100, 90 on entry, 80 after 2 s and 70 after 4 s. The samples sit shortly before and
// after each tick, which pins the interval without depending on the exact frame.
TEST_F(DamageOverTimeTest, TenAtOnceThenTenEveryTwoSeconds) {
    EnterZone();
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(health->Health, 90);
    StepSeconds(1.8);  // 1.9 s in
    EXPECT_FLOAT_EQ(health->Health, 90);
    StepSeconds(0.3);  // 2.2 s in
    EXPECT_FLOAT_EQ(health->Health, 80);
    StepSeconds(1.7);  // 3.9 s in
    EXPECT_FLOAT_EQ(health->Health, 80);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(health->Health, 70);
}

TEST_F(DamageOverTimeTest, SteppingOutAndInAgainHurtsAtOnce) {
    EnterZone();
    StepSeconds(0.1);
    ASSERT_FLOAT_EQ(health->Health, 90);
    LeaveZone();
    StepSeconds(0.1);
    // Leaving clears the timer, so the second entry costs ten at once although far less than 2 s
    // have passed since the first hit.
    EXPECT_FLOAT_EQ(zone->time, 0);
    EnterZone();
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(health->Health, 80);
}

TEST_F(DamageOverTimeTest, OtherBodiesInsideCostNothing) {
    player->SetTag("Untagged");
    EnterZone();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(health->Health, 100);
}

TEST_F(DamageOverTimeTest, FindsThePlayersHealthThroughTheController) {
    auto* controlled = Spawn("Rig");
    controlled->SetActive(false);
    controlled->AddComponent<Vorlun::Player::PlayerController>();
    auto* own = controlled->AddComponent<Vorlun::Player::HealthManager>();
    controlled->SetActive(true);
    auto* found = Spawn("Zone")->AddComponent<DamageOverTime>();
    // The fixture's player has a HealthManager too but is given no PlayerController, so getting
    // `own` shows the search went through the controller.
    EXPECT_EQ(found->health.Get(), own);
}

}  // namespace
